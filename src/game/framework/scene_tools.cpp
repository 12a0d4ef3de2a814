/*
 * Small scene helpers that switch objects, models or colliders in bulk. Two of them act by
 * themselves as the scene starts, one in `OnCreate` and the other in `Start`. The other two do
 * nothing until their action is called, and then work on what they find beneath their own object.
 */
#include "game/framework/scene_tools.h"

#include "engine/physics/collider.h"
#include "engine/render/model_renderer.h"
#include "engine/scene/register.h"

namespace zq::framework {
namespace {

void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
    for (const Ref<SceneObject>& object : objects) {
        // An empty slot in a list is skipped.
        if (object) object->SetActive(active);
    }
}

}  // namespace

REGISTER_COMPONENT(ResetGameScene)
REGISTER_COMPONENT(GameObjectStateManager)
REGISTER_COMPONENT(BatchChangeMaterial)
REGISTER_COMPONENT(TurnOffAllColliderInChildGameObjects)

void ResetGameScene::Describe(Fields<ResetGameScene>& fields) {
    fields.Add("inactiveGameObjects", &ResetGameScene::inactiveGameObjects);
    fields.Add("activeGameObjects", &ResetGameScene::activeGameObjects);
}

void ResetGameScene::OnCreate() {
    // Hiding comes first, so an object in both lists ends up active.
    SetAllActive(inactiveGameObjects, false);
    SetAllActive(activeGameObjects, true);
}

void GameObjectStateManager::Describe(Fields<GameObjectStateManager>& fields) {
    fields.Add("enableGameObjects", &GameObjectStateManager::enableGameObjects);
    fields.Add("disableGameObjects", &GameObjectStateManager::disableGameObjects);
}

void GameObjectStateManager::Start() {
    // Here showing comes first, so an object in both lists ends up inactive.
    SetAllActive(enableGameObjects, true);
    SetAllActive(disableGameObjects, false);
}

void BatchChangeMaterial::Describe(Fields<BatchChangeMaterial>& fields) {
    fields.Add("material1", &BatchChangeMaterial::material1);
    fields.Add("material1_replace", &BatchChangeMaterial::material1_replace);
    fields.Add("material2", &BatchChangeMaterial::material2);
    fields.Add("material2_replace", &BatchChangeMaterial::material2_replace);
    fields.Action("ChangeMaterial", &BatchChangeMaterial::ChangeMaterial);
}

void BatchChangeMaterial::ChangeMaterial() {
    for (auto* renderer : Object().GetComponentsInChildren<render::ModelRenderer>()) {
        const render::Model* worn = renderer->GetModel();
        // A renderer without a model must be passed over first, because an unset `material1` or
        // `material2` is null as well and would match it.
        if (!worn || (worn != material1 && worn != material2)) continue;
        Log::Info("name:{}", worn->name);
        // Each renderer is changed once per call, so two models can be swapped by naming each as
        // the other's replacement.
        renderer->SetModel(worn == material1 ? material1_replace : material2_replace);
    }
}

void TurnOffAllColliderInChildGameObjects::Describe(
    Fields<TurnOffAllColliderInChildGameObjects>& fields) {
    fields.Action("TurnOff", &TurnOffAllColliderInChildGameObjects::TurnOff);
}

void TurnOffAllColliderInChildGameObjects::TurnOff() {
    for (auto* collider : Object().GetComponentsInChildren<physics::Collider>()) {
        // Only the colliders are disabled; their objects stay active, and nothing here enables the
        // colliders again.
        collider->SetEnabled(false);
    }
}

}  // namespace zq::framework
