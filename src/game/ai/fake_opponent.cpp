/*
 * Runs the built-in opponent through a battle: it waits for the start or for a human to leave,
 * sets itself up once a seed is there, then makes timed decisions after simulation steps.
 * StartGame is reached from several paths and takes effect once. It hooks OnStep, which first
 * retries Begin and afterwards lets the deployer move whenever a decision is due. Moves draw from
 * the seeded `chance`, emoji from the device's Random, so chatter cannot change the course of a
 * battle.
 */
#include "game/ai/fake_opponent.h"

#include "engine/core/random.h"
#include "engine/scene/register.h"
#include "game/ai/fake_card_manager.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/guide_marks.h"
#include "game/data/opponent_data_manager.h"
#include "game/match/army_time_manager.h"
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
// Must stay in ascending order, because the last entry that the medals reach decides.
constexpr Pace kPaces[] = {{1500, 5}, {1700, 4}, {1800, 3}, {1900, 2}, {2000, 1}};

// An unknown code gives an empty list, which ShowRandomEmoji answers with silence.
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
    // Subscribed before the early return below, since a battle against a human is the one that may
    // need a takeover.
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
    // Tests and marks in one go, so a second call from the start delegate or the takeover does
    // nothing.
    if (std::exchange(hasStarted, true)) return;
    // Its deck and energy are its own, not those of the player whose side it takes over.
    match::GameManager::instance()->Inputs().NewPlayer(units::PlayerSide::player2);
    playerMedal = data::UserInfoData::medal();
    data::ApplicationModel& model = *data::ApplicationModel::Instance();
    // Without a back-end, or in a human's battle that it takes over, nobody replays its choices.
    if (!model.battleSeed && (model.isDebug || !model.isFakeOpponent)) {
        model.battleSeed = std::uint32_t(GetDevice<Random>().Next());
    }
    // The log is replaced as a whole, so this has to come before Begin, which writes the seed and
    // the starting time into it. Begin also marks the first battle as fought, after which
    // isFirstBattle would read false. A replay keeps its log, because CanBegin reads the recorded
    // start from it.
    if (model.isFakeOpponent && !model.isReplay) {
        model.fakeBattleLog = {.player = {.name = model.userInfo.name,
                                          .level = model.userInfo.level,
                                          .medal = playerMedal,
                                          .generalName = model.GetUsedGeneral().name,
                                          .generalLevel = model.GetUsedGeneral().level},
                               .warZone = model.battleWarZone,
                               .opponent = data::OpponentDataManager::instance()->GetOpponentData(),
                               .isFirstBattle = !data::GamePreferences::GetGuideState(
                                   data::guide_marks::kFirstTimeBattle)};
    }
    match::ArmyTimeManager::instance()->OnStepFinished.Subscribe(*this, &FakeOpponent::OnStep);
    // If the seed is not there yet, OnStep asks again after every step.
    if (CanBegin()) Begin();

    Invoke(Between(5, 56), &FakeOpponent::ShowGameStartEmoji);
    match::GameOverManager& ending = *match::GameOverManager::instance();
    ending.OnPlayer2MainTower1Destroyed.Subscribe(*this, &FakeOpponent::OnMainTowerDestroyed);
    ending.OnPlayer2MainTower3Destroyed.Subscribe(*this, &FakeOpponent::OnMainTowerDestroyed);
}

// Begin dereferences the seed, so it may be called only when this holds.
bool FakeOpponent::CanBegin() const {
    const data::ApplicationModel& model = *data::ApplicationModel::Instance();
    // A replay begins where the phone began.
    return model.battleSeed &&
           (!model.isReplay || match::GameManager::instance()->TimeAfterStart() >=
                                   Decimal(model.fakeBattleLog.opponentBegan));
}

void FakeOpponent::Begin() {
    data::ApplicationModel& model = *data::ApplicationModel::Instance();
    const Decimal now = match::GameManager::instance()->TimeAfterStart();
    // Filling `chance` also tells OnStep that the opponent has begun. The deployer draws from it
    // while being built and keeps a reference, so it has to come first and stay in place.
    chance.emplace(*model.battleSeed);
    if (!model.isReplay) {
        model.fakeBattleLog.seed = *model.battleSeed;
        model.fakeBattleLog.opponentBegan = now.ToFloat();
    }
    FakeCardManager& fakeCardManager = *GetComponent<FakeCardManager>();
    deployFakeArmyBase = std::make_unique<DeployFakeArmy1>(
        fakeCardManager, *GetComponent<WarState>(), playerMedal, *chance);

    // A debug battle is nobody's first, and must not use up a real player's.
    if (model.isDebug ||
        data::GamePreferences::GetGuideState(data::guide_marks::kFirstTimeBattle)) {
        // With the second draw below, the first decision falls 2 to 6 seconds after the beginning.
        firstDeployArmyInterval = chance->Range(1.0f, 3.0f);
        SetupDeployArmyIntervalBaseOnPlayerMedal();
    } else {
        data::GamePreferences::SetGuideState(data::guide_marks::kFirstTimeBattle);
        firstDeployArmyInterval = kFirstBattleHeadStart;
        deployArmyInterval = kFirstBattleInterval;
        // Comes after the deck is built, which has already drawn levels; these are overwritten,
        // and the stream runs on unchanged.
        fakeCardManager.UpdateAllCardToLevelOne();
    }
    // In a first battle that begins at 0 this gives 21 to 23 seconds, and the next decision
    // follows 15 later.
    nextDecisionAt = now + Decimal(firstDeployArmyInterval + chance->Range(1.0f, 3.0f));
}

// A decision that falls due inside a step is made after it, so up to a step later than the wait
// alone would give; the next counts from when this one fell due.
void FakeOpponent::OnStep() {
    if (!chance) {
        if (CanBegin()) Begin();
        return;
    }
    // At most one decision is made per step. If one due at 12.0 is made at 12.1 with an interval
    // of 5, the next is due at 17.0, so delays do not add up. A decision that deploys nothing
    // still uses up its interval.
    if (isGameOver || match::GameManager::instance()->TimeAfterStart() < nextDecisionAt) return;
    deployFakeArmyBase->DeployArmy();
    nextDecisionAt += Decimal(deployArmyInterval);
}

// From 1000 to 1499 medals the configured interval stands, and below 1000 it is one second longer.
// At 1850 the loop sets 5, then 4, then 3, and stays at 3.
void FakeOpponent::SetupDeployArmyIntervalBaseOnPlayerMedal() {
    deployArmyInterval = data::EnvConfigData::GetEnvConfig().fakeOpponentDeployInterval;
    if (playerMedal < kBeginnerMedals) deployArmyInterval += 1;
    for (const Pace& pace : kPaces) {
        if (playerMedal >= pace.fromMedals) deployArmyInterval = pace.seconds;
    }
}

// The flag stops the decisions at once, while the farewell emoji comes 1 to 7 seconds later.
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

// The pause of 2 to 2.5 seconds lets a reply look typed by a person.
void FakeOpponent::ReceiveOpponentEmoji(const std::string& emojiCode) {
    if (OneIn(5)) StartRoutine(ShowRandomEmojiAfter(Between(2, 2.5f), RepliesTo(emojiCode)));
}

// Takes the list by value because the routine outlives the caller's temporary while it waits. The
// views inside point to string literals, which last as long as the program.
Routine FakeOpponent::ShowRandomEmojiAfter(float seconds, EmojiCodes emojiCodes) {
    co_await Seconds(seconds);
    ShowRandomEmoji(emojiCodes);
}

// The empty list is turned away here so that Pick has something to choose from.
void FakeOpponent::ShowRandomEmoji(const EmojiCodes& emojiCodes) const {
    if (!isFakeOpponent || playerMedal == kBeginnerMedals || emojiCodes.empty()) return;
    net::ConversationManager::instance()->ShowOpponentEmoji(
        std::string(GetDevice<Random>().Pick(emojiCodes)));
}

}  // namespace zq::ai
