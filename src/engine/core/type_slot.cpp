#include "engine/core/type_slot.h"

#include <atomic>

namespace zq {

// Counts up from 0 atomically, so concurrent callers get different numbers.
std::size_t NextTypeSlot() {
    static std::atomic<std::size_t> next;
    return next++;
}

}  // namespace zq
