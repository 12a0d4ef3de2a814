#pragma once

#include "engine/content/content.h"
#include "engine/core/math.h"

namespace zq {
template <class T>
class Fields;
}

namespace zq::render {

/// One sun and the light of the sky and the ground around it.
struct Light : Asset {
    static void Describe(Fields<Light>& fields);

    Vector2 angles{52, 140};  ///< The pitch and yaw along which the sun shines.
    Color sun{0.56f, 0.50f, 0.38f};
    Color sky{0.60f, 0.64f, 0.74f};
    Color ground{0.50f, 0.47f, 0.48f};
    Color fog;
    Vector2 fogRange{1e4f, 2e4f};  ///< The distances at which fog begins and is complete.
    float shadowRange = 30;        ///< Fine shadows end this far from the world's origin.

    Vector3 Direction() const { return Rotation::Euler({angles.x, angles.y, 0}).forward; }
};

}  // namespace zq::render
