/*
 * Holds one side's armies in a plain list, where Add and Remove change the list together with the
 * army's link back to its container.
 */
#include "game/units/army/army_container.h"

#include "engine/scene/register.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_manager.h"

namespace zq::units {

REGISTER_COMPONENT(ArmyContainer)

ArmyContainer& ArmyContainer::Of(PlayerSide side) {
    const ArmyManager& factory = *ArmyManager::instance();
    return side == PlayerSide::player1 ? *factory.player1s : *factory.player2s;
}

ArmyBase* ArmyContainer::Find(std::string_view name) const {
    for (ArmyBase* army : armies) {
        if (army->Name() == name) return army;
    }
    return nullptr;
}

void ArmyContainer::Add(ArmyBase& army) {
    army.Object().SetParent(&Object());
    army.container = this;
    armies.push_back(&army);
}

void ArmyContainer::Remove(ArmyBase& army) {
    // Erasing leaves the others in order of creation, which is the order that breaks ties between
    // equally near targets.
    std::erase(armies, &army);
    army.container = nullptr;
}

}  // namespace zq::units
