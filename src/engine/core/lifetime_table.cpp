/*
 * Raising a slot's generation ends every copy of a lifetime that holds the old one.
 */
#include "engine/core/lifetime_table.h"

#include <stdexcept>

namespace zq {

void ThrowEmptyRef() {
    throw std::logic_error("used a handle whose object is gone or was never set");
}

Lifetime LifetimeTable::Begin() {
    // A deque keeps its elements in place as it grows, so slot pointers stay valid.
    if (freeSlots.empty()) freeSlots.push_back(&generations.emplace_back(0));
    std::uint32_t* slot = freeSlots.back();
    freeSlots.pop_back();
    return {slot, *slot};
}

void LifetimeTable::End(Lifetime life) {
    if (!life.Alive()) return;
    ++*life.slot;
    freeSlots.push_back(life.slot);
}

}  // namespace zq
