#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/affine.h"

namespace zq::render {

/// A colour that may depend on the team: what is drawn is `color` + `teamShare` x the team's
/// colour.
struct Paint {
    Color color;
    float teamShare = 0;
};

// NOLINTNEXTLINE(bugprone-incorrect-roundings): never negative, and lround is not constexpr.
constexpr std::uint8_t ToByte(float channel) { return std::uint8_t(Clamp01(channel) * 255 + 0.5f); }

enum class Glow : std::uint8_t { None, Unlit, Additive };

struct Finish {
    Paint paint;
    Paint fade;  ///< At the top of a solid or the rim of a flat shape.
    Glow glow = Glow::None;
    float mottle = 0;
    float rough = 0;
    float checker = 0;  ///< How much every other cell of a plane differs in brightness.

    bool IsSeeThrough() const {
        return glow == Glow::Additive || paint.color.a < 1 || fade.color.a < 1;
    }
};

/// One simple solid or flat shape of a model.
struct Primitive {
    enum class Shape : std::uint8_t {
        Box,
        Cylinder,
        Sphere,
        Dome,
        Torus,
        Lathe,
        Prism,
        Ring,
        Plane
    };

    Shape shape = Shape::Box;
    Vector3 size;  ///< Its full extent, before `placed`.
    Vector2 taper{1, 1};
    Vector2 lean;
    float bevel = 0;
    float hole = 0;  ///< The inner radius of a ring or torus.
    float arc = 360;
    int sides = 10;
    Vector2 cells{1, 1};
    Vector2 covered;  ///< The middle of a plane that something else hides, and that is left out.
    std::vector<Vector2> outline;  ///< A lathe's profile or a prism's ground plan.
    Finish finish;
    Affine placed;  ///< Within its group.
    std::uint32_t seed = 0;

    /// Before `placed`.
    Bounds OwnBounds() const;
};

}  // namespace zq::render
