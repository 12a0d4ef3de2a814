/*
 * Enters each field object for simulation steps at start-up, and starts its wear timer and shows
 * its icon when the deploy ends. Subclasses may call WearOut on every step, as it takes health
 * once a second.
 */
#include "game/units/field_objects/field_object.h"

#include "engine/scene/register.h"
#include "game/units/effects/feedback.h"

namespace zq::units {

REGISTER_COMPONENT(FieldObject, ArmyBase)

void FieldObject::Describe(Fields<FieldObject>& fields) {
    fields.Add("iconEffect", &FieldObject::iconEffect);
}

void FieldObject::StartUp() {
    FixedUpdateTickManager::instance()->AddTickObject(*this);
    ArmyBase::StartUp();
}

void FieldObject::FinishDeploy() {
    ArmyBase::FinishDeploy();
    // An override that skips this base method leaves WearOut without its first due time.
    nextDamageSelfTime.SetIn(1);
    Show(iconEffect);
}

void FieldObject::WearOut(float amount) {
    if (nextDamageSelfTime.TakeAndRepeat(1)) DamageMyself(amount);
}

}  // namespace zq::units
