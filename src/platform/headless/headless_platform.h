#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "platform/headless/headless_devices.h"

namespace zq::headless {

class SimulatedServer;

/// Time that passes only when it is told to. Phones that share one live in the same world.
struct SimulatedTime {
    static constexpr Micros kUnixAtStart = 1'800'000'000 * kMicrosPerSecond;

    Micros UnixAt(Micros instant) const { return kUnixAtStart + slept + instant; }

    Micros now = 0;
    /// Time that only the wall clocks have seen pass, as when a machine sleeps.
    Micros slept = 0;
};

/// A phone's clocks on the simulated time. Its wall clock may be wrong, and may be set.
class SimulatedClock final : public Clock {
public:
    SimulatedClock(std::shared_ptr<const SimulatedTime> time, Micros offset)
        : time(std::move(time)), offset(offset) {}

    Micros Monotonic() const override { return time->now; }
    Micros Unix() const override { return time->UnixAt(time->now) + offset; }

    /// As a player sets the phone's clock, which the monotonic one does not follow.
    void SetWallClockAhead(Micros ahead) { offset = ahead; }

private:
    std::shared_ptr<const SimulatedTime> time;
    Micros offset;
};

/// Keeps a phone's log for whoever wants to look into it.
class RecordedLog final : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;

    /// Whether a recent line of any level holds `text`.
    bool Contains(std::string_view text) const;

    std::vector<std::string> lines;  ///< The oldest are dropped, so that a long run stays small.
    std::vector<std::string> errors;
    int warnings = 0;
    std::vector<std::string> firstWarnings;  ///< Only the first few, as a fuzzed phone has many.
    bool echo = false;                       ///< Also write to standard error.
};

struct HeadlessOptions {
    std::shared_ptr<SimulatedTime> time = std::make_shared<SimulatedTime>();
    /// How far this phone's wall clock is ahead of the true time.
    Micros wallClockOffset = 0;
    std::uint64_t seed = 1;
    SystemLanguage language = SystemLanguage::English;
    /// The profile of an earlier run. Without one the phone is new.
    std::shared_ptr<StoredFiles> files;
    /// Where the phone logs in and meets others; see `SimulatedServer::Phone`. Without one it gets
    /// a server to itself.
    std::shared_ptr<SimulatedServer> server;
};

/// A phone without pixels or sound, on a simulated clock: all that it does follows from the
/// options.
Platform MakeHeadlessPlatform(const HeadlessOptions& options = {});

}  // namespace zq::headless
