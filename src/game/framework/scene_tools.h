#pragma once

#include "engine/scene/component.h"

namespace zq::render {
struct Model;
}

/// Small tools that a scene applies to its own objects.
namespace zq::framework {

/// When it is created, hides one list of objects and then shows another.
class ResetGameScene final : public Component {
public:
    static void Describe(Fields<ResetGameScene>& fields);

private:
    void OnCreate() override;

    std::vector<Ref<SceneObject>> inactiveGameObjects, activeGameObjects;
};

/// When it starts, shows one list of objects and then hides another.
class GameObjectStateManager final : public Component {
public:
    static void Describe(Fields<GameObjectStateManager>& fields);

private:
    void Start() override;

    std::vector<Ref<SceneObject>> enableGameObjects, disableGameObjects;
};

/// Gives everything below it another look. A model carries its own colours, so a change of material
/// is a change to a variant of the model.
class BatchChangeMaterial final : public Component {
public:
    static void Describe(Fields<BatchChangeMaterial>& fields);

    void ChangeMaterial();

private:
    const render::Model* material1 = nullptr;
    const render::Model* material1_replace = nullptr;
    const render::Model* material2 = nullptr;
    const render::Model* material2_replace = nullptr;
};

/// Makes its object, and the active ones below it, mere scenery.
class TurnOffAllColliderInChildGameObjects final : public Component {
public:
    static void Describe(Fields<TurnOffAllColliderInChildGameObjects>& fields);

    void TurnOff();
};

}  // namespace zq::framework
