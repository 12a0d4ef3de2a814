/*
 * Runs the simulation step: objects in the order they registered, then the later checks; stale
 * entries are skipped until RemoveDisabledObjects erases them.
 */
#include "game/units/step/fixed_update_tick_manager.h"

#include "engine/scene/register.h"

namespace zq::units {

REGISTER_COMPONENT(FixedUpdateTickManager)

bool FixedUpdateTickManager::Entry::IsCurrent() const {
    if (!owner || tick->registrations != registration) return false;
    const SceneObject& object = owner->Object();
    return object.ActiveInHierarchy() && !object.IsDoomed();
}

void FixedUpdateTickManager::TickAllObjects() {
    // Goes by index and rereads the size, because a tick may register new objects and so move the
    // list.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].IsCurrent()) objects[i].tick->FixedUpdateTick();
    }
    for (const Ref<IFixedUpdateTick>& tick : fixedUpdateTicks) {
        if (tick) tick->FixedUpdateTick();
    }
}

void FixedUpdateTickManager::RemoveDisabledObjects() {
    std::erase_if(objects, [](const Entry& entry) { return !entry.IsCurrent(); });
}

}  // namespace zq::units
