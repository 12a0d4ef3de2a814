/*
 * Answers the app's questions about the desktop through SDL and the environment, and takes its
 * settings from a JSON file in the profile. A missing file leaves the settings as they were, while
 * a faulty one makes the constructor throw.
 */
#include "platform/desktop/desktop_app_platform.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/profile_files.h"
#include "engine/json/json.h"

namespace zq::desktop {
namespace {

using enum SystemLanguage;

// The first prefix that fits decides.
constexpr std::pair<std::string_view, SystemLanguage> kLocales[] = {
    {"zh_TW", ChineseTraditional},
    {"zh_HK", ChineseTraditional},
    {"zh_MO", ChineseTraditional},
    {"zh_CN", ChineseSimplified},
    {"zh_SG", ChineseSimplified},
    {"zh", Chinese},
    {"en", English},
    {"fr", French},
    {"de", German},
    {"ja", Japanese},
    {"ko", Korean},
    {"pt", Portuguese},
    {"ru", Russian},
    {"es", Spanish},
    {"th", Thai},
};

// The complete set of keys that the file may hold, each with the member it fills; a new setting
// needs a row here to be accepted.
constexpr std::pair<std::string_view, std::string AppSettings::*> kSettings[] = {
    {"identifier", &AppSettings::identifier},           {"productName", &AppSettings::productName},
    {"supportAddress", &AppSettings::supportAddress},   {"probeUrl", &AppSettings::probeUrl},
    {"redirectAddress", &AppSettings::redirectAddress},
};

void ReadSettings(const std::string& text, AppSettings& settings) {
    // Always throws, so the code after each check can rely on what was checked.
    const auto fail = [](const std::string& what) {
        throw std::runtime_error(
            fmt::format("{} in the profile: {}", DesktopAppPlatform::kSettingsFile, what));
    };
    const std::optional<Json> file = Json::Parse(text);
    if (!file || !file->IsObject()) fail("expected a JSON object");
    for (const auto& [key, value] : file->Members()) {
        const auto known = std::ranges::find(kSettings, key, [](auto& row) { return row.first; });
        if (known == std::end(kSettings)) fail("there is no setting '" + key + "'");
        if (!value.IsString()) fail("'" + key + "' must be a text");
        settings.*known->second = value.As<std::string>();
    }
}

}  // namespace

// A prefix counts only if no letter follows it: "en_US" and "en" are English, but "eng" is not.
// "zh_TW.UTF-8" meets its own row before the plain "zh", so the longer prefixes must stay first.
SystemLanguage LanguageOfLocale(std::string_view locale) {
    for (const auto& [prefix, language] : kLocales) {
        // The min keeps substr from throwing when the locale is shorter than the prefix.
        const std::string_view rest = locale.substr(std::min(prefix.size(), locale.size()));
        if (locale.starts_with(prefix) && (rest.empty() || !SDL_isalpha(rest[0]))) return language;
    }
    return Other;
}

DesktopAppPlatform::DesktopAppPlatform(const ProfileFiles& files) {
    if (const auto text = files.Read(kSettingsFile)) ReadSettings(*text, settings);
}

std::string_view DesktopAppPlatform::Name() const { return SDL_GetPlatform(); }

SystemLanguage DesktopAppPlatform::Language() const {
    // The first variable that is set and not empty decides, even if its locale gives Other. In a
    // list such as "de:fr" the first entry counts, because the colon ends the prefix.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* locale = SDL_getenv(variable);
        if (locale && *locale) return LanguageOfLocale(locale);
    }
    return Other;
}

int DesktopAppPlatform::SystemMemoryMegabytes() const { return SDL_GetSystemRAM(); }

void DesktopAppPlatform::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("{} cannot be opened: {}", url, SDL_GetError());
}

void DesktopAppPlatform::KeepScreenAwake() { SDL_DisableScreenSaver(); }

}  // namespace zq::desktop
