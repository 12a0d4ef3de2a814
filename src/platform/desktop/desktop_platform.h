#pragma once

#include <optional>
#include <string>

#include "engine/core/platform.h"
#include "engine/render/display.h"

namespace zq {
class App;
}

namespace zq::desktop {

struct DesktopOptions {
    std::string profile;  ///< The folder of this player's files. Empty: the XDG data folder.
    std::string server;   ///< A URL. Empty: the back-end and the rooms run inside the game.
    std::optional<render::PixelSize> window;  ///< Without one, a portrait that fits the desktop.
};

/// A phone in a desktop window. Throws std::runtime_error with one line for the player when the
/// machine cannot be one.
Platform MakeDesktopPlatform(const DesktopOptions& options);

/// Runs the App, whose platform is a desktop, until the window is closed or the game quits.
void RunMainLoop(App& app);

}  // namespace zq::desktop
