/*
 * Holds the placing of parts as three axes and an origin, and measures boxes around what is
 * placed. A product applies its right side first: (a * b).Point(p) is a.Point(b.Point(p)).
 */
#pragma once

#include "engine/core/math.h"

namespace zq::render {

/// Where a space's axes and origin lie in an outer space. Unlike a Pose it may mirror and shear.
struct Affine {
    Vector3 x{1, 0, 0};
    Vector3 y{0, 1, 0};
    Vector3 z{0, 0, 1};
    Vector3 origin;

    static constexpr Affine From(const Pose& pose) {
        return {pose.rotation.right * pose.scale.x, pose.rotation.up * pose.scale.y,
                pose.rotation.forward * pose.scale.z, pose.position};
    }
    static constexpr Affine Moving(Vector3 by) { return {.origin = by}; }
    static constexpr Affine Turning(const Rotation& by) { return From({.rotation = by}); }
    static constexpr Affine Scaling(Vector3 by) { return From({.scale = by}); }

    constexpr bool operator==(const Affine&) const = default;
    constexpr Vector3 Direction(Vector3 v) const { return x * v.x + y * v.y + z * v.z; }
    constexpr Vector3 Point(Vector3 p) const { return origin + Direction(p); }
    constexpr Affine operator*(const Affine& inner) const {
        return {Direction(inner.x), Direction(inner.y), Direction(inner.z), Point(inner.origin)};
    }
    // The sign of the determinant: a scale of {-1, 1, 1} mirrors, while {-1, 1, -1} is only a half
    // turn.
    constexpr bool Mirrors() const { return Dot(Cross(x, y), z) < 0; }
};

/// An upright box around some points.
struct Bounds {
    // Starts inside out, so that the first point added sets both ends.
    Vector3 min{1e9f, 1e9f, 1e9f};
    Vector3 max{-1e9f, -1e9f, -1e9f};

    constexpr bool IsEmpty() const { return min.x > max.x; }
    constexpr Vector3 Center() const { return (min + max) / 2; }
    constexpr Vector3 Size() const { return max - min; }
    /// One of eight.
    constexpr Vector3 Corner(int index) const {
        // Bits 0, 1 and 2 pick the far end in x, y and z: 5 is {max, min, max}.
        return {index & 1 ? max.x : min.x, index & 2 ? max.y : min.y, index & 4 ? max.z : min.z};
    }
    constexpr void Add(Vector3 p) {
        min = {p.x < min.x ? p.x : min.x, p.y < min.y ? p.y : min.y, p.z < min.z ? p.z : min.z};
        max = {p.x > max.x ? p.x : max.x, p.y > max.y ? p.y : max.y, p.z > max.z ? p.z : max.z};
    }
    constexpr void Add(const Bounds& inner, const Affine& placed) {
        // An empty box must add nothing, as its corners lie 1e9 away.
        for (int i = 0; i < 8 && !inner.IsEmpty(); ++i) Add(placed.Point(inner.Corner(i)));
    }
};

}  // namespace zq::render
