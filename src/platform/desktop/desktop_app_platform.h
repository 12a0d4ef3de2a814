#pragma once

#include "engine/system/app_platform.h"

namespace zq {
class ProfileFiles;
}

namespace zq::desktop {

/// The language of a POSIX locale name such as "zh_TW.UTF-8".
SystemLanguage LanguageOfLocale(std::string_view locale);

/// The desktop in the part of a phone's system.
class DesktopAppPlatform final : public AppPlatform {
public:
    static constexpr std::string_view kSettingsFile = "settings.json";

    /// Throws std::runtime_error, with a line for the player, when the settings file is wrong.
    explicit DesktopAppPlatform(const ProfileFiles& files);

    std::string_view Name() const override;
    SystemLanguage Language() const override;
    int SystemMemoryMegabytes() const override;
    /// OpenGL ES cannot tell. This is what graphics that share the main memory commonly get.
    int GraphicsMemoryMegabytes() const override { return SystemMemoryMegabytes() / 2; }
    void OpenUrl(const std::string& url) override;
    void KeepScreenAwake() override;
};

}  // namespace zq::desktop
