#include "engine/render/portrait.h"

#include <algorithm>

#include "engine/content/asset_kind.h"
#include "engine/render/mesh.h"
#include "engine/render/view.h"

namespace zq::render {
namespace {

constexpr float kFieldOfView = 24;
constexpr float kMargin = 1.06f;

Light StudioLight(float eyeYaw) {
    Light light;
    light.angles = {40, eyeYaw + 42};
    light.sun = {0.56f, 0.52f, 0.44f};
    light.sky = {0.68f, 0.71f, 0.80f};
    light.ground = {0.52f, 0.50f, 0.56f};
    return light;
}

/// The solid parts as the lens sees them, in viewport coordinates.
Bounds Outline(const View& view) {
    Bounds outline;
    for (const Instance& instance : view.instances) {
        const Mesh mesh = BuildMesh(instance.patch->primitives, Detail::Close);
        for (const std::uint32_t index : mesh.solid.empty() ? mesh.seeThrough : mesh.solid) {
            outline.Add(view.lens.ToViewport(instance.placed.Point(mesh.vertices[index].position)));
        }
    }
    return outline;
}

}  // namespace

REGISTER_ASSET(Portrait, "portraits")

void Portrait::Describe(Fields<Portrait>& fields) {
    fields.Add("model", &Portrait::model).Required();
    fields.Add("top", &Portrait::top);
    fields.Add("bottom", &Portrait::bottom);
    fields.Add("halo", &Portrait::halo);
    fields.Add("team", &Portrait::team);
    fields.Add("angles", &Portrait::angles);
    fields.Add("zoom", &Portrait::zoom);
    fields.Add("focus", &Portrait::focus);
    fields.Add("light", &Portrait::light);
    fields.Add("pose", &Portrait::pose);
}

void Portrait::Compose(float aspect, View& view) const {
    const float eyeYaw = 180 + angles.y;
    view.Clear();
    view.light = light ? *light : (model->light ? *model->light : StudioLight(eyeYaw));
    view.SetBackdrop(bottom, top);
    if (halo.a > 0)
        view.backdrop.Add(Stamp::Glow, {0, 0.1f, 0}, {1.25f, 0, 0}, {0, 1.25f * aspect, 0}, halo);

    std::vector<GroupOffset> offsets = model->RestingOffsets();
    for (const auto& [group, offset] : pose) {
        if (const int index = model->FindGroup(group); index >= 0) offsets[index] = offset;
    }
    std::vector<Model::Placement> placements;
    model->Place({}, offsets, 0, placements);
    view.Add(*model, placements, {.team = team, .shadow = Shadow::Fine, .scenery = true});
    if (view.instances.empty()) return;

    // The box around a model is loose, so the lens is then aimed and narrowed on its true outline.
    Lens& lens = view.lens;
    lens = Lens::Framing(view.Extent(), Rotation::Euler({angles.x, eyeYaw, 0}),
                         Lens::Spread(kFieldOfView, aspect));
    const Bounds outline = Outline(view);
    const Vector3 aim = outline.min + Scale(outline.Size(), {focus.x, focus.y, 0.5f});
    lens.rotation = Rotation::Facing(lens.ToWorld(aim) - lens.position);
    lens.spread = lens.spread * (std::max(outline.Size().x, outline.Size().y) * kMargin / zoom);
}

}  // namespace zq::render
