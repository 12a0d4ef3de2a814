#include "game/match/army_time_manager.h"

#include <algorithm>

#include "engine/scene/app.h"
#include "engine/scene/register.h"
#include "game/match/fix_position_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/match/opponent_link.h"
#include "game/units/army/army_step.h"
#include "game/units/step/fixed_update_tick_manager.h"

namespace zq::match {
namespace {

/// Ten seconds. The other phone decides the number, and must not be able to freeze this one.
constexpr int kMostCatchUpSteps = 250;
constexpr float kSecondsUntilReset = 1;
constexpr Micros kSlowFrame = 100'000;

Micros RealNow() { return GetDevice<Clock>().Monotonic(); }

}  // namespace

REGISTER_COMPONENT(ArmyTimeManager)

void ArmyTimeManager::Start() {
    GameOverManager::instance()->gameOverDelegate.Subscribe(*this, &ArmyTimeManager::OnGameOver);
    GameManager::instance()->startGameDelegate.Subscribe(*this, [this] { hasPlayStarted = true; });
    App::Current().holdsTime = [this, life = Life()] {
        if (!life.Alive()) return false;
        const bool waits = MustWait();
        NoteWait(waits);
        return waits;
    };
}

// A battle left before its end has nothing to keep pace with either.
void ArmyTimeManager::OnDestroy() {
    if (!isGameOver) App::Current().ForgoHeldTime();
}

bool ArmyTimeManager::MustWait() const {
    return MustWaitFor(timeSinceLevelLoad + units::MyTime::decimalFixedDeltaTime);
}

bool ArmyTimeManager::MustWaitFor(Decimal stepTime) const {
    const GameManager* game = GameManager::instance();
    if (isGameOver || !game || !game->GetIsGameStart()) return false;
    const OpponentLink* link = FindInstance<OpponentLink>();
    return link && link->MayStillSendInputFor(stepTime - game->GetLocalStartTime());
}

void ArmyTimeManager::NoteWait(bool waits) {
    if (waits == isWaiting) return;
    isWaiting = waits;
    if (waits) waitBegan = RealNow();
}

float ArmyTimeManager::SecondsWaiting() const {
    return isWaiting ? ToSeconds(RealNow() - waitBegan) : 0;
}

float ArmyTimeManager::SecondsWaited() const {
    return ToSeconds(isGameOver ? waitedInMatch : App::Current().HeldBack());
}

Decimal ArmyTimeManager::PresentTime() const {
    const Micros backlog = App::Current().Backlog();
    const bool isStale = backlog > kSlowFrame && GameManager::instance()->GetIsGameStart();
    if (!isStale) return timeSinceLevelLoad;
    // The steps that wait for the other phone do not run in this frame: the present ends before
    // the first of them, or an input made while the battle waits would count the wait as lead.
    const Decimal step = units::MyTime::decimalFixedDeltaTime;
    int runs = 0;
    for (int ahead = int(backlog / Time::kFixedStep) + 1; runs < ahead;) {
        const int middle = runs + (ahead - runs + 1) / 2;
        if (MustWaitFor(timeSinceLevelLoad + step * Decimal(middle))) {
            ahead = middle - 1;
        } else {
            runs = middle;
        }
    }
    return std::min(timeSinceLevelLoad + Decimal(backlog / 1000, 3),
                    timeSinceLevelLoad + step * Decimal(runs));
}

void ArmyTimeManager::SetFixedUpdateExtraExecuteTimes(int extra) {
    fixedUpdateExtraExecuteTimes = std::min(extra, kMostCatchUpSteps - 1);
}

void ArmyTimeManager::OnGameOver() {
    if (isGameOver) return;
    isGameOver = true;
    // Nothing is left to keep pace with: the result need not hurry.
    waitedInMatch = App::Current().HeldBack();
    App::Current().ForgoHeldTime();
    Invoke(kSecondsUntilReset, [this] { timeSinceLevelLoad = 0; });
}

void ArmyTimeManager::FixedUpdate() {
    if (isGameOver || !GameManager::instance()->GetIsGameStart()) return;
    RunStep();
    if (fixedUpdateExtraExecuteTimes < 0) return;
    if (hasPlayStarted) {
        // Navigation and the rules on engine time have to keep pace, as on the other phone.
        // Each of those steps asks in turn whether it has to wait.
        const int steps = std::exchange(fixedUpdateExtraExecuteTimes, -1) + 1;
        return App::Current().Hasten(steps * Time::kFixedStep);
    }
    // The rest of the catch-up follows in the next fixed steps, once the other phone allows.
    if (MustWait()) return;
    --fixedUpdateExtraExecuteTimes;
    if (!isGameOver) RunStep();
}

void ArmyTimeManager::RunStep() {
    SimulationStep();
    // What a step has made starts before the next, whether or not a frame lies between them.
    Settle();
    OnStepFinished.Raise();
    Settle();
}

void ArmyTimeManager::SimulationStep() {
    ++fixedUpdateExecuteCount;
    timeSinceLevelLoad += units::MyTime::decimalFixedDeltaTime;
    const Decimal now = timeSinceLevelLoad;

    GameManager& game = *GameManager::instance();
    units::ArmyStep& armies = *units::ArmyStep::instance();
    units::FixedUpdateTickManager& ticks = *units::FixedUpdateTickManager::instance();

    armies.AdvanceCountDowns();
    game.SpawnArmyCheck(now);
    game.FixRealPositionCheck(now);
    armies.RunArmies(now, fixedUpdateExecuteCount);
    FixPositionManager::instance()->SendAllFixPositionDatas();
    ticks.TickAllObjects();
    ticks.RemoveDisabledObjects();
    armies.TickEveryTimeCheck(now);
}

}  // namespace zq::match
