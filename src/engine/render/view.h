#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/lens.h"
#include "engine/render/light.h"
#include "engine/render/model.h"
#include "engine/render/stamps.h"

namespace zq::render {

enum class Shadow : std::uint8_t {
    None,
    OnGround,  ///< A soft outline on y = 0, made anew each frame.
    Fine,      ///< Falls on all scenery, and is kept for as long as its casters stand still.
};

/// One patch of a model, placed in the world.
struct Instance {
    const Model::Patch* patch = nullptr;
    Affine placed;
    Color tint;
    Color team;
    float flash = 0;
    Shadow shadow = Shadow::None;
    bool scenery = false;  ///< Receives shadows and keeps all its detail.
};

struct StampVertex {
    Vector3 position;
    Vector2 uv;
    std::array<std::uint8_t, 4> color;  ///< Premultiplied.
};

/// Textured quads, in the order in which they are drawn.
struct Quads {
    std::vector<StampVertex> vertices;

    /// Corners go bottom left, top left, top right, bottom right. `glow` runs from 0, which covers
    /// what is behind, to 1, which only adds light to it.
    void Add(Stamp stamp, const std::array<Vector3, 4>& corners, Color bottom, Color top,
             float glow = 0);
    void Add(Stamp stamp, Vector3 center, Vector3 halfRight, Vector3 halfUp, Color color,
             float glow = 0);
};

/// All that one camera sees in one frame, ready for a device to draw.
struct View {
    Lens lens;
    Light light;
    Color background{0, 0, 0, 0};
    int hiddenRows = 0;  ///< At the bottom of the picture; they need not be drawn.
    Quads backdrop;      ///< Behind everything, from (-1, -1) to (1, 1).
    std::vector<Instance> instances;
    Quads among;  ///< Hidden by what stands before them.
    Quads above;  ///< Over everything, which costs a quarter as much.

    /// Empties it and keeps its memory.
    void Clear();
    void SetBackdrop(Color bottom, Color top);
    /// Adds the groups that show, each as a copy of `look` in its place.
    void Add(const Model& model, std::span<const Model::Placement> placements,
             const Instance& look);
    /// Around the instances.
    Bounds Extent() const;
};

}  // namespace zq::render
