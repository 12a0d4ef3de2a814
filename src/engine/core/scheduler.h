#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace zq {

struct ScheduledTask;

/// Stands for a delayed call, a repeated call or a routine, so that it can be stopped.
class Task {
public:
    Task() = default;
    explicit Task(const std::shared_ptr<ScheduledTask>& task) : task(task) {}

    bool IsPending() const;
    /// Harmless when it has already ended. A routine that stops itself runs on to its next wait.
    void Stop();

private:
    std::weak_ptr<ScheduledTask> task;
};

/// Holds what is to happen later and gives it out in the order of its due instant, ties in the
/// order of scheduling. While a task runs, engine time is its own due instant, so a chain of waits
/// ends at the same instant whatever the frame rate.
class Scheduler {
public:
    static constexpr Micros kNever = std::numeric_limits<Micros>::max();

    Micros Now() const { return engine.now; }

    /// With a `period` above 0 the call repeats. The task ends with `owner`.
    Task Call(Lifetime owner, Micros delay, Micros period, std::function<void()> call);
    /// Runs the routine up to its first wait.
    Task Start(Lifetime owner, Routine routine);

    Micros NextDue() const { return engine.NextDue(); }
    /// Moves engine time to `instant`, which is at most `NextDue()`.
    void AdvanceTo(Micros instant) { engine.now = instant; }
    void RunNext();

    /// Starts a frame at this real time, making the routines that waited for it ready.
    void BeginFrame(Micros realTime);
    /// Resumes one ready routine; false when none is left.
    bool ResumeNextReady();

private:
    using TaskPointer = std::shared_ptr<ScheduledTask>;

    struct Timeline {
        struct Entry {
            Micros due;
            std::uint64_t order;
            TaskPointer task;

            bool operator>(const Entry& other) const {
                return due != other.due ? due > other.due : order > other.order;
            }
        };

        void Push(Micros delay, TaskPointer task);
        TaskPointer Pop();
        Micros NextDue() const { return heap.empty() ? kNever : heap.front().due; }

        Micros now = 0;
        std::uint64_t pushed = 0;
        std::vector<Entry> heap;
    };

    void Run(TaskPointer task);

    Timeline engine;
    Timeline real;
    std::vector<TaskPointer> awaitingFrame;
    std::vector<TaskPointer> ready;
    std::size_t nextReady = 0;
};

}  // namespace zq
