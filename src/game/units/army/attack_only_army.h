#pragma once

#include "game/units/army/move_attack_army.h"
#include "game/units/step/due_time.h"
#include "game/units/step/fixed_update_tick_manager.h"

namespace zq::units {

/// Shoots, and never walks.
class AttackOnlyArmy : public MoveAttackArmy {
protected:
    void Moving() override {}
    void AnimationMove() override {}
};

/// A turret. It loses health every second, stopped or not, so none stands for ever.
class BuildingArmy : public AttackOnlyArmy, public IFixedUpdateTick {
public:
    static void Describe(Fields<BuildingArmy>& fields);

    void FinishDeploy() override;
    void FixedUpdateTick() override;
    void BecomePreview() override;

protected:
    void StartUp() override;
    void LookAtTarget(const ArmyBase& target) override;

private:
    float damagePerSecond = 100;
    Ref<SceneObject> attackRangeCircle;  ///< Of radius 1; shown while the card is dragged.
    DueTime nextDamageTime;
};

}  // namespace zq::units
