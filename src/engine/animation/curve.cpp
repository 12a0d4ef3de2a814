/*
 * Computes a slope for each key up front, then finds the two keys around a given time and blends
 * between them by the chosen ease.
 */
#include "engine/animation/curve.h"

#include <algorithm>

#include "engine/core/math.h"

namespace zq::animation {
namespace {

float Slope(Curve::Key from, Curve::Key to) {
    return (to.value - from.value) / (to.seconds - from.seconds);
}

/// The harmonic mean, which is flat at a turning point and never steep enough to overshoot.
float SlopeBetween(float before, float after) {
    return before * after > 0 ? 2 * before * after / (before + after) : 0;
}

}  // namespace

// slopes takes its size from the member keys, not from the moved parameter, so keys must stay
// declared before it.
Curve::Curve(std::vector<Key> givenKeys, Ease ease, bool loops)
    : keys(std::move(givenKeys)), slopes(keys.size()), ease(ease) {
    const std::size_t last = keys.size() - 1;
    for (std::size_t i = 1; i < last; ++i) {
        slopes[i] = SlopeBetween(Slope(keys[i - 1], keys[i]), Slope(keys[i], keys[i + 1]));
    }
    if (loops && last > 0) {
        slopes[0] = SlopeBetween(Slope(keys[last - 1], keys[last]), Slope(keys[0], keys[1]));
        slopes[last] = slopes[0];
    }
}

float Curve::At(float seconds) const {
    // The first key strictly later than the time. A time exactly on a key starts the span after
    // it, and span stays above zero even when two keys share a time.
    const auto next = std::ranges::upper_bound(keys, seconds, {}, &Key::seconds);
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;

    const auto index = std::size_t(next - keys.begin());
    const Key& from = keys[index - 1];
    const float span = next->seconds - from.seconds;
    const float t = (seconds - from.seconds) / span;
    if (ease == Ease::Step) return from.value;
    if (ease == Ease::Linear) return Lerp(from.value, next->value, t);

    const float eased = Lerp(from.value, next->value, t * t * (3 - 2 * t));
    // The added term is zero at both keys and sets only the speed there: slopes[index - 1] at t =
    // 0 and slopes[index] at t = 1.
    return eased + span * t * (1 - t) * (slopes[index - 1] * (1 - t) - slopes[index] * t);
}

}  // namespace zq::animation
