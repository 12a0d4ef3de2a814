#pragma once

#include <algorithm>

#include "engine/core/math.h"

/// The interface is flat, with x to the right and y up.
namespace zq::ui {

/// Distances inward from the four sides of a box.
struct Insets {
    float left = 0, top = 0, right = 0, bottom = 0;

    constexpr bool operator==(const Insets&) const = default;
    constexpr Vector2 Total() const { return {left + right, top + bottom}; }
};

/// An upright rectangle, from its lower left to its upper right corner.
struct Box {
    Vector2 min, max;

    static constexpr Box Around(Vector2 centre, Vector2 size) {
        return {centre - size / 2, centre + size / 2};
    }
    constexpr bool operator==(const Box&) const = default;
    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vector2 Size() const { return max - min; }
    constexpr Vector2 Centre() const { return (min + max) / 2; }
    /// The point at fractions of the width and the height.
    constexpr Vector2 At(Vector2 fraction) const { return min + Scale(Size(), fraction); }
    constexpr bool IsEmpty() const { return max.x <= min.x || max.y <= min.y; }
    constexpr bool Contains(Vector2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    constexpr Box Inset(Insets by) const {
        return {{min.x + by.left, min.y + by.bottom}, {max.x - by.right, max.y - by.top}};
    }
    constexpr Box Grown(float by) const { return Inset({-by, -by, -by, -by}); }
    constexpr Box Overlap(const Box& other) const {
        return {{std::max(min.x, other.min.x), std::max(min.y, other.min.y)},
                {std::min(max.x, other.max.x), std::min(max.y, other.max.y)}};
    }
    constexpr Box Including(Vector2 p) const {
        return {{std::min(min.x, p.x), std::min(min.y, p.y)},
                {std::max(max.x, p.x), std::max(max.y, p.y)}};
    }
};

/// Takes the points of one flat space into another: where its axes point and its origin lies.
struct Affine {
    Vector2 xAxis{1, 0};
    Vector2 yAxis{0, 1};
    Vector2 origin;

    constexpr Vector2 Turn(Vector2 v) const { return xAxis * v.x + yAxis * v.y; }
    constexpr Vector2 ToOuter(Vector2 p) const { return origin + Turn(p); }
    /// A space that is scaled to nothing maps everything to its origin.
    constexpr Vector2 ToInner(Vector2 p) const {
        const float area = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
        if (area == 0) return {};
        const Vector2 v = p - origin;
        return Vector2{v.x * yAxis.y - v.y * yAxis.x, v.y * xAxis.x - v.x * xAxis.y} / area;
    }
    constexpr Affine operator*(const Affine& inner) const {
        return {Turn(inner.xAxis), Turn(inner.yAxis), ToOuter(inner.origin)};
    }
    /// The smallest outer box that holds an inner one.
    constexpr Box Bounds(const Box& box) const {
        const Vector2 first = ToOuter(box.min);
        return Box{first, first}
            .Including(ToOuter(box.max))
            .Including(ToOuter({box.min.x, box.max.y}))
            .Including(ToOuter({box.max.x, box.min.y}));
    }
};

}  // namespace zq::ui
