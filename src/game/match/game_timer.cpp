/*
 * Turns the match clock into a countdown of whole seconds and acts on the values it passes. Each
 * fixed tick first counts at most one second, which refreshes the label, makes announcements,
 * raises the periodic events and may call time-up; then, in sudden death, it checks for a winner
 * or deals the next blow. Game over stops the countdown through a flag set by a subscription.
 */
#include "game/match/game_timer.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/framework/date_time_util.h"
#include "game/framework/localization_manager.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_message_manager.h"
#include "game/match/game_over_manager.h"

namespace zq::match {
namespace {

using framework::LocalizationManager;
using framework::SoundManager;

constexpr int kDoubleEnergySeconds = 120;
constexpr int kAnnouncedSeconds = 10;
/// The steps make it 0.52.
constexpr Decimal kSecondsBetweenBlows{5, 1};

void Announce(std::string message, SoundManager::Clip clip) {
    GameMessageManager::instance()->ShowMessage(std::move(message));
    SoundManager::PlayOneShotClip(clip);
}

}  // namespace

REGISTER_COMPONENT(GameTimer)

void GameTimer::Describe(Fields<GameTimer>& fields) {
    fields.Add("panel", &GameTimer::panel).Required();
    fields.Add("countdownTimerText", &GameTimer::countdownTimerText).Required();
    fields.Add("countdownSeconds", &GameTimer::countdownSeconds);
    fields.Add("suddenDeathDamage", &GameTimer::suddenDeathDamage);
    fields.Add("urgentColor", &GameTimer::urgentColor);
    fields.Add("tickClip", &GameTimer::tickClip);
    fields.Add("doubleEnergyClip", &GameTimer::doubleEnergyClip);
    fields.Add("suddenDeathClip", &GameTimer::suddenDeathClip);
}

void GameTimer::OnCreate() { panel->SetActive(false); }

void GameTimer::Start() {
    GameOverManager::instance()->gameOverDelegate.Subscribe(*this, [this] { isGameOver = true; });
    GameManager::instance()->startGameDelegate.Subscribe(*this, [this] {
        panel->SetActive(true);
        RefreshLabel();
    });
    units::FixedUpdateTickManager::instance()->AddTickObject(*this);
}

void GameTimer::FixedUpdateTick() {
    const Decimal now = ArmyTimeManager::instance()->GetTimeSinceLevelLoad();
    // One second at most is counted per tick, so after a jump of the clock from 4 to 7 the count
    // catches up over three ticks.
    if (now >= totalSeconds + 1) {
        ++totalSeconds;
        CountDownOneSecond();
    }
    if (isSuddenDeath) RunSuddenDeath(now);
}

void GameTimer::CountDownOneSecond() {
    if (isGameOver) return;
    --countdownSeconds;
    RefreshLabel();

    if (countdownSeconds >= 1 && countdownSeconds <= kAnnouncedSeconds) {
        Announce(std::to_string(countdownSeconds), tickClip);
    }
    // The test follows the decrement, so a countdown that starts at 120 or less never gets here.
    if (countdownSeconds == kDoubleEnergySeconds) {
        OnDoubleEnergy.Raise();
        Announce(LocalizationManager::GetLocalizedValue("double_energy"), doubleEnergyClip);
    }
    // The count goes on below 0 in sudden death, and the exact test keeps time-up to a single
    // call.
    if (countdownSeconds == 0) TimeUp();

    // These go by seconds elapsed, not seconds left: second 30 raises the 30 and 15 events, second
    // 60 all three.
    if (totalSeconds % 60 == 0) OnEvery60Seconds.Raise();
    if (totalSeconds % 30 == 0) OnEvery30Seconds.Raise();
    if (totalSeconds % 15 == 0) OnEvery15Seconds.Raise();
}

void GameTimer::TimeUp() {
    GameOverManager& gameOver = *GameOverManager::instance();
    if (gameOver.DoesSomeOneWin()) return gameOver.GameOver(false);

    Announce(LocalizationManager::GetLocalizedValue("sudden_death"), suddenDeathClip);
    isSuddenDeath = true;
}

void GameTimer::RunSuddenDeath(Decimal now) {
    GameOverManager& gameOver = *GameOverManager::instance();
    if (gameOver.DoesSomeOneWin()) {
        // Cleared first, so that later ticks don't end the battle again.
        isSuddenDeath = false;
        gameOver.GameOver(false);
    } else if (now >= nextDamageAllMainTowerTime) {
        gameOver.DamageAllMainTower(suddenDeathDamage);
        // Counted from this tick, not from the time that was due, so a late blow delays the ones
        // after it.
        nextDamageAllMainTowerTime = now + kSecondsBetweenBlows;
    }
}

void GameTimer::RefreshLabel() {
    const int seconds = std::max(countdownSeconds, 0);
    countdownTimerText->SetText(framework::DateTimeUtil::GetMinuteSecondStringBySeconds(seconds));
    if (seconds <= kAnnouncedSeconds) countdownTimerText->color = urgentColor;
}

}  // namespace zq::match
