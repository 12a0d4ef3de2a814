/*
 * Composes a still picture of a model in a view: light, backdrop, posed model, lens and ink
 * outline. Compose starts from a cleared view and frames the model loosely, then measures its real
 * outline through that lens to aim and narrow it. The ink comes last, because it relies on the
 * final lens and must not be measured as part of the model.
 */
#include "engine/render/portrait.h"

#include <algorithm>

#include "engine/content/asset_kind.h"
#include "engine/render/mesh.h"
#include "engine/render/view.h"

namespace zq::render {
namespace {

constexpr float kFieldOfView = 24;
constexpr float kMargin = 1.06f;

// Turning with the eye keeps the light on the same side of the picture at any angle.
Light StudioLight(float eyeYaw) {
    Light light;
    light.angles = {30, eyeYaw + 32};
    light.sun = {0.43f, 0.40f, 0.34f};
    light.sky = {0.73f, 0.74f, 0.80f};
    light.ground = {0.66f, 0.58f, 0.61f};
    return light;
}

/// The solid parts as the lens sees them, in viewport coordinates.
Bounds Outline(const View& view) {
    Bounds outline;
    for (const Instance& instance : view.instances) {
        const Mesh mesh = BuildMesh(instance.patch->primitives, Detail::Close);
        // Going by the indices leaves out see-through parts such as a glow, unless the model has
        // nothing else.
        for (const std::uint32_t index : mesh.solid.empty() ? mesh.seeThrough : mesh.solid) {
            outline.Add(view.lens.ToViewport(instance.placed.Point(mesh.vertices[index].position)));
        }
    }
    return outline;
}

void AddRays(Quads& backdrop, Color color, float aspect) {
    constexpr int kRays = 12;
    constexpr float kStep = 360.f / kRays;
    const Vector3 center{0, 0.1f, 0};
    const auto rim = [&](float degrees) {
        // Dividing by the aspect keeps the rays at even angles in a picture that is not square.
        return center + Vector3{SinDegrees(degrees) / aspect, CosDegrees(degrees), 0} * 1.7f;
    };
    for (float angle = 0; angle < 360; angle += kStep) {
        // The centre is given twice, which makes the quad a triangle. It fills 15 of each 30
        // degrees.
        backdrop.Add(Stamp::Solid, {center, rim(angle), rim(angle + kStep / 2), center}, color,
                     color.WithAlpha(0));
    }
}

/// Dark copies of the model, shifted a little each way. Scaling them about the eye puts them
/// behind it without changing how they look.
void AddInk(View& view, const Bounds& outline, float width) {
    constexpr int kCopies = 8;
    constexpr Color kInk{0.06f, 0.08f, 0.16f};
    Lens& lens = view.lens;
    // Puts the nearest point of the copies beyond the farthest of the model: depths 4 to 5 give
    // 1.275, so the copies begin at 5.1.
    const float behind = 1.02f * outline.max.z / outline.min.z;
    // Growing with spread and depth, the shift looks equally wide at any zoom.
    const float shift = width * 2 * lens.spread.y * outline.Center().z;
    const Affine pushedBack = Affine::Moving(lens.position) *
                              Affine::Scaling({behind, behind, behind}) *
                              Affine::Moving(-lens.position);
    lens.farClip *= behind;
    // A copy, because the loop appends to the list it would otherwise be reading.
    const std::vector<Instance> model = view.instances;
    for (float angle = 0; angle < 360; angle += 360.f / kCopies) {
        const Vector3 aside = lens.rotation * Vector3{SinDegrees(angle), CosDegrees(angle), 0};
        for (const Instance& part : model) {
            view.instances.push_back(
                {part.patch, pushedBack * Affine::Moving(aside * shift) * part.placed, kInk});
        }
    }
}

}  // namespace

REGISTER_ASSET(Portrait, "portraits")

void Portrait::Describe(Fields<Portrait>& fields) {
    fields.Add("model", &Portrait::model).Required();
    fields.Add("top", &Portrait::top);
    fields.Add("bottom", &Portrait::bottom);
    fields.Add("halo", &Portrait::halo);
    fields.Add("rays", &Portrait::rays);
    fields.Add("ink", &Portrait::ink);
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
    if (rays.a > 0) AddRays(view.backdrop, rays, aspect);
    if (halo.a > 0)
        view.backdrop.Add(Stamp::Glow, {0, 0.1f, 0}, {1.25f, 0, 0}, {0, 1.25f * aspect, 0}, halo);

    std::vector<GroupOffset> offsets = model->RestingOffsets();
    for (const auto& [group, offset] : pose) {
        // The offset replaces the resting one whole, visibility included. Names the model lacks
        // are ignored.
        if (const int index = model->FindGroup(group); index >= 0) offsets[index] = offset;
    }
    std::vector<Model::Placement> placements;
    model->Place({}, offsets, 0, placements);
    view.Add(*model, placements, {.team = team, .shadow = Shadow::Fine, .scenery = true});
    // Without instances there is no outline to aim at, and the lens stays as it was.
    if (view.instances.empty()) return;

    // The box around a model is loose, so the lens is then aimed and narrowed on its true outline.
    Lens& lens = view.lens;
    lens = Lens::Framing(view.Extent(), Rotation::Euler({angles.x, eyeYaw, 0}),
                         Lens::Spread(kFieldOfView, aspect));
    const Bounds outline = Outline(view);
    // `focus` is a share of the outline, so 0.5 and 0.5 aim at its middle. This point must be
    // taken back to the world before the lens changes, as it was measured through the old one.
    const Vector3 aim = outline.min + Scale(outline.Size(), {focus.x, focus.y, 0.5f});
    lens.rotation = Rotation::Facing(lens.ToWorld(aim) - lens.position);
    // An outline 0.5 across at zoom 1 narrows the spread to 0.53 of itself, leaving a small
    // margin. Zoom 2 halves that again.
    lens.spread = lens.spread * (std::max(outline.Size().x, outline.Size().y) * kMargin / zoom);
    if (ink > 0) AddInk(view, outline, ink);
}

}  // namespace zq::render
