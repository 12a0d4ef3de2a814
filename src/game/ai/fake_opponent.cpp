#include "game/ai/fake_opponent.h"

#include "engine/core/random.h"
#include "engine/scene/register.h"
#include "game/ai/fake_card_manager.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/guide_marks.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/net/conversation_manager.h"
#include "game/net/photon_manager.h"

namespace zq::ai {
namespace {

constexpr float kFirstBattleHeadStart = 20;
constexpr float kFirstBattleInterval = 15;
/// What a new player has. The trainer sends no emoji.
constexpr int kBeginnerMedals = 1000;

struct Pace {
    int fromMedals;
    float seconds;
};
constexpr Pace kPaces[] = {{1500, 5}, {1700, 4}, {1800, 3}, {1900, 2}, {2000, 1}};

FakeOpponent::EmojiCodes RepliesTo(std::string_view code) {
    if (code == "well_played" || code == "good_game") return {"well_played", "good_game", "thanks"};
    if (code == "good_lock") return {"thanks", "good_lock"};
    if (code == "wow" || code == "ops") return {"laugh"};
    if (code == "laugh" || code == "angry" || code == "cry") return {"laugh", "cry", "angry"};
    return {};
}

bool OneIn(int tries) { return GetDevice<Random>().Range(0, tries) == 1; }
float Between(float low, float high) { return GetDevice<Random>().Range(low, high); }

}  // namespace

REGISTER_COMPONENT(FakeOpponent)

void FakeOpponent::Describe(Fields<FakeOpponent>& fields) {
    fields.Needs<FakeCardManager>();
    fields.Needs<WarState>();
}

void FakeOpponent::Start() {
    net::PhotonManager::instance()->OnOpponentLeftEarly.Subscribe(
        *this, &FakeOpponent::StartFakeOpponentWhenGameAlreadyStart);
    net::ConversationManager::instance()->OnEmojiSent.Subscribe(
        *this, &FakeOpponent::ReceiveOpponentEmoji);

    const data::ApplicationModel& model = *data::ApplicationModel::Instance();
    isFakeOpponent = model.isFakeOpponent;
    if (!isFakeOpponent) return;
    match::GameOverManager::instance()->gameOverDelegate.Subscribe(*this, &FakeOpponent::GameOver);
    if (model.isDebug) return StartGame();
    match::GameManager::instance()->startGameDelegate.Subscribe(*this, &FakeOpponent::StartGame);
}

// Before the intro is over the built-in opponent waits for it, as in a battle of its own. Either
// way it starts once: two routines would decide twice per interval.
void FakeOpponent::StartFakeOpponentWhenGameAlreadyStart() {
    match::GameManager& game = *match::GameManager::instance();
    if (game.HasPlayStarted()) return StartGame();
    game.startGameDelegate.Subscribe(*this, &FakeOpponent::StartGame);
}

void FakeOpponent::StartGame() {
    if (std::exchange(hasStarted, true)) return;
    // Its deck and energy are its own, not those of the player whose side it takes over.
    match::GameManager::instance()->Inputs().NewPlayer(units::PlayerSide::player2);
    FakeCardManager& fakeCardManager = *GetComponent<FakeCardManager>();
    playerMedal = data::UserInfoData::medal();
    deployFakeArmyBase =
        std::make_unique<DeployFakeArmy1>(fakeCardManager, *GetComponent<WarState>(), playerMedal);

    // A debug battle is nobody's first, and must not use up a real player's.
    const bool isDebug = data::ApplicationModel::Instance()->isDebug;
    if (isDebug || data::GamePreferences::GetGuideState(data::guide_marks::kFirstTimeBattle)) {
        firstDeployArmyInterval = Between(1, 3);
        SetupDeployArmyIntervalBaseOnPlayerMedal();
    } else {
        data::GamePreferences::SetGuideState(data::guide_marks::kFirstTimeBattle);
        firstDeployArmyInterval = kFirstBattleHeadStart;
        deployArmyInterval = kFirstBattleInterval;
        fakeCardManager.UpdateAllCardToLevelOne();
    }
    StartRoutine(Play());

    Invoke(Between(5, 56), &FakeOpponent::ShowGameStartEmoji);
    match::GameOverManager& ending = *match::GameOverManager::instance();
    ending.OnPlayer2MainTower1Destroyed.Subscribe(*this, &FakeOpponent::OnMainTowerDestroyed);
    ending.OnPlayer2MainTower3Destroyed.Subscribe(*this, &FakeOpponent::OnMainTowerDestroyed);
}

void FakeOpponent::SetupDeployArmyIntervalBaseOnPlayerMedal() {
    deployArmyInterval = data::EnvConfigData::GetEnvConfig().fakeOpponentDeployInterval;
    if (playerMedal < kBeginnerMedals) deployArmyInterval += 1;
    for (const Pace& pace : kPaces) {
        if (playerMedal >= pace.fromMedals) deployArmyInterval = pace.seconds;
    }
}

Routine FakeOpponent::Play() {
    co_await Seconds(firstDeployArmyInterval + Between(1, 3));
    while (!isGameOver) {
        deployFakeArmyBase->DeployArmy();
        co_await Seconds(deployArmyInterval);
    }
}

void FakeOpponent::GameOver() {
    isGameOver = true;
    Invoke(Between(1, 7), &FakeOpponent::ShowGameOverEmoji);
}

void FakeOpponent::ShowGameStartEmoji() {
    if (OneIn(10)) ShowRandomEmoji({"good_lock", "laugh", "cry", "angry"});
}

void FakeOpponent::ShowGameOverEmoji() {
    if (!OneIn(5)) return;
    if (match::GameOverManager::instance()->GetGameWinner() == units::PlayerSide::player2) {
        ShowRandomEmoji({"good_game", "well_played", "wow", "cry", "angry"});
    } else {
        ShowRandomEmoji({"good_game", "good_lock", "laugh"});
    }
}

void FakeOpponent::OnMainTowerDestroyed() {
    if (OneIn(10)) StartRoutine(ShowRandomEmojiAfter(1.5f, {"angry", "cry"}));
}

void FakeOpponent::ReceiveOpponentEmoji(const std::string& emojiCode) {
    if (OneIn(5)) StartRoutine(ShowRandomEmojiAfter(Between(2, 2.5f), RepliesTo(emojiCode)));
}

Routine FakeOpponent::ShowRandomEmojiAfter(float seconds, EmojiCodes emojiCodes) {
    co_await Seconds(seconds);
    ShowRandomEmoji(emojiCodes);
}

void FakeOpponent::ShowRandomEmoji(const EmojiCodes& emojiCodes) const {
    if (!isFakeOpponent || playerMedal == kBeginnerMedals || emojiCodes.empty()) return;
    net::ConversationManager::instance()->ShowOpponentEmoji(
        std::string(GetDevice<Random>().Pick(emojiCodes)));
}

}  // namespace zq::ai
