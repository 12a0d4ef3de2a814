/*
 * Puts together the set of services that makes a desktop act as a phone, and returns it as one
 * Platform. The order of the steps matters, because later services are built from earlier ones:
 * the profile, the clock and the system are handed on to those that read files, time or the pause
 * state. The helpers above it supply the clock, the random seed and the store's secret.
 */
#include "platform/desktop/desktop_platform.h"

#include <chrono>
#include <random>

#include "engine/core/random.h"
#include "engine/system/preferences.h"
#include "platform/desktop/desktop_app_platform.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/gl_display.h"
#include "platform/desktop/mixer_audio.h"
#include "platform/desktop/profile_folder.h"
#include "platform/desktop/ui_fonts.h"
#include "platform/embedded/embedded_link.h"
#include "platform/online/network_link.h"
#include "platform/sandbox/sandbox.h"
#include "server/backend/model/receipts.h"
#include "server/util/secrets.h"

namespace zq::desktop {
namespace {

// Monotonic never runs backwards, so it suits intervals. Unix follows the machine's date and can
// jump when that is set.
class MachineClock final : public Clock {
public:
    Micros Monotonic() const override { return Read<std::chrono::steady_clock>(); }
    Micros Unix() const override { return Read<std::chrono::system_clock>(); }

private:
    template <class Source>
    static Micros Read() {
        // Each clock ticks in its own unit, and the cast cuts down to whole microseconds:
        // 1,234,567,890 ns become 1,234,567.
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   Source::now().time_since_epoch())
            .count();
    }
};

std::uint64_t FreshSeed() {
    std::random_device source;
    // One draw gives 32 bits, so two fill the seed. The first is widened before the shift, since
    // shifting a 32-bit value by 32 is undefined.
    return std::uint64_t(source()) << 32 | source();
}

/// The public half lies beside it, for whoever sets up a server to accept this store's receipts.
std::string StoreSecret(ProfileFolder& profile) {
    constexpr std::string_view kPublicFile = "store.pub";
    std::string secret = server::LoadOrCreateSecret(profile.PathOf(server::kStoreSecretFile));
    const std::string line = server::StorePublicKey(secret) + "\n";
    // The file is replaced only when it differs from the current key and its newline, so an
    // ordinary start writes nothing here.
    if (profile.Read(kPublicFile) != line) profile.Replace(kPublicFile, line);
    return secret;
}

}  // namespace

Platform MakeDesktopPlatform(const DesktopOptions& options) {
    Platform platform;
    platform.Add<Clock, MachineClock>();
    platform.Add<Random>(FreshSeed());
    // The profile comes first: a second game on it is turned away before a window opens.
    const std::string folder =
        options.profile.empty() ? ProfileFolder::DefaultPath() : options.profile;
    auto& profile = platform.Add<ProfileFiles, ProfileFolder>(folder);
    // The embedded link, the device identity and the profile all work from the same folder, so
    // another profile is also another device.
    online::AddOnlineServices(platform,
                              options.server.empty() ? embedded::MakeEmbeddedLink(folder)
                                                     : online::MakeNetworkLink(options.server),
                              online::DeviceIdentity::OfProfile(folder));
    platform.Add<Preferences>(profile);
    const AppPlatform& system = platform.Add<AppPlatform, DesktopAppPlatform>(profile);
    platform.Add<ui::TextMetrics, Fonts>();
    platform.Add<render::Display, GlDisplay>(Window::Options{"Zentor Quell", options.window});
    platform.Add<audio::AudioOutput, MixerAudio>(platform.Get<Clock>(), system);
    platform.Add<outside::Notifications, DesktopNotifications>(profile, platform.Get<Clock>());
    // The secret is read from the profile folder, or created there on the first start, so the
    // store keeps the same key from run to run.
    sandbox::AddSandboxServices(platform, StoreSecret(profile));
    return platform;
}

}  // namespace zq::desktop
