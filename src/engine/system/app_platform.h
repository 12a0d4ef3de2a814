#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/platform.h"

namespace zq {

enum class SystemLanguage {
    English,
    Chinese,  ///< The system does not say in which script.
    ChineseSimplified,
    ChineseTraditional,
    French,
    German,
    Japanese,
    Korean,
    Portuguese,
    Russian,
    Spanish,
    Thai,
    Other,
};

/// What whoever publishes the app decides. On a desktop, settings.json in the profile overrides it.
struct AppSettings {
    std::string identifier = "org.example.zentorquell";
    std::string productName = "Zentor Quell";
    std::string version = "1.0";
    std::string supportAddress = "support@example.org";
    /// What the connectivity probe fetches. Empty: the back-end's own address.
    std::string probeUrl;
    /// Where the game-services sign-in returns to.
    std::string redirectAddress = "http://localhost/signed-in";
};

/// The operating system as the app sees it: who the app is, whether it is in front, and what it
/// asks of the machine.
class AppPlatform : public Device {
public:
    /// Such as "Linux"; for the log only.
    virtual std::string_view Name() const = 0;
    virtual SystemLanguage Language() const = 0;
    virtual int SystemMemoryMegabytes() const = 0;
    virtual int GraphicsMemoryMegabytes() const = 0;
    /// Hands a web, store or mail link to the program that opens such links.
    virtual void OpenUrl(const std::string& url) = 0;
    void OpenStorePage() { OpenUrl("market://details?id=" + settings.identifier); }
    virtual void KeepScreenAwake() = 0;

    /// The main loop ends after this frame.
    void Quit() { quitRequested = true; }
    bool IsQuitRequested() const { return quitRequested; }
    bool IsPaused() const { return isPaused; }

    /// For the platform. The events are raised at the start of the next frame.
    void ReportPause(bool paused);
    void ReportFocus(bool focused) { reports.push_back({&focusChanged, focused}); }
    void Deliver() override;

    AppSettings settings;
    /// The main loop and the renderer follow these. A rate of 0 is the display's own.
    int targetFrameRate = 0;
    int qualityLevel = 3;

    Event<bool> pauseChanged;
    Event<bool> focusChanged;

private:
    std::vector<std::pair<Event<bool>*, bool>> reports;
    bool quitRequested = false;
    bool isPaused = false;
};

}  // namespace zq
