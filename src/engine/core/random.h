#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/platform.h"

namespace zq {

/// A stream of random numbers that is the same everywhere for the same seed. As a device it is the
/// phone's source of chance; nothing that decides a battle may draw from it. Not for secrets.
class Random final : public Device {
public:
    explicit Random(std::uint64_t seed) : state(seed) {}

    std::uint64_t Next();
    /// From `first` up to but never `end`; `first` when the range is empty.
    int Range(int first, int end);
    /// From `low` to `high`, both included.
    float Range(float low, float high);

    template <class List>
    void Shuffle(List& list) {
        const int count = int(list.size());
        for (int i = 0; i < count; ++i) std::swap(list[i], list[Range(i, count)]);
    }
    template <class List>
    const auto& Pick(const List& list) {
        return list[Range(0, int(list.size()))];
    }

private:
    std::uint64_t state;
};

}  // namespace zq
