#pragma once

#include <cstddef>

namespace zq {

std::size_t NextTypeSlot();

/// A small number of its own for each type, to index per-type tables. Its value depends on the
/// order of first use, so nothing may be ordered by it.
template <class T>
std::size_t TypeSlot() {
    static const std::size_t slot = NextTypeSlot();
    return slot;
}

}  // namespace zq
