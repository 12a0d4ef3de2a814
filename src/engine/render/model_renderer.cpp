/*
 * Places a model's groups each time it is drawn and hands them to the view. Offsets set through
 * Group last from frame to frame, while the turns of steering objects are laid over a copy. Both
 * are filled when first needed and dropped by SetModel, since they are indexed by the groups of
 * one model.
 */
#include "engine/render/model_renderer.h"

#include "engine/render/view.h"
#include "engine/scene/register.h"

namespace zq::render {

REGISTER_COMPONENT(ModelRenderer)

void ModelRenderer::Describe(Fields<ModelRenderer>& fields) {
    fields.Add("model", &ModelRenderer::model).Shorthand();
    fields.Add("team", &ModelRenderer::team);
    fields.Add("tint", &ModelRenderer::tint);
    fields.Add("flash", &ModelRenderer::flash);
    fields.Add("scenery", &ModelRenderer::scenery);
    fields.Add("castsShadow", &ModelRenderer::castsShadow);
}

void ModelRenderer::SetModel(const Model* newModel) {
    model = newModel;
    offsets.clear();
    // Matches no ordinary tree version, so the next draw looks up the steering objects for the new
    // groups.
    steeringVersion = ~0u;
}

GroupOffset* ModelRenderer::Group(std::string_view name) {
    const int index = model ? model->FindGroup(name) : -1;
    if (index < 0) return nullptr;
    if (offsets.empty()) offsets = model->RestingOffsets();
    return &offsets[index];
}

void ModelRenderer::FindSteeringObjects() {
    steeringVersion = Object().TreeVersion();
    steering.clear();
    // Group 0 is the root, which already follows this object's own pose.
    for (int i = 1; i < int(model->groups.size()) && Object().ChildCount() > 0; ++i) {
        if (SceneObject* object = Object().FindDescendant(model->groups[i].name))
            steering.emplace_back(i, object);
    }
}

void ModelRenderer::PlaceGroups() {
    if (offsets.empty()) offsets = model->RestingOffsets();
    if (steeringVersion != Object().TreeVersion()) FindSteeringObjects();
    // A fresh copy each time, because turning `offsets` itself would add the object's rotation
    // again on every draw.
    if (!steering.empty()) steered = offsets;
    for (const auto& [index, object] : steering) {
        steered[index].rotation = object->DrawnLocalPose().rotation * steered[index].rotation;
        steered[index].visible &= object->ActiveInHierarchy();
    }
    model->Place(Affine::From(DrawnPose()), steering.empty() ? offsets : steered, AmbientSeconds(),
                 placements);
}

void ModelRenderer::Draw(View& view) {
    if (!model || tint.a <= 0) return;
    PlaceGroups();
    if (model->light) view.light = *model->light;
    Instance look{.tint = tint, .team = team, .flash = flash, .scenery = scenery};
    // A model that has faded to half or less casts no shadow.
    if (castsShadow && tint.a > 0.5f) look.shadow = scenery ? Shadow::Fine : Shadow::OnGround;
    view.Add(*model, placements, look);
}

void SetTeam(SceneObject& object, Color team) {
    for (ModelRenderer* renderer : object.GetComponentsInChildren<ModelRenderer>(true))
        renderer->team = team;
}

}  // namespace zq::render
