#pragma once

#include "engine/scene/component.h"
#include "game/units/battlefield.h"

namespace zq::units {

class DeployCountDown;
class GeneralBase;

/// The parts of a simulation step that walk over countdowns, armies and generals. Whoever owns the
/// clock calls them in the order declared, with its deploy and fix queues after the countdowns and
/// the tick list after the armies. The room master's side always goes first.
class ArmyStep final : public Component, public Single<ArmyStep> {
public:
    void AdvanceCountDowns();
    /// Fire and spawn; choose targets on every second step; move; measure drift on every third.
    /// Steps count from 1.
    void RunArmies(Decimal clock, int stepCount);
    /// Calls the generals' hooks when the clock passes a quarter, half or whole minute.
    void TickEveryTimeCheck(Decimal clock);

    static constexpr bool MeasuresDriftIn(int stepCount) { return stepCount % 3 == 0; }

    void AddDeployCountDown(DeployCountDown& countDown);
    void SetGeneralBase(GeneralBase& general, PlayerSide side);

private:
    std::vector<Ref<DeployCountDown>> deployCountDowns;
    std::array<Ref<GeneralBase>, 2> generals;  ///< The room master's first.
    int lastSecond = 0;
};

}  // namespace zq::units
