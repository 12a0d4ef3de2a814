#pragma once

#include <unordered_map>

#include "engine/core/lifetime_table.h"
#include "engine/scene/register.h"

namespace zq {

/// Owns the objects of one App and leads them through their lives. This is the engine's side of
/// `SceneObject` and `Component`; the game does not use it.
class World {
public:
    struct StepState {
        std::int64_t number = 0;  ///< Of the latest fixed step.
        bool running = false;
        float fraction = 0;  ///< How far the frame lies toward the next step.
    };

    static World& Current();
    /// Calls a hook; an exception ends only that call and is logged.
    static void Guard(Component& component, void (Component::*hook)());

    World();
    ~World();

    SceneObject& Root() { return *root; }

    /// Makes a linked copy that waits outside the scene, inert.
    SceneObject& Build(const Template& source);
    SceneObject& BuildEmpty(std::string name);
    /// Brings a built object into the scene and creates its components.
    SceneObject& Admit(SceneObject& object, SceneObject* parent);
    /// Removes all that is not kept, and brings in the children of the built `scene`.
    void ReplaceScene(SceneObject& scene);
    void RemoveEverything();

    Component& AddComponent(SceneObject& object, const std::type_info& type);
    void Keep(SceneObject& object);
    void Doom(SceneObject& object);
    void QueueStart(Component& component) { starting.push_back(component); }
    void Settle();

    void FixedUpdate();
    void Update(float seconds);

    const SceneObject& Inspect(const Template& source);
    void Tune(const Template& source, std::function<void(SceneObject&)> change);

    LifetimeTable lifetimes;
    Scheduler scheduler;
    StepState step;
    std::vector<InstanceEntry> instances;

private:
    SceneObject& MakeObject(std::string name, SceneObject& parent);
    Component& MakeComponent(SceneObject& object, const ComponentType& type);
    void Register(SceneObject& object, std::vector<SceneObject*>& persistent);
    bool Register(Component& component);
    void Remove(SceneObject& object);
    void EndLives(SceneObject& object);
    template <class Call>
    void CallStarted(std::vector<Ref<Component>>& components, Call call);

    std::unique_ptr<SceneObject> root;
    std::unique_ptr<SceneObject> backstage;  ///< Parent of what is built but not in the scene.
    int nextId = 1;
    std::uint64_t componentsMade = 0;
    std::vector<Ref<Component>> starting;
    std::vector<Ref<SceneObject>> doomed;
    std::vector<Ref<Component>> updating;
    std::vector<Ref<Component>> fixedUpdating;
    bool settling = false;
    std::unordered_map<const Template*, SceneObject*> inspected;
    std::unordered_map<const Template*, std::vector<std::function<void(SceneObject&)>>> tunings;
};

}  // namespace zq
