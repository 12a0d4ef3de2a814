/*
 * Adds wear, a range circle and aiming to the shared shooting. StartUp registers the turret for
 * ticks, FinishDeploy sets the first loss one second ahead, and FixedUpdateTick repeats it.
 */
#include "game/units/army/attack_only_army.h"

#include "engine/scene/register.h"
#include "game/units/effects/feedback.h"

namespace zq::units {

REGISTER_COMPONENT(AttackOnlyArmy, MoveAttackArmy)
REGISTER_COMPONENT(BuildingArmy, AttackOnlyArmy)

void BuildingArmy::Describe(Fields<BuildingArmy>& fields) {
    fields.Add("damagePerSecond", &BuildingArmy::damagePerSecond);
    fields.Add("attackRangeCircle", &BuildingArmy::attackRangeCircle);
}

void BuildingArmy::StartUp() {
    Hide(attackRangeCircle);
    AttackOnlyArmy::StartUp();
    FixedUpdateTickManager::instance()->AddTickObject(*this);
}

void BuildingArmy::BecomePreview() {
    AttackOnlyArmy::BecomePreview();
    Show(attackRangeCircle);
    if (attackRangeCircle) attackRangeCircle->SetLocalScale({attackRange, 1, attackRange});
}

void BuildingArmy::FinishDeploy() {
    nextDamageTime.SetIn(1);
    AttackOnlyArmy::FinishDeploy();
}

void BuildingArmy::FixedUpdateTick() {
    // The default 500 health and 100 per second last five seconds if nothing else hurts or heals
    // it. The false keeps the attacked effect from showing.
    if (nextDamageTime.TakeAndRepeat(1)) Attacked(damagePerSecond, false);
}

void BuildingArmy::LookAtTarget(const ArmyBase& target) {
    // The height added is the turret's own, not the target's.
    Aim(target.GetCenterPosition() + kUp * height);
}

}  // namespace zq::units
