#include "engine/scene/component.h"

#include "engine/scene/app.h"
#include "engine/scene/world.h"

namespace zq {
namespace {

/// The life that a component's next tasks of one kind share. Ending it stops them all at once, so
/// that a component keeps no list of its tasks, which every new unit would have to allocate.
Lifetime Share(Lifetime& tasks, LifetimeTable& lifetimes) {
    if (!tasks.Alive()) tasks = lifetimes.Begin();
    return tasks;
}

}  // namespace

void Component::SetEnabled(bool enable) {
    if (isEnabled == enable) return;
    isEnabled = enable;
    owner->NoteTreeChange();
    Refresh();
}

Task Component::InvokeRepeating(float firstSeconds, float periodSeconds,
                                std::function<void()> call) {
    return owner->world.scheduler.Call(Share(delayedCalls, owner->world.lifetimes),
                                       ToMicros(firstSeconds), ToMicros(periodSeconds),
                                       std::move(call));
}

void Component::CancelInvokes() { owner->world.lifetimes.End(delayedCalls); }

Task Component::StartRoutine(Routine routine) {
    if (!owner->ActiveInHierarchy()) return {};
    Task task =
        owner->world.scheduler.Start(Share(routines, owner->world.lifetimes), std::move(routine));
    // The routine may have hidden its own object before its first wait.
    if (!owner->ActiveInHierarchy()) task.Stop();
    return task;
}

void Component::StopRoutines() { owner->world.lifetimes.End(routines); }

// A hook may show, hide or disable anything, so the state is read afresh after each one.
void Component::Refresh() {
    if (!owner->ActiveInHierarchy()) {
        StopRoutines();
    } else if (!wasCreated) {
        wasCreated = true;
        World::Guard(*this, &Component::OnCreate);
    }

    const bool live = isEnabled && owner->ActiveInHierarchy();
    if (isLive == live) return;
    isLive = live;
    if (live && !hasStarted) owner->world.QueueStart(*this);
    World::Guard(*this, live ? &Component::OnEnable : &Component::OnDisable);
}

Action Action::Find(const SceneObject& object, std::string_view name, std::string argument) {
    for (const auto& component : object.Components()) {
        if (const ActionInfo* info = component->GetType().record.FindAction(name)) {
            return {*component, *info, std::move(argument)};
        }
    }
    return {};
}

void Action::operator()() const {
    if (target) info->call(target->GetType().toRecord(target.Get()), argument);
}

InstanceEntry& InstanceSlot(std::size_t slot) {
    std::vector<InstanceEntry>& instances = World::Current().instances;
    if (slot >= instances.size()) instances.resize(slot + 1);
    return instances[slot];
}

Micros Time::Now() { return World::Current().scheduler.Now(); }
float Time::FrameSeconds() { return App::Current().FrameSeconds(); }
float Time::Scale() { return App::Current().timeScale; }
void Time::SetScale(float scale) { App::Current().timeScale = scale; }

const Content& GetContent() { return App::Current().GetContent(); }

void Settle() { World::Current().Settle(); }

}  // namespace zq
