#pragma once

#include <optional>

#include "engine/animation/controller.h"
#include "engine/scene/scene_object.h"

namespace zq::render {
class ModelRenderer;
}

namespace zq::animation {

/// The object that a controller names: `from` itself for no name, else one below it, by name or by
/// a path of names.
SceneObject* FindTarget(SceneObject& from, std::string_view name);

/// The model groups, objects and fields that one animator moves, and how far from rest each is.
/// It is made when the first pose is drawn, so a phone that draws nothing has none.
class Puppet {
public:
    Puppet(const Controller& controller, SceneObject& object);

    /// A pose is the sum of its clips, each by its weight.
    void BeginPose();
    void Add(const Controller::Clip& clip, Micros time, float weight);
    void EndPose();
    void Rest();

    void Validate(std::vector<std::string>& problems) const;

private:
    struct Offset {
        Vector3 position;
        Vector3 angles;
        Vector3 scale{1, 1, 1};
        std::optional<bool> visible;
    };
    struct Target {
        Ref<SceneObject> object;
        bool isGroup = false;
        Offset offset;
        /// An object's own pose, and the one that it was last given here.
        Pose rest;
        Pose shown;
    };
    struct Value {
        float rest = 0;
        float now = 0;
        float* field = nullptr;
    };

    void Apply(const Controller::Channel& channel, const Value& value);
    static void MoveObject(Target& target);
    void MoveGroup(const std::string& name, const Offset& offset);

    const Controller& controller;
    Ref<render::ModelRenderer> renderer;
    std::vector<Target> targets;  ///< As in the controller.
    std::vector<Value> values;    ///< One for each of its channels.
};

}  // namespace zq::animation
