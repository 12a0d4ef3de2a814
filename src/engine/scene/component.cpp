#include "engine/scene/component.h"

#include "engine/scene/app.h"
#include "engine/scene/world.h"

namespace zq {
namespace {

Task Remember(std::vector<Task>& tasks, Task task) {
    std::erase_if(tasks, [](const Task& earlier) { return !earlier.IsPending(); });
    return tasks.emplace_back(std::move(task));
}

void StopAll(std::vector<Task>& tasks) {
    for (Task& task : tasks) task.Stop();
    tasks.clear();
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
    return Remember(delayedCalls,
                    owner->world.scheduler.Call(life, ToMicros(firstSeconds),
                                                ToMicros(periodSeconds), std::move(call)));
}

void Component::CancelInvokes() { StopAll(delayedCalls); }

Task Component::StartRoutine(Routine routine) {
    if (!owner->ActiveInHierarchy()) return {};
    Task task = Remember(runningRoutines, owner->world.scheduler.Start(life, std::move(routine)));
    // The routine may have hidden its own object before its first wait.
    if (!owner->ActiveInHierarchy()) task.Stop();
    return task;
}

void Component::StopRoutines() { StopAll(runningRoutines); }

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
