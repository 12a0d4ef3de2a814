#pragma once

#include <functional>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"
#include "engine/scene/scene_object.h"

namespace zq {

class Content;
struct ActionInfo;
struct ComponentType;
template <class T>
class Fields;

/// One behaviour of a scene object. Content sets its declared fields, and then it hears of its
/// life through the hooks below. Its subscriptions, delayed calls and routines end with it.
class Component : public Tracked {
public:
    virtual ~Component() = default;

    /// The template is in the scene and its links are set, but none of its components has been
    /// created. Called on inactive objects too. This is the place for `Provide`.
    virtual void OnRegister() {}
    /// Once, as soon as the object is active.
    virtual void OnCreate() {}
    /// Each time it becomes active and enabled.
    virtual void OnEnable() {}
    /// Once, after the callback that first enabled it has returned; in creation order.
    virtual void Start() {}
    /// Every 0.04 s of engine time once started, in creation order.
    virtual void FixedUpdate() {}
    /// Every frame once started; for presentation only.
    virtual void Update(float /*seconds*/) {}
    virtual void OnDisable() {}
    /// Only when it was created.
    virtual void OnDestroy() {}
    /// Says what the loader cannot see is wrong with a template. The content test calls it on a
    /// copy that is linked but never created.
    virtual void Validate(std::vector<std::string>& /*problems*/) const {}

    SceneObject& Object() const { return *owner; }
    const std::string& Name() const { return owner->Name(); }
    Vector3 Position() const { return owner->Position(); }
    const ComponentType& GetType() const { return *componentType; }
    template <class T>
    T* GetComponent() const {
        return owner->GetComponent<T>();
    }

    bool Enabled() const { return isEnabled; }
    void SetEnabled(bool enable);
    bool IsActiveAndEnabled() const { return isLive; }
    bool HasStarted() const { return hasStarted; }

    /// Calls after `seconds` of engine time, also when the object is inactive by then.
    Task Invoke(float seconds, std::function<void()> call) {
        return InvokeRepeating(seconds, 0, std::move(call));
    }
    Task InvokeRepeating(float firstSeconds, float periodSeconds, std::function<void()> call);
    template <class Self>
    Task Invoke(float seconds, void (Self::*method)()) {
        return InvokeRepeating(seconds, 0, method);
    }
    template <class Self>
    Task InvokeRepeating(float firstSeconds, float periodSeconds, void (Self::*method)()) {
        return InvokeRepeating(firstSeconds, periodSeconds,
                               [self = static_cast<Self*>(this), method] { (self->*method)(); });
    }
    void CancelInvokes();

    /// Runs the routine up to its first wait. It ends when the object becomes inactive, and on an
    /// inactive object it never begins.
    Task StartRoutine(Routine routine);
    void StopRoutines();

private:
    friend class SceneObject;
    friend class World;

    void Refresh();

    SceneObject* owner = nullptr;
    const ComponentType* componentType = nullptr;
    std::uint64_t creationOrder = 0;
    bool isEnabled = true;
    bool wasCreated = false;
    bool isLive = false;
    bool hasStarted = false;
    /// Shared by the delayed calls and by the routines that have not been stopped; each ends with
    /// the component too.
    Lifetime delayedCalls, routines;
};

/// A call that content has wired to a component: `onClick: Settings.Close`.
class Action {
public:
    Action() = default;
    Action(Component& target, const ActionInfo& info, std::string argument)
        : target(target), info(&info), argument(std::move(argument)) {}
    /// The operation `name` of the first of the object's components that declares it, or none.
    static Action Find(const SceneObject& object, std::string_view name, std::string argument = {});

    explicit operator bool() const { return bool(target); }
    /// Nothing happens when none is wired or its target is gone.
    void operator()() const;

private:
    Ref<Component> target;
    const ActionInfo* info = nullptr;
    std::string argument;
};

struct InstanceEntry {
    void* instance = nullptr;
    Lifetime life;
};
/// The running App's table of single instances, by type slot.
InstanceEntry& InstanceSlot(std::size_t slot);

/// The object that stands for `T` in the running App, or none.
template <class T>
T* FindInstance() {
    const InstanceEntry& entry = InstanceSlot(TypeSlot<T>());
    return entry.life.Alive() ? static_cast<T*>(entry.instance) : nullptr;
}

/// Lets `provider` stand for `T`, usually an interface of a lower floor, for as long as it lives.
/// The first one wins; false for a later one.
template <class T, class Provider>
bool Provide(Provider& provider) {
    InstanceEntry& entry = InstanceSlot(TypeSlot<T>());
    if (entry.life.Alive()) return false;
    entry = {static_cast<T*>(&provider), provider.Life()};
    return true;
}

/// For a component that a scene has one of: `class Timer : public Component, public Single<Timer>`.
/// It is the instance, active or not, before any component of its scene is created.
template <class T>
class Single {
public:
    static T* instance() { return FindInstance<T>(); }
};

/// A single instance that outlives scene loads. The object of a second copy is dropped uncreated.
template <class T>
class Persistent : public Single<T> {};

/// The running App's engine time.
class Time {
public:
    static constexpr Micros kFixedStep = 40'000;
    static constexpr float kFixedSeconds = 0.04f;

    static Micros Now();
    /// Engine seconds of the running frame.
    static float FrameSeconds();
    static float Scale();
    static void SetScale(float scale);
};

const Content& GetContent();

/// Starts the new objects and then removes the destroyed ones. The engine does this after every
/// callback; the game needs it only between the simulation steps of one fixed step.
void Settle();

}  // namespace zq
