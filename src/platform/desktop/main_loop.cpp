#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/content/content.h"
#include "engine/scene/app.h"
#include "engine/system/app_platform.h"
#include "platform/desktop/desktop_platform.h"
#include "platform/desktop/gl_display.h"
#include "platform/desktop/sdl_input.h"

namespace zq::desktop {
namespace {

using std::chrono::steady_clock;

/// Where the game names no rate and the driver does not wait for the screen.
constexpr int kHighestFrameRate = 120;
constexpr int kMinimisedFrameRate = 10;

/// Tells the App what happens to its window. To minimise it is to put the phone's app away; merely
/// clicking another window is not, so that two games can be played side by side.
void HandleWindowEvent(const SDL_WindowEvent& event, GlDisplay& display, AppPlatform& system) {
    const bool hides = event.event == SDL_WINDOWEVENT_MINIMIZED;
    const bool shows =
        event.event == SDL_WINDOWEVENT_RESTORED || event.event == SDL_WINDOWEVENT_MAXIMIZED;
    if (display.minimised ? !shows : !hides) return;
    display.minimised = hides;
    system.ReportPause(hides);
    system.ReportFocus(shows);
}

}  // namespace

void RunMainLoop(App& app) {
    GlDisplay& display = app.GetPlatform().Get<GlDisplay>();
    AppPlatform& system = app.GetPlatform().Get<AppPlatform>();
    display.GetWindow().SetIcon(Content::GameFolders().front() + "/icons/tower.svg");
    for (auto due = steady_clock::now(); !system.IsQuitRequested();
         std::this_thread::sleep_until(due)) {
        for (SDL_Event event; SDL_PollEvent(&event);) {
            display.Wake();
            if (event.type == SDL_QUIT) system.Quit();
            if (event.type == SDL_WINDOWEVENT) HandleWindowEvent(event.window, display, system);
            ForwardInput(event, display.GetWindow(), app.GetSystem<ui::Input>());
        }
        app.RunFrame();

        const int wanted = system.targetFrameRate > 0 ? system.targetFrameRate : kHighestFrameRate;
        const auto period = std::chrono::microseconds(
            kMicrosPerSecond / (display.minimised ? kMinimisedFrameRate : wanted));
        due = std::max(due + period, steady_clock::now());
    }
}

}  // namespace zq::desktop
