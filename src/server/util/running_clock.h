#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace zq::server {

/// The time that a process has run, read now and then: a gap between two readings longer than
/// `longestStep` is the process standing still (stopped, or starved of the processor), and counts
/// only as `longestStep`. So what measures a peer's silence by it blames no peer for the time that
/// the process itself stood still.
class RunningClock {
public:
    using Clock = std::chrono::steady_clock;

    explicit RunningClock(Clock::duration longestStep, Clock::time_point start = Clock::now())
        : longestStep(longestStep), last(start) {}

    /// Milliseconds since the start.
    int64_t Read(Clock::time_point now = Clock::now()) {
        if (now > last) ran += std::min(now - last, longestStep);
        last = std::max(last, now);
        return std::chrono::duration_cast<std::chrono::milliseconds>(ran).count();
    }

private:
    Clock::duration longestStep;
    Clock::time_point last;
    Clock::duration ran{};
};

}  // namespace zq::server
