#pragma once

#include <cstdint>

namespace zq::server {

/// A small seeded random source (SplitMix64) that gives the same draws on every system. It picks
/// cards, rooms and simulated delays, and is never used for a secret.
class Dice {
public:
    explicit Dice(uint64_t seed) : state(seed) {}

    uint64_t Next() {
        uint64_t mixed = state += 0x9e3779b97f4a7c15;
        mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9;
        mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111eb;
        return mixed ^ (mixed >> 31);
    }

    /// Both ends can come up.
    int Between(int least, int most) {
        return least + static_cast<int>(Next() % static_cast<uint64_t>(most - least + 1));
    }

    /// One element of a list that is not empty.
    template <typename List>
    auto& Pick(List& list) {
        return list[Next() % list.size()];
    }

private:
    uint64_t state;
};

}  // namespace zq::server
