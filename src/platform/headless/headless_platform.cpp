/*
 * Puts together a phone from simulated devices and keeps its log. The order of the steps matters:
 * preferences need the files, audio needs the clock, and notifications need both. The server adds
 * its link before the sandbox services, which take its store secret.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/render/display.h"
#include "engine/system/preferences.h"
#include "platform/headless/simulated_server.h"
#include "platform/sandbox/kept_notifications.h"
#include "platform/sandbox/sandbox.h"

namespace zq::headless {
namespace {

constexpr std::size_t kLinesKept = 2000;
constexpr int kWarningsKept = 10;

}  // namespace

void RecordedLog::Write(LogLevel level, std::string_view line) {
    // Trims only at 4000 lines, down to the newest 2000, so that the lines are moved once in 2000
    // writes and not at each one.
    if (lines.size() >= 2 * kLinesKept) lines.erase(lines.begin(), lines.end() - kLinesKept);
    lines.emplace_back(line);
    if (level == LogLevel::Error) errors.emplace_back(line);
    // The count goes on after the tenth warning; only the texts stop.
    if (level == LogLevel::Warning && ++warnings <= kWarningsKept) firstWarnings.emplace_back(line);
    if (echo) Log::ToStandardError(level, line);
}

bool RecordedLog::Contains(std::string_view text) const {
    return std::ranges::any_of(lines,
                               [&](const auto& line) { return line.find(text) != line.npos; });
}

Platform MakeHeadlessPlatform(const HeadlessOptions& options) {
    Platform platform;
    platform.Add<LogSink, RecordedLog>();
    platform.Add<Clock, SimulatedClock>(options.time, options.wallClockOffset);
    platform.Add<Random>(options.seed);
    platform.Add<AppPlatform, SimulatedAppPlatform>(options.language);
    platform.Add<Preferences>(platform.Add<ProfileFiles, MemoryFiles>(
        options.files ? options.files : std::make_shared<StoredFiles>()));
    platform.Add<audio::AudioOutput, SilentAudio>(platform.Get<Clock>());
    platform.Add<render::Display>();
    // A server made here runs on the phone's own time. The seed is also the phone's number there,
    // from which its device secret is made.
    const auto server =
        options.server ? options.server : SimulatedServer::Make(options.seed, options.time);
    server->AddServices(platform, options.seed);
    platform.Add<outside::Notifications, sandbox::KeptNotifications>(platform.Get<ProfileFiles>(),
                                                                     platform.Get<Clock>());
    sandbox::AddSandboxServices(platform, server->StoreSecret());
    return platform;
}

}  // namespace zq::headless
