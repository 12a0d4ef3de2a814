#pragma once

#include <coroutine>
#include <utility>

#include "engine/core/platform.h"

namespace zq {

/// What a routine is waiting for.
struct Wait {
    enum class Kind { EngineTime, RealTime, Frame };

    Kind kind = Kind::Frame;
    Micros span = 0;
};

/// Engine time, which follows the time scale.
inline Wait Seconds(float seconds) { return {Wait::Kind::EngineTime, ToMicros(seconds)}; }
inline Wait RealSeconds(float seconds) { return {Wait::Kind::RealTime, ToMicros(seconds)}; }
/// Until the per-frame updates of the next frame have run. For presentation only.
inline Wait NextFrame() { return {}; }

/// A function that can `co_await` a wait. It does nothing until a component starts it. Take its
/// parameters by value, and never write one as a lambda with captures: they would not last.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always await_transform(Wait next) {
            wait = next;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { throw; }

        Wait wait;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine other) noexcept {
        std::swap(handle, other.handle);
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }

    explicit operator bool() const { return bool(handle); }
    /// Runs to the next wait and returns it, or to the end and returns none.
    const Wait* Resume() {
        handle.resume();
        return handle.done() ? nullptr : &handle.promise().wait;
    }

private:
    using Handle = std::coroutine_handle<promise_type>;
    explicit Routine(Handle handle) : handle(handle) {}

    Handle handle;
};

}  // namespace zq
