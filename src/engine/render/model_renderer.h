#pragma once

#include "engine/render/drawable.h"
#include "engine/render/model.h"

namespace zq::render {

/// Shows a model where its object is. A group of the model that is named like an object below this
/// one also turns as that object does and hides with it, which is how rules aim a turret's head.
class ModelRenderer final : public Drawable {
public:
    static void Describe(Fields<ModelRenderer>& fields);

    const Model* GetModel() const { return model; }
    /// All groups return to rest.
    void SetModel(const Model* newModel);

    /// A group's offset from rest, for animation; none when the model has no such group. The
    /// pointer holds until the model is changed.
    GroupOffset* Group(std::string_view name);

    void Draw(View& view) override;

    Color team = kOwnTeam;
    Color tint;       ///< Multiplies every colour; its alpha fades the model.
    float flash = 0;  ///< Lights it up, from 0 to 1.
    /// For what stands still: it receives shadows, and its own is finer and kept between frames.
    bool scenery = false;
    bool castsShadow = true;

private:
    void PlaceGroups();
    void FindSteeringObjects();

    const Model* model = nullptr;
    std::vector<GroupOffset> offsets;
    std::vector<GroupOffset> steered;
    std::vector<Model::Placement> placements;
    std::vector<std::pair<int, Ref<SceneObject>>> steering;  ///< By the index of a group.
    std::uint32_t steeringVersion = ~0u;
};

/// Colours all models at and below the object, hidden ones included.
void SetTeam(SceneObject& object, Color team);

}  // namespace zq::render
