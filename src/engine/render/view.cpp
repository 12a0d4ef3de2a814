/*
 * Gathers what is to be drawn into the lists of a view. Stamps become four vertices each, drawn in
 * the order of adding, and models become one instance for each visible patch. Instances point into
 * the model, which must therefore stay in place for as long as the view is used.
 */
#include "engine/render/view.h"

namespace zq::render {
namespace {

// Glow lowers only the alpha, which is what hides the background. Colour (1, 0.5, 0, 0.5) gives
// bytes 128, 64, 0, 128 without glow, and the same colour with alpha 0 at full glow.
std::array<std::uint8_t, 4> Premultiplied(Color color, float glow) {
    const float alpha = Clamp01(color.a);
    return {ToByte(color.r * alpha), ToByte(color.g * alpha), ToByte(color.b * alpha),
            ToByte(alpha * (1 - glow))};
}

}  // namespace

void Quads::Add(Stamp stamp, const std::array<Vector3, 4>& corners, Color bottom, Color top,
                float glow) {
    const auto [from, to] = StampArea(stamp);
    // Corners 0 and 3 take the bottom colour, 1 and 2 the top one, so the order of the corners
    // also sets the way a gradient runs.
    const auto low = Premultiplied(bottom, glow), high = Premultiplied(top, glow);
    vertices.insert(vertices.end(), {{corners[0], from, low},
                                     {corners[1], {from.x, to.y}, high},
                                     {corners[2], to, high},
                                     {corners[3], {to.x, from.y}, low}});
}

void Quads::Add(Stamp stamp, Vector3 center, Vector3 halfRight, Vector3 halfUp, Color color,
                float glow) {
    Add(stamp,
        {center - halfRight - halfUp, center - halfRight + halfUp, center + halfRight + halfUp,
         center + halfRight - halfUp},
        color, color, glow);
}

void View::Clear() {
    // The lens keeps its old value here; `RenderSystem::Collect` sets it straight afterwards.
    light = {};
    background = {0, 0, 0, 0};
    hiddenRows = 0;
    instances.clear();
    for (Quads* quads : {&backdrop, &among, &above}) quads->vertices.clear();
}

void View::SetBackdrop(Color bottom, Color top) {
    // A single colour needs no quad. With two, `background` is left as it was.
    if (bottom == top)
        background = top;
    else
        backdrop.Add(Stamp::Solid, {{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}}, bottom, top);
}

void View::Add(const Model& model, std::span<const Model::Placement> placements,
               const Instance& look) {
    for (const Model::Patch& patch : model.patches) {
        // Placements are looked up by group, so there must be one for every group that a patch
        // names.
        if (!placements[patch.group].visible) continue;
        Instance& instance = instances.emplace_back(look);
        instance.patch = &patch;
        instance.placed = placements[patch.group].placed;
        // One turning sail would have all fine shadows drawn again in every frame.
        const bool spins = model.groups[patch.group].spin != Vector3{};
        if (spins && look.shadow == Shadow::Fine) instance.shadow = Shadow::None;
    }
}

// Counts the instances alone; stamps do not widen it.
Bounds View::Extent() const {
    Bounds bounds;
    for (const Instance& instance : instances) bounds.Add(instance.patch->bounds, instance.placed);
    return bounds;
}

}  // namespace zq::render
