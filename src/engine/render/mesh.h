#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/primitive.h"

namespace zq::render {

/// How finely a shape is cut into facets.
enum class Detail : std::uint8_t {
    Close,   ///< As authored.
    Far,     ///< For a battle, where a unit of length is a few dozen pixels.
    Crowd,   ///< For a battle so full that nobody looks at one soldier.
    Shadow,  ///< Only the rough outline.
};
inline constexpr int kDetailCount = 4;

struct MeshVertex {
    Vector3 position;
    std::array<std::int8_t, 4> normal;
    std::array<std::uint8_t, 4> color;
    std::array<std::uint8_t, 4> finish;  ///< Team share, unlit, additive and a spare.
};

/// Flat-shaded triangles, clockwise when seen from outside.
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> solid;
    std::vector<std::uint32_t> seeThrough;
};

/// With `grounded`, the undersides that lie on y = 0 or below are left out.
Mesh BuildMesh(std::span<const Primitive> primitives, Detail detail, bool grounded = false);

}  // namespace zq::render
