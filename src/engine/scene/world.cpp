/*
 * Takes objects from being built to being removed. `Build` and `BuildEmpty` make them under the
 * hidden `backstage`; `Admit` moves them into the scene, registers their components and then lets
 * them become active. Starts and removals are only queued, and `Settle` works the queues off.
 * `CallStarted` runs it after each update call, so that what one component asks for takes effect
 * before the next one is called.
 */
#include "engine/scene/world.h"

#include <algorithm>
#include <stdexcept>

namespace zq {
namespace {

template <class Call>
void GuardCall(Component& component, Call call) {
    try {
        call(component);
    } catch (const std::exception& error) {
        Log::Error("{} of {}: {}", component.GetType().name, component.Name(), error.what());
    }
}

}  // namespace

void World::Guard(Component& component, void (Component::*hook)()) {
    GuardCall(component, std::mem_fn(hook));
}

// `backstage` stays inactive, which keeps what is under it inert. `root` has no parent to take its
// activity from, so it is set here.
World::World() : root(new SceneObject(*this, "")), backstage(new SceneObject(*this, "")) {
    root->activeInHierarchy = true;
}

World::~World() = default;

SceneObject& World::MakeObject(std::string name, SceneObject& parent) {
    SceneObject& object = *parent.children.emplace_back(new SceneObject(*this, std::move(name)));
    object.life = lifetimes.Begin();
    object.id = nextId++;
    object.parent = &parent;
    object.SkipInterpolation();
    return object;
}

Component& World::MakeComponent(SceneObject& object, const ComponentType& type) {
    Component& component = *object.components.emplace_back(type.make());
    component.life = lifetimes.Begin();
    component.owner = &object;
    component.componentType = &type;
    return component;
}

SceneObject& World::BuildEmpty(std::string name) { return MakeObject(std::move(name), *backstage); }

SceneObject& World::Build(const Template& source) {
    std::vector<SceneObject*> objects;
    objects.reserve(source.objects.size());
    for (const Template::Node& node : source.objects) {
        SceneObject& object =
            MakeObject(node.name, node.parent < 0 ? *backstage : *objects[node.parent]);
        object.tag = node.tag;
        object.activeSelf = node.active;
        object.local = node.pose;
        for (const Template::Part& part : node.components) {
            MakeComponent(object, *part.type).isEnabled = part.enabled;
        }
        objects.push_back(&object);
    }

    // Fields are set only when all objects and components exist, since a link may point to an
    // object later in the list. Setters find their targets by index, so `objects` keeps the
    // template's order.
    const Links links{objects};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto& parts = source.objects[i].components;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            parts[k].setFields(parts[k].type->toRecord(objects[i]->components[k].get()), &links);
        }
    }

    SceneObject& top = *objects.front();
    top.name += kCopyMark;
    if (const auto tuned = tunings.find(&source); tuned != tunings.end()) {
        for (const auto& change : tuned->second) change(top);
    }
    return top;
}

// The whole tree is registered before its activity is refreshed, so that instances are claimed
// before its components are created. Persistent objects move to the top only afterwards, because
// `Keep` changes the child lists that `Register` walks.
SceneObject& World::Admit(SceneObject& object, SceneObject* parent) {
    object.MoveUnder(parent ? *parent : *root);
    std::vector<SceneObject*> persistent;
    Register(object, persistent);
    object.RefreshActivity();
    for (SceneObject* kept : persistent) Keep(*kept);
    return object;
}

void World::ReplaceScene(SceneObject& scene) {
    for (const auto& object : root->children) {
        if (!object->keptAcrossScenes) Doom(*object);
    }
    // Lets the old scene go before the new one registers. `Settle` returns at once inside another
    // `Settle`, so this order holds only when the scene is replaced from outside one.
    Settle();

    // The scene comes in as one object, so that all of it is registered before any is created.
    Admit(scene, nullptr);
    while (!scene.children.empty()) scene.children.front()->MoveUnder(*root);
    Doom(scene);
    Settle();
}

void World::RemoveEverything() {
    while (!root->children.empty()) Remove(*root->children.back());
    while (!backstage->children.empty()) Remove(*backstage->children.back());
    // These pointers led to copies under `backstage`, which are gone now.
    inspected.clear();
}

void World::Register(SceneObject& object, std::vector<SceneObject*>& persistent) {
    // By index, because `OnRegister` may add components and make the vector grow.
    for (std::size_t i = 0; i < object.components.size(); ++i) {
        Component& component = *object.components[i];
        const bool isInstance = Register(component);
        if (!component.componentType->isPersistent) continue;
        // The claim failed, so the object is switched off and doomed, and its remaining components
        // and its children are left unregistered.
        if (!isInstance) {
            object.activeSelf = false;
            return Doom(object);
        }
        persistent.push_back(&object);
    }
    for (std::size_t i = 0; i < object.children.size(); ++i)
        Register(*object.children[i], persistent);
}

bool World::Register(Component& component) {
    const ComponentType& type = *component.componentType;
    bool isInstance = false;
    for (const ComponentType* each = &type; each; each = each->base) {
        if (each->claimInstance && each->claimInstance(component)) isInstance = true;
    }
    if (type.isPersistent && !isInstance) return false;

    // Numbers follow the order of registration, which is tree order within one `Admit`, and
    // `Settle` sorts the waiting starts by them.
    component.creationOrder = componentsMade++;
    if (type.hasUpdate) updating.push_back(component);
    if (type.hasFixedUpdate) fixedUpdating.push_back(component);
    Guard(component, &Component::OnRegister);
    return isInstance;
}

Component& World::AddComponent(SceneObject& object, const std::type_info& type) {
    const ComponentType* registered = ComponentType::Find(type);
    if (!registered) throw std::logic_error(fmt::format("{} is not registered", type.name()));
    Component& component = MakeComponent(object, *registered);
    object.NoteTreeChange();
    Register(component);
    component.Refresh();
    return component;
}

void World::Keep(SceneObject& object) {
    object.keptAcrossScenes = true;
    if (object.Parent()) object.SetParent(nullptr);
}

void World::Doom(SceneObject& object) {
    if (object.doomed) return;
    object.doomed = true;
    doomed.push_back(object);
}

void World::Settle() {
    if (settling) return;
    settling = true;
    // Repeats because a `Start` or `OnDestroy` may queue more. Nested calls have returned above,
    // and this loop does their work.
    while (!starting.empty() || !doomed.empty()) {
        std::erase_if(starting, [](const auto& component) { return !component; });
        std::ranges::sort(starting, {},
                          [](const auto& component) { return component->creationOrder; });
        for (std::size_t i = 0; i < starting.size(); ++i) {
            Component& component = *starting[i];
            if (!component.isLive || component.hasStarted) continue;
            // Set before the call, so that a `Start` that throws is not tried again.
            component.hasStarted = true;
            Guard(component, &Component::Start);
        }
        starting.clear();

        for (std::size_t i = 0; i < doomed.size(); ++i) {
            // The handle is empty if the object already went together with a doomed ancestor.
            if (SceneObject* object = doomed[i].Get()) Remove(*object);
        }
        doomed.clear();
    }
    settling = false;
}

// Created components get their `OnDestroy` while the whole tree still exists, and only then do the
// lives end. `Detach` hands over the ownership, and as nothing takes it, the tree is deleted here;
// `object` must not be used afterwards.
void World::Remove(SceneObject& object) {
    object.SetActive(false);
    for (Component* component : object.GetComponentsInChildren<Component>(true)) {
        if (component->wasCreated) Guard(*component, &Component::OnDestroy);
    }
    EndLives(object);
    object.Detach();
}

void World::EndLives(SceneObject& object) {
    for (const auto& child : object.children) EndLives(*child);
    for (const auto& component : object.components) {
        for (const Lifetime life : {component->life, component->delayedCalls, component->routines})
            lifetimes.End(life);
    }
    lifetimes.End(object.life);
}

// What is made during a pass is first called in the next one.
template <class Call>
void World::CallStarted(std::vector<Ref<Component>>& components, Call call) {
    std::erase_if(components, [](const auto& component) { return !component; });
    for (std::size_t i = 0, count = components.size(); i < count; ++i) {
        Component* component = components[i].Get();
        // An earlier call in this pass may have removed this component or ended its being live.
        if (!component || !component->isLive || !component->hasStarted) continue;
        GuardCall(*component, call);
        Settle();
    }
}

void World::FixedUpdate() { CallStarted(fixedUpdating, std::mem_fn(&Component::FixedUpdate)); }

void World::Update(float seconds) {
    CallStarted(updating, [seconds](Component& component) { component.Update(seconds); });
}

const SceneObject& World::Inspect(const Template& source) {
    SceneObject*& copy = inspected[&source];
    if (!copy) {
        copy = &Build(source);
        // Takes off the mark that `Build` added.
        copy->name = source.name;
    }
    return *copy;
}

void World::Tune(const Template& source, std::function<void(SceneObject&)> change) {
    // A copy already inspected is changed now, while one inspected later gets the change from
    // `Build`, so neither gets it twice. Objects already in the scene keep their values.
    if (const auto copy = inspected.find(&source); copy != inspected.end()) change(*copy->second);
    tunings[&source].push_back(std::move(change));
}

}  // namespace zq
