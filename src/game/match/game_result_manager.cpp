/*
 * Turns the end of a battle into an outcome, a request to the back-end and a result page.
 * SendResultToServer derives the outcome from the tower counts; the answer is credited to the
 * ApplicationModel first and shown afterwards. SurrenderAGame sends no result and shows a defeat
 * straight away. On the page, CountStars lights the stars and the title, and ShowReward opens the
 * last part. The answer and the animation may finish in either order, so both end in
 * ShowRewardsWhenReady, which picks what to show from the flags they have set.
 */
#include "game/match/game_result_manager.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/treasure_box_manager.h"
#include "game/framework/backend_catch_up.h"
#include "game/framework/backend_request.h"
#include "game/framework/loading_manager.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/match/profile_plate.h"
#include "game/services/ad_manager.h"
#include "game/services/facebook_manager.h"

namespace zq::match {
namespace {

using data::ApplicationModel;
using framework::BackendAnswer;
using framework::BackendRequest;
using framework::SoundManager;
using services::FacebookManager;

constexpr int kWinTimeoutMilliseconds = 2000;
// CountStars divides its wait by this speed, so a star takes 1 / 100 = 0.01 seconds after a
// surrender.
constexpr float kSurrenderAnimationSpeed = 100;
constexpr float kSecondsPerStar = 1;
constexpr float kSecondsUntilMainScene = 0.2f;

}  // namespace

// Copies the model's log and adds how the battle ended: the number of steps and six tower healths,
// player1's at 0 to 2 and player2's at 3 to 5. The managers of the battle must still exist. A
// fallen tower is entered as 0.
data::FakeBattleLog GameResultManager::EndedFakeBattleLog() {
    data::FakeBattleLog log = ApplicationModel::instance()->fakeBattleLog;
    log.steps = ArmyTimeManager::instance()->StepCount();
    const GameOverManager& referee = *GameOverManager::instance();
    constexpr int kTowers = 3;
    for (int tower = 0; tower < kTowers; ++tower) {
        log.towerHealths[std::size_t(tower)] =
            referee.GetMainTowerHP(units::PlayerSide::player1, tower);
        log.towerHealths[std::size_t(kTowers + tower)] =
            referee.GetMainTowerHP(units::PlayerSide::player2, tower);
    }
    return log;
}

namespace {

// A draw is not a loss, so it goes out as "WinGame", with the war zone and the time-out of a win.
BackendRequest ResultRequest(bool isLoss, int towersLost, int towersDestroyed) {
    BackendRequest request = BackendRequest::Event(isLoss ? "LoseGame" : "WinGame");
    request.Set("destroyTowers", towersDestroyed)
        .Set("beDestroyedTowers", towersLost)
        .Set("remainingSeconds", 3);
    if (!isLoss) request.Set("warZone", 1);
    // The back-end pays a result only for the battle that it saw.
    const std::string& battle = data::ApplicationModel::instance()->battleId;
    if (!battle.empty()) request.Set("battleId", battle);
    if (!isLoss) request.Timeout(kWinTimeoutMilliseconds);
    // The log is turned into text here, while the battle's managers are at hand, so sending the
    // request again does not need them.
    if (ApplicationModel::instance()->isFakeOpponent)
        request.Set("battleLog", ToText(GameResultManager::EndedFakeBattleLog()));
    // The back-end counts a result once however often it hears it, so the phone waits for the
    // answer past the time-out, and sends it again until it is answered: also when a phone that
    // played on alone through an outage ends its battle before it can reach the back-end.
    request.UntilAnswered();
    return request;
}

/// None when the back-end has refused the result; the reason goes to the log, not to the player.
std::optional<data::WinGameResult> ReadAnswer(const BackendAnswer& answer, bool isLoss) {
    // Errors and an answer without success both give none, which the caller treats as a refusal.
    if (answer.HasErrors()) {
        Log::Warning("Error: {}", answer.errors.ToString());
        return {};
    }
    if (isLoss) Log::Info("LoseAGame:{}", answer.scriptData.ToString());
    if (!answer.IsSuccess()) {
        Log::Warning("The back-end refused the result: {}",
                     answer.scriptData["failReason"].ToString());
        return {};
    }
    return answer.scriptData.As<data::WinGameResult>();
}

void ApplyToPlayer(const data::WinGameResult& result, bool isLoss) {
    ApplicationModel& model = *ApplicationModel::instance();
    // The stake comes back whatever the outcome, and the exchange leaves 0, so it cannot be added
    // twice. Say 100 medals became 70 at the start: a win worth 28 gives 70 + 30 + 28 = 128, and a
    // loss of 30 gives 70 + 30 - 30 = 70.
    model.AddMedal(std::exchange(model.stake, 0));
    model.rewardCoin += result.coins;
    model.rewardGem += result.gems;
    // A result without a positive war zone leaves the player's as it is.
    if (result.warZone > 0) model.userInfo.warZone = result.warZone;
    if (isLoss) {
        model.ReduceMedal(result.medals);
        FacebookManager::LogLoseGame();
    } else {
        model.AddMedal(result.medals);
        data::TreasureBoxManager::instance()->AddTreasureBox(result.treasureBox);
        FacebookManager::LogWinGame();
    }
    FacebookManager::LogFinishGame();
    data::GamePreferences::IncreaseFinishGameTimes();
}

}  // namespace

REGISTER_COMPONENT(GameResultManager)

void GameResultManager::Describe(Fields<GameResultManager>& fields) {
    using Self = GameResultManager;
    fields.Add("animator", &Self::animator).Required();
    fields.Add("player", &Self::player).Required();
    fields.Add("opponent", &Self::opponent).Required();
    fields.Add("playerStars", &Self::playerStars).Required();
    fields.Add("opponentStars", &Self::opponentStars).Required();
    fields.Add("starClips", &Self::starClips);
    fields.Add("headlines", &Self::headlines).Required();
    fields.Add("leftNotes", &Self::leftNotes);
    fields.Add("outcomeClips", &Self::outcomeClips);
    fields.Add("rewardGo", &Self::rewardGo).Required();
    fields.Add("coinText", &Self::coinText).Required();
    fields.Add("gemText", &Self::gemText).Required();
    fields.Add("lateNote", &Self::lateNote).Required();
    fields.Add("refusedNote", &Self::refusedNote).Required();
    fields.Add("medalText", &Self::medalText).Required();
    fields.Add("treasureBoxGameObject", &Self::treasureBoxGameObject).Required();
    fields.Add("treasureBoxImage", &Self::treasureBoxImage).Required();
    fields.Add("slotIsFullGo", &Self::slotIsFullGo).Required();
    fields.Add("treasureBoxCount", &Self::treasureBoxCount);
    fields.Add("treasureFullSprite", &Self::treasureFullSprite).Required();
    fields.Add("treasureSprites", &Self::treasureSprites).Required();
    fields.Action("ShowStars", &Self::ShowStars);
    fields.Action("ShowReward", &Self::ShowReward);
    fields.Action("LoadMainScene", &Self::LoadMainScene);
}

void GameResultManager::SendResultToServer(int towersLost, int towersDestroyed) {
    beDestroyedTowerNum = towersLost;
    destroyedTowerNum = towersDestroyed;
    const bool isLoss = towersDestroyed < towersLost;
    // The outcome and both counts are set before the early return below, because the stars and the
    // title need them in debug and replay too. One lost and one destroyed is a draw, for which
    // isLoss is false.
    outcome = isLoss ? kDefeat : (towersDestroyed > towersLost ? kVictory : kDraw);

    const ApplicationModel& model = *ApplicationModel::instance();
    if (model.isDebug || model.isReplay) return;  // Nobody is logged in.
    if (isLoss) Log::Info("LoseAGame:{}", Name());

    // The model owns the request, so that an answer that outlasts this page still counts; the menu
    // then credits what it paid.
    isAnswerAwaited = true;
    // The awaited flag is raised before Send, so that an answer can only clear it, never be
    // overwritten by it. The page is held by a Ref, which is tested before each use because the
    // player may have left by the time the answer comes. Crediting comes before ShowResult, which
    // refreshes the player's plate.
    ResultRequest(isLoss, towersLost, towersDestroyed)
        .Send(model, [page = Ref<GameResultManager>(this), isLoss](const BackendAnswer& answer) {
            const std::optional<data::WinGameResult> result = ReadAnswer(answer, isLoss);
            if (!result) {
                // The back-end may have handed the stake back, or paid this battle otherwise, so
                // the model takes the back-end's numbers again.
                framework::BackendCatchUp::Start();
                if (page) page->ShowRefusal();
                return;
            }
            ApplyToPlayer(*result, isLoss);
            if (page) {
                page->ShowResult(*result);
            } else {
                framework::LoadingManager::CreditMatchRewards();
            }
        });
}

void GameResultManager::SurrenderAGame(std::optional<online::SeatLoss> why) {
    outcome = kDefeat;
    isLeft = why.has_value();
    // The reason's value is the index of its note. A note that the scene leaves unset is skipped.
    if (why && leftNotes[std::size_t(*why)]) leftNotes[std::size_t(*why)]->SetActive(true);
    // No result is sent for a lost seat, and the back-end may have settled the battle otherwise,
    // or handed the stake back: the menu takes its numbers once it can be reached.
    const ApplicationModel& model = *ApplicationModel::instance();
    if (why && !model.isDebug && !model.isReplay) framework::BackendCatchUp::Start();
    animator->SetSpeed(kSurrenderAnimationSpeed);
    // Only shown, not credited: ApplyToPlayer does not run here. The page reads -30, which is the
    // stake already taken at the start of play.
    ShowResult({.medals = GameManager::kStake});
}

std::string_view GameResultManager::ShownResult() const {
    if (isLeft) return "left";
    // The order must match the values of the outcome constants. The same value also indexes
    // headlines and outcomeClips, so a change to one means a change to all.
    constexpr std::array<std::string_view, 3> kNames{"win", "draw", "loss"};
    return kNames[outcome];
}

void GameResultManager::ShowResult(const data::WinGameResult& result) {
    // Only a defeat takes the minus sign and hides the treasure box; a draw is shown like a win.
    const bool isLoss = outcome == kDefeat;
    coinText->SetText(fmt::format("+{}", result.coins));
    gemText->SetText(fmt::format("+{}", result.gems));
    medalText->SetText(fmt::format("{}{}", isLoss ? '-' : '+', result.medals));
    treasureBoxGameObject->SetActive(!isLoss);
    ShowTreasureBox(result.treasureBox);

    // An answer that came after the page was shown brings the stake back, and more.
    player->ShowPlayer();
    doesFinishConnectToServer = true;
    isAnswerAwaited = false;
    ShowRewardsWhenReady();
}

// The flag for a finished connection stays untouched, so the note about the refusal appears and
// the rewards remain hidden.
void GameResultManager::ShowRefusal() {
    isAnswerAwaited = false;
    isRefused = true;
    ShowRewardsWhenReady();
}

void GameResultManager::ShowTreasureBox(const std::optional<data::TreasureBox>& box) {
    // Box types count from 1 and sprites from 0, so type 1 takes sprite 0. With four sprites,
    // types 1 to 4 are kept; no box, or a type outside that range, shows the full-slot picture and
    // its note instead.
    const bool wasKept = box && box->type >= 1 && box->type <= int(treasureSprites.size());
    if (wasKept) {
        treasureBoxImage->SetPicture(ui::RenderedPicture{treasureSprites[box->type - 1]});
    } else {
        treasureBoxImage->SetSprite(treasureFullSprite);
    }
    slotIsFullGo->SetActive(!wasKept);
    if (treasureBoxCount) treasureBoxCount->SetActive(wasKept);
}

// Fills both plates as the page comes up, which may be before the answer; ShowResult then fills
// the player's again.
void GameResultManager::OnEnable() {
    player->ShowPlayer();
    opponent->ShowOpponent();
}

void GameResultManager::ShowStars() { StartRoutine(CountStars()); }

Routine GameResultManager::CountStars() {
    // At least one step runs, so a battle without a fallen tower still gets its beat, with both
    // stars dark. With two destroyed and one lost there are two steps: the first lights a star on
    // both sides, the second only the player's. The star and clip lists need an entry for each
    // step.
    const int steps = std::max({1, destroyedTowerNum, beDestroyedTowerNum});
    for (int star = 0; star < steps; ++star) {
        playerStars.at(star)->SetActive(star < destroyedTowerNum);
        opponentStars.at(star)->SetActive(star < beDestroyedTowerNum);
        SoundManager::PlayOneShotClip(starClips.at(star));
        // A battle that a leave ended runs its page fast, stars and title included.
        co_await Seconds(kSecondsPerStar / std::max(1.0f, animator->Speed()));
    }
    // The title waits for the last star, and only then may the animator go on to the reward.
    headlines[outcome]->SetActive(true);
    SoundManager::PlayOneShotClip(outcomeClips[outcome]);
    animator->SetTrigger("ShowReward");
}

void GameResultManager::ShowReward() {
    showRewardAnimation = true;
    ShowRewardsWhenReady();
}

// Sets all three objects anew on each call, so the order of the calls does not matter. If the
// animation is done first, the late note shows; when the answer comes, the awaited flag drops and
// the rewards take its place. Until ShowReward has run, nothing shows, however early the answer.
void GameResultManager::ShowRewardsWhenReady() {
    rewardGo->SetActive(doesFinishConnectToServer && showRewardAnimation);
    lateNote->SetActive(isAnswerAwaited && showRewardAnimation);
    refusedNote->SetActive(isRefused && showRewardAnimation);
}

void GameResultManager::LoadMainScene() {
    // The first call sets the flag and later ones return, so a second press during the short wait
    // below does not leave the room or ask for an ad again.
    if (std::exchange(isLeaving, true)) return;
    // A debug battle starts its own scene over and skips the room, the records and the ad.
    if (ApplicationModel::instance()->isDebug) {
        SceneLoader& scenes = SceneLoader::Get();
        return scenes.Load(scenes.ActiveName());
    }

    // A battle without an OpponentLink has no room to leave here.
    if (OpponentLink* link = FindInstance<OpponentLink>()) link->LeaveRoom();
    services::RecordCompletStage::RecordGameResultOKButtonClick();
    FacebookManager::LogTutorialCompletedWar();
    services::AdManager::instance()->ShowInterstitialAd();
    // GameOverManager holds the preloaded scene, so the change goes through it.
    Invoke(kSecondsUntilMainScene, [] { GameOverManager::instance()->LoadMainScene(); });
}

}  // namespace zq::match
