#pragma once

#include "engine/core/decimal.h"
#include "engine/scene/component.h"

namespace zq::match {

/// The match clock and the simulation step. Everything that decides the battle happens in a step,
/// in an order that both phones share, and each step adds exactly 0.04 s to the clock.
class ArmyTimeManager final : public Component, public Single<ArmyTimeManager> {
public:
    /// Seconds since the agreed start instant, the intro included.
    Decimal GetTimeSinceLevelLoad() const { return timeSinceLevelLoad; }
    /// What the clock will read when the steps that a slow frame has held up have run, as far as
    /// the other phone lets them. The other phone has not waited for them, so times that pass
    /// between the two count from this.
    Decimal PresentTime() const;
    int StepCount() const { return fixedUpdateExecuteCount; }

    /// Makes the next fixed step of the engine run `extra` + 2 simulation steps, as long as that
    /// gains no more than ten seconds. Those that fall after the start of play are whole engine
    /// steps, in the same frame.
    void SetFixedUpdateExtraExecuteTimes(int extra);
    /// Sets the clock forward without any step; for the determinism test.
    void LeapTo(Decimal time) { timeSinceLevelLoad = time; }
    /// Stops the clock for good.
    void OnGameOver();

    /// True while no step may run, because the other phone may still send an input for it. The
    /// match clock and all on engine time stand still meanwhile; presentation goes on.
    bool IsWaiting() const { return isWaiting; }
    /// For how long the battle has stood still so far, in real seconds: the present wait alone,
    /// or all of them that lasted a tenth of a second or more.
    float SecondsWaiting() const;
    float SecondsWaited() const;

    /// After every simulation step, those of a catch-up included, once its new objects have
    /// started.
    Event<> OnStepFinished;

private:
    void Start() override;
    void FixedUpdate() override;
    void SimulationStep();
    /// Whether the step after this one has to wait for the other phone.
    bool MustWait() const;
    bool MustWaitFor(Decimal stepTime) const;
    void NoteWait(bool waits);

    Decimal timeSinceLevelLoad;
    int fixedUpdateExecuteCount = 0;
    int fixedUpdateExtraExecuteTimes = 0;  ///< From 0, so the first fixed step runs two steps.
    bool hasPlayStarted = false;
    bool isGameOver = false;
    bool isWaiting = false;
    Micros waitedBefore = 0;  ///< In real time, on the monotonic clock.
    Micros waitBegan = 0;
};

}  // namespace zq::match
