/*
 * Registers a general under its side and subscribes its virtual hooks to new armies and to that
 * side's card and energy events, then lets the derived class begin its own work in TakeCommand.
 */
#include "game/units/army/general_base.h"

#include "engine/scene/register.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_manager.h"
#include "game/units/army/army_step.h"

namespace zq::units {

REGISTER_COMPONENT(GeneralBase)

void GeneralBase::Describe(Fields<GeneralBase>& fields) {
    fields.Add("spawnCount", &GeneralBase::spawnCount);
    fields.Add("spawnedTroop", &GeneralBase::spawnedTroop);
    fields.Add("effect", &GeneralBase::effect);
    fields.Add("trigger", &GeneralBase::trigger);
    fields.Add("spawnArmyBaseLevel", &GeneralBase::spawnArmyBaseLevel);
}

void GeneralBase::Start() {
    // The side must be set before Start runs: the registration and both spending events are bound
    // to it here, so a later SetPlayerSide would not move them.
    ArmyStep::instance()->SetGeneralBase(*this, playerSide);
    ArmyManager::instance()->instantiateArmyDelegate.Subscribe(
        *this, &GeneralBase::InstantiateArmyDelegate);
    Battlefield& field = Battlefield::Get();
    field.OnSpendEightCard(playerSide).Subscribe(*this, &GeneralBase::EightCardDelegate);
    field.OnSpendSixEnergy(playerSide).Subscribe(*this, &GeneralBase::SixEnergyDelegate);
    TakeCommand();
}

}  // namespace zq::units
