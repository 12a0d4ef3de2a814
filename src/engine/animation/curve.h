#pragma once

#include <vector>

#include "engine/core/enum_names.h"

namespace zq::animation {

/// How a value gets from one key to the next.
enum class Ease { Smooth, Linear, Step };
ENUM_NAMES(Ease, "smooth", "linear", "step")

/// One number over time. A smooth curve flows through its keys without overshooting any of them.
class Curve {
public:
    struct Key {
        float seconds = 0;
        float value = 0;
    };

    Curve() = default;
    /// The keys are in order of time, and there is at least one. A loop joins its two ends.
    Curve(std::vector<Key> keys, Ease ease, bool loops);

    /// Holds the first value before the first key and the last one after the last.
    float At(float seconds) const;

private:
    std::vector<Key> keys;
    std::vector<float> slopes;
    Ease ease = Ease::Smooth;
};

}  // namespace zq::animation
