#pragma once

#include <cstdint>

namespace zq::render {

/// A small repeatable source of variety for scenery and particles. Rules never draw from it.
class Noise {
public:
    explicit constexpr Noise(std::uint32_t seed) : state(seed) {}
    constexpr Noise(std::uint32_t seed, std::uint32_t salt) : state(Mix(seed) + Mix(~salt)) {}

    constexpr std::uint32_t Bits() { return Mix(state += 0x9e3779b9u); }
    constexpr float Between(float low, float high) {
        return low + (high - low) * float(Bits() >> 8) / float(1 << 24);
    }
    /// From -reach to reach.
    constexpr float Within(float reach) { return Between(-reach, reach); }

private:
    static constexpr std::uint32_t Mix(std::uint32_t bits) {
        bits = (bits ^ bits >> 16) * 0x7feb352du;
        bits = (bits ^ bits >> 15) * 0x846ca68bu;
        return bits ^ bits >> 16;
    }

    std::uint32_t state;
};

}  // namespace zq::render
