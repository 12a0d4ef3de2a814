#pragma once

#include <optional>

#include "engine/core/math.h"

namespace zq::physics {

/// A box or a sphere in the world. Turning both by half a turn only changes signs in the tests
/// below, so two phones get the same answers without sharing a frame.
struct Shape {
    static Shape Box(Vector3 center, const Rotation& axes, Vector3 halfSize) {
        return {center, halfSize.Length(), true, axes, halfSize};
    }
    static Shape Sphere(Vector3 center, float radius) { return {center, radius}; }

    /// Exact for two boxes that stand upright; tilted ones may touch a little early.
    bool Touches(const Shape& other) const;
    /// How far along the ray it is entered.
    std::optional<float> Entry(const Ray& ray) const;

    Vector3 center;
    float radius = 0;  ///< Of a box, the distance to its corners.
    bool isBox = false;
    Rotation axes;
    Vector3 halfSize;
};

}  // namespace zq::physics
