/*
 * Each draw advances a single 64-bit state, so equal seeds match only while the same calls come in
 * the same order.
 */
#include "engine/core/random.h"

namespace zq {

// SplitMix64: neighbouring seeds give unrelated streams.
std::uint64_t Random::Next() {
    std::uint64_t bits = state += 0x9e3779b97f4a7c15;
    bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
    return bits ^ bits >> 31;
}

int Random::Range(int first, int end) {
    // An empty range takes no draw, so later numbers do not shift.
    if (end <= first) return first;
    return int(first + std::int64_t(Next() % std::uint64_t(std::int64_t(end) - first)));
}

float Random::Range(float low, float high) {
    constexpr double kLargest = 0xffffffff;
    return float(low + (double(high) - low) * (double(Next() >> 32) / kLargest));
}

}  // namespace zq
