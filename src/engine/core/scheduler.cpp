/*
 * Queues delayed calls and routines as shared records and runs each when its turn comes. A record
 * waits on the engine timeline, on the real one or in the list for the next frame, and all three
 * lead to Run, which drops a record whose owner is gone and files a routine again by the wait it
 * returns. The queues own the records, while a Task only watches one.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <memory_resource>

namespace zq {

struct ScheduledTask {
    Lifetime owner;
    Micros period = 0;
    std::function<void()> call;
    Routine routine;
};

namespace {

/// Every death and many a shot schedule a call, so the records' memory is pooled. A `Task` may
/// outlive its scheduler and still hold that memory, so the pool lasts as long as the process.
std::shared_ptr<ScheduledTask> Share(ScheduledTask task) {
    static auto* const memory = new std::pmr::synchronized_pool_resource;
    return std::allocate_shared<ScheduledTask>(std::pmr::polymorphic_allocator<>(memory),
                                               std::move(task));
}

}  // namespace

bool Task::IsPending() const {
    const auto held = task.lock();
    return held && held->owner.Alive();
}

void Task::Stop() {
    // The record stays queued until its turn, when Run finds no living owner and drops it.
    if (const auto held = task.lock()) held->owner = {};
}

void Scheduler::Timeline::Push(Micros delay, TaskPointer task) {
    heap.push_back({now + std::max<Micros>(delay, 0), pushed++, std::move(task)});
    std::ranges::push_heap(heap, std::greater<>());
}

Scheduler::TaskPointer Scheduler::Timeline::Pop() {
    std::ranges::pop_heap(heap, std::greater<>());
    TaskPointer task = std::move(heap.back().task);
    heap.pop_back();
    return task;
}

Task Scheduler::Call(Lifetime owner, Micros delay, Micros period, std::function<void()> call) {
    auto task = Share({owner, period, std::move(call), {}});
    const Task handle(task);
    engine.Push(delay, std::move(task));
    return handle;
}

Task Scheduler::Start(Lifetime owner, Routine routine) {
    auto task = Share({owner, 0, {}, std::move(routine)});
    const Task handle(task);
    Run(std::move(task));
    return handle;
}

void Scheduler::RunNext() {
    // Needs a queued task. Time moves first, so that new delays count from the due instant: a call
    // with period 100 that was due at 300 comes next at 400, however late it runs.
    engine.now = engine.NextDue();
    Run(engine.Pop());
}

void Scheduler::BeginFrame(Micros realTime) {
    real.now = realTime;
    // Routines that ResumeNextReady has not handed out by now are dropped, so drain it in every
    // frame.
    ready.clear();
    nextReady = 0;
    // A routine that waits for a frame while it is resumed lands in the emptied list, and so runs
    // in the next frame and not again in this one.
    std::swap(ready, awaitingFrame);
    while (real.NextDue() <= real.now) ready.push_back(real.Pop());
}

bool Scheduler::ResumeNextReady() {
    if (nextReady == ready.size()) return false;
    Run(std::move(ready[nextReady++]));
    return true;
}

void Scheduler::Run(TaskPointer task) {
    if (!task->owner.Alive()) return;
    if (!task->routine) {
        // Settled before the call, so that it holds even when the call throws.
        if (task->period > 0) {
            engine.Push(task->period, task);
        } else {
            // A single call thus no longer counts as pending while it runs.
            task->owner = {};
        }
        task->call();
        return;
    }

    const Wait* wait = task->routine.Resume();
    if (!wait) return;
    switch (wait->kind) {
        case Wait::Kind::EngineTime:
            return engine.Push(wait->span, std::move(task));
        case Wait::Kind::RealTime:
            return real.Push(wait->span, std::move(task));
        case Wait::Kind::Frame:
            return awaitingFrame.push_back(std::move(task));
    }
}

}  // namespace zq
