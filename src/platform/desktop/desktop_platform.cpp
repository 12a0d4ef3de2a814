#include "platform/desktop/desktop_platform.h"

#include <chrono>
#include <random>

#include "engine/core/random.h"
#include "platform/desktop/gl_display.h"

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
    platform.Add<render::Display, GlDisplay>(Window::Options{"Zentor Quell", options.window});
    return platform;
}

}  // namespace zq::desktop
