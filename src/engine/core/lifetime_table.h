#pragma once

#include <deque>
#include <vector>

#include "engine/core/ref.h"

namespace zq {

/// Hands out lifetimes and reuses the slots of those that have ended.
class LifetimeTable {
public:
    Lifetime Begin();
    void End(Lifetime life);

private:
    std::deque<std::uint32_t> generations;
    std::vector<std::uint32_t*> freeSlots;
};

}  // namespace zq
