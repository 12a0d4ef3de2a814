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

    /// Makes the clock run `extra` + 1 simulation steps ahead, as long as that gains no more than
    /// ten seconds. Before play each of the engine's fixed steps runs one of them besides its own;
    /// the rest are whole engine steps, made up as held time is.
    void SetFixedUpdateExtraExecuteTimes(int extra);
    /// Sets the clock forward without any step; for the determinism test.
    void LeapTo(Decimal time) { timeSinceLevelLoad = time; }
    /// Stops the clock for good.
    void OnGameOver();

    /// True while no step may run, because the other phone may still send an input for it. The
    /// match clock and all on engine time stand still meanwhile; presentation goes on.
    bool IsWaiting() const { return isWaiting; }
    /// For how long the battle has stood still in the present wait, in real seconds.
    float SecondsWaiting() const;
    /// The real seconds that waiting has cost the battle so far: for how long it stood still, less
    /// what it has made up since. As it was at game over, once it is over.
    float SecondsWaited() const;

    /// After every simulation step, those of a catch-up included, once its new objects have
    /// started.
    Event<> OnStepFinished;

private:
    void Start() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    /// With all that follows it before the next.
    void RunStep();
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
    Micros waitBegan = 0;  ///< In real time, on the monotonic clock.
    Micros waitedInMatch = 0;
};

}  // namespace zq::match
