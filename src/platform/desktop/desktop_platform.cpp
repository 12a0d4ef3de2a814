#include "platform/desktop/desktop_platform.h"

#include <chrono>
#include <random>

#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "platform/desktop/desktop_app_platform.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/gl_display.h"
#include "platform/desktop/mixer_audio.h"
#include "platform/desktop/profile_folder.h"
#include "platform/desktop/ui_fonts.h"
#include "platform/sandbox/sandbox.h"
#include "server/backend/receipts.h"
#include "server/util/secrets.h"

namespace zq::desktop {
namespace {

class MachineClock final : public Clock {
public:
    Micros Monotonic() const override { return Read<std::chrono::steady_clock>(); }
    Micros Unix() const override { return Read<std::chrono::system_clock>(); }

private:
    template <class Source>
    static Micros Read() {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   Source::now().time_since_epoch())
            .count();
    }
};

std::uint64_t FreshSeed() {
    std::random_device source;
    return std::uint64_t(source()) << 32 | source();
}

}  // namespace

Platform MakeDesktopPlatform(const DesktopOptions& options) {
    Platform platform;
    platform.Add<Clock, MachineClock>();
    platform.Add<Random>(FreshSeed());
    // The profile comes first: a second game on it is turned away before a window opens.
    auto& profile = platform.Add<ProfileFiles, ProfileFolder>(
        options.profile.empty() ? ProfileFolder::DefaultPath() : options.profile);
    platform.Add<Preferences>(profile);
    const AppPlatform& system = platform.Add<AppPlatform, DesktopAppPlatform>(profile);
    platform.Add<ui::TextMetrics, Fonts>();
    platform.Add<render::Display, GlDisplay>(Window::Options{"Zentor Quell", options.window});
    platform.Add<audio::AudioOutput, MixerAudio>(platform.Get<Clock>(), system);
    platform.Add<outside::Notifications, DesktopNotifications>(profile, platform.Get<Clock>());
    sandbox::AddSandboxServices(
        platform, server::LoadOrCreateSecret(profile.PathOf(server::kStoreSecretFile)));
    return platform;
}

}  // namespace zq::desktop
