#pragma once

#include "engine/render/affine.h"

namespace zq::render {

/// A perspective projection from a point of view. The viewport runs from (0, 0) at the bottom left
/// to (1, 1) at the top right, and a projected point's z is its distance in front of the lens.
struct Lens {
    Vector3 position;
    Rotation rotation;
    Vector2 spread{1, 1};  ///< Half the width and height seen at distance 1.
    float nearClip = 1;
    float farClip = 200;

    /// `fieldOfView` is the vertical angle; `aspect` is width over height.
    static Vector2 Spread(float fieldOfView, float aspect);
    /// Looks at the middle of `bounds` from as close as shows all of it.
    static Lens Framing(const Bounds& bounds, const Rotation& rotation, Vector2 spread);

    Vector3 ToViewport(Vector3 world) const;
    Vector3 ToWorld(Vector3 viewport) const;
    /// False only when the box is surely out of sight.
    bool Sees(const Bounds& bounds, const Affine& placed) const;
};

}  // namespace zq::render
