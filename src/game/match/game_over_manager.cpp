/*
 * Decides when a battle is over and carries out its end. GameOver, reached from the step check or
 * from a caller, and Surrender share the flag isGameOver, so whichever comes first shuts out the
 * other. Both give the outcome to gameResultManager, begin to load the next scene without letting
 * it in, and then raise gameOverDelegate. The result page follows two seconds after GameOver, but
 * at once after Surrender. Tower counts and healths are read afresh from GameManager on each call.
 */
#include "game/match/game_over_manager.h"

#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "game/data/application_model.h"
#include "game/framework/app_pause_manager.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_result_manager.h"
#include "game/units/army/main_tower.h"

namespace zq::match {
namespace {

using units::PlayerSide;

constexpr int kTowersPerSide = 3;
constexpr float kCollapseDamage = 99999;
constexpr float kSecondsUntilResult = 2;
constexpr float kSecondsUntilFirstWatch = 5;
constexpr float kSecondsBetweenWatches = 0.5f;
constexpr std::string_view kMainScene = "Main";

units::MainTower* StandingTower(PlayerSide side, int index) {
    return GameManager::instance()->StandingTower(side, index);
}

bool HasLostCenter(PlayerSide side) {
    return !StandingTower(side, GameManager::kCenterMainTowerIndex);
}

}  // namespace

REGISTER_COMPONENT(GameOverManager)

void GameOverManager::Describe(Fields<GameOverManager>& fields) {
    fields.Add("gameResultManager", &GameOverManager::gameResultManager).Required();
}

void GameOverManager::Start() {
    // The events count towers from 1 and the code from 0, so index 0 raises the event of tower 1
    // and index 2 that of tower 3. The centre, index 1, has no watch: its fall ends the battle in
    // FixedUpdateTick.
    StartRoutine(WatchTower(0, &OnPlayer2MainTower1Destroyed));
    StartRoutine(WatchTower(2, &OnPlayer2MainTower3Destroyed));
    units::FixedUpdateTickManager::instance()->AddFixedUpdateTick(*this);
    framework::AppPauseManager::instance()->battleAbandoned.Subscribe(
        *this, &GameOverManager::SurrenderGame);
}

// A tower that is not found is taken for a fallen one, so the first look waits five seconds. The
// routine ends after raising the event, which therefore comes once.
Routine GameOverManager::WatchTower(int index, Event<>* fallen) {
    co_await Seconds(kSecondsUntilFirstWatch);
    while (StandingTower(PlayerSide::player2, index)) co_await Seconds(kSecondsBetweenWatches);
    fallen->Raise();
}

void GameOverManager::FixedUpdateTick() {
    const Decimal now = ArmyTimeManager::instance()->GetTimeSinceLevelLoad();
    if (isGameOver || now < nextCheckIsGameOverTime) return;
    // The next check counts from this step, not from a fixed grid: a check at 5.02 puts the next
    // one at the first step from 6.02 on.
    nextCheckIsGameOverTime = now + 1;

    if (!HasLostCenter(PlayerSide::player1) && !HasLostCenter(PlayerSide::player2)) return;
    // The side's other towers fall with its centre, in the same order on both phones. This comes
    // before GameOver, which reads the healths that go to the other phone. If both centres are
    // gone, both sides lose everything and the counts are 3 to 3, a draw.
    for (const PlayerSide side : GameManager::instance()->SidesInOrder()) {
        if (HasLostCenter(side)) DamageTowers(side, kCollapseDamage);
    }
    GameOver(false);
}

void GameOverManager::GameOver(bool isSurrender) {
    if (isGameOver) return;
    // Set before anything is called, so that a call which leads back here or to Surrender returns
    // at once.
    isGameOver = true;
    ArmyTimeManager::instance()->OnGameOver();

    if (isSurrender) {
        gameResultManager->SurrenderAGame();
    } else {
        // Passes towers lost, then towers destroyed. With two own towers and one of the opponent's
        // standing, that is 3 - 2 = 1 lost and 3 - 1 = 2 destroyed.
        gameResultManager->SendResultToServer(kTowersPerSide - GetPlayer1TowersNum(),
                                              kTowersPerSide - GetPlayer2TowersNum());
    }
    PreloadNextScene();
    gameOverDelegate.Raise();
    Invoke(kSecondsUntilResult, [this] { gameResultManager->ShowGameResultPage(); });
    SendGameResultToOpponent();
}

std::string_view GameOverManager::ShownResult() const {
    return isGameOver ? gameResultManager->ShownResult() : "";
}

// Unlike GameOver, this sends no tower healths to the other phone.
void GameOverManager::Surrender(std::optional<online::SeatLoss> why) {
    if (isGameOver) return;
    isGameOver = true;

    gameResultManager->SurrenderAGame(why);
    PreloadNextScene();
    gameOverDelegate.Raise();
    gameResultManager->ShowGameResultPage();
}

void GameOverManager::PreloadNextScene() {
    SceneLoader& scenes = SceneLoader::Get();
    const bool playsAgain = data::ApplicationModel::instance()->isDebug;
    mainSceneAsyncOperation = scenes.LoadAsync(playsAgain ? scenes.ActiveName() : kMainScene);
    // The scene loads in the background but may not take over until LoadMainScene allows it, so
    // the result page stays up.
    mainSceneAsyncOperation->allowSceneActivation = false;
}

void GameOverManager::LoadMainScene() {
    // Nothing is preloaded while the battle still runs; leaving then loads the main scene
    // directly.
    if (mainSceneAsyncOperation) {
        mainSceneAsyncOperation->allowSceneActivation = true;
    } else {
        SceneLoader::Get().Load(kMainScene);
    }
}

void GameOverManager::SendGameResultToOpponent() const {
    OpponentLink* link = FindInstance<OpponentLink>();
    if (!link) return;

    // This phone's own towers fill places 0 to 2 and the opponent's 3 to 5, so the opponent's
    // centre is at 3 + 1 = 4. The receiving phone thus finds its own towers in the second half.
    TowerHealths healths{};
    for (int index = 0; index < kTowersPerSide; ++index) {
        healths[index] = GetMainTowerHP(PlayerSide::player1, index);
        healths[kTowersPerSide + index] = GetMainTowerHP(PlayerSide::player2, index);
    }
    link->SendTowerHealths(healths);
}

int GameOverManager::GetTowersNum(PlayerSide side) const {
    // Side towers do not count without their centre: a side with both of them up but no centre has
    // 0, not 2.
    if (HasLostCenter(side)) return 0;
    int count = 0;
    for (int index = 0; index < kTowersPerSide; ++index) {
        if (StandingTower(side, index)) ++count;
    }
    return count;
}

float GameOverManager::GetMainTowerHP(PlayerSide side, int index) const {
    const units::MainTower* tower = StandingTower(side, index);
    return tower ? tower->currentHealth : 0;
}

bool GameOverManager::DoesSomeOneWin() const {
    return HasLostCenter(PlayerSide::player1) || HasLostCenter(PlayerSide::player2) ||
           GetPlayer1TowersNum() != GetPlayer2TowersNum();
}

PlayerSide GameOverManager::GetGameWinner() const {
    const bool leads = GetPlayer1TowersNum() > GetPlayer2TowersNum();
    return leads ? PlayerSide::player1 : PlayerSide::player2;
}

void GameOverManager::DamageAllMainTower(float damage) {
    for (const PlayerSide side : GameManager::instance()->SidesInOrder())
        DamageTowers(side, damage);
}

void GameOverManager::DamageTowers(PlayerSide side, float damage) {
    for (int index = 0; index < kTowersPerSide; ++index) {
        if (units::MainTower* tower = StandingTower(side, index)) tower->Attacked(damage);
    }
}

}  // namespace zq::match
