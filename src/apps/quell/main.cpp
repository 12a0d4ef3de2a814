/*
 * Turns the command line into desktop options and a scene name, then loads the content, opens the
 * window and runs the game until its main loop returns. ParseSize and CheckScene refuse bad input
 * by throwing, and main logs the message and returns 1.
 */
#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>
#include <cstdio>
#include <future>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/scene/app.h"
#include "engine/scene/template.h"
#include "platform/desktop/desktop_platform.h"

namespace {

using namespace zq;

constexpr int kShortestSide = 90;
constexpr int kLongestSide = 8192;

render::PixelSize ParseSize(const std::string& text) {
    render::PixelSize size;
    char rest = 0;
    const auto fits = [](int side) { return side >= kShortestSide && side <= kLongestSide; };
    // The final %c is there to stay unfilled: "540x960" fills two fields and passes, while
    // "540x960p" fills three and is refused. Reading at most five characters a side keeps the
    // numbers within an int until the range check.
    if (std::sscanf(text.c_str(), "%5dx%5d%c", &size.width, &size.height, &rest) != 2 ||
        !fits(size.width) || !fits(size.height)) {
        throw std::runtime_error(fmt::format("--window needs a size like 540x960, not '{}'", text));
    }
    return size;
}

void CheckScene(const Content& content, const std::string& scene) {
    const Template* found = content.Find<Template>(scene);
    // Templates from other folders can be found by name too, so the file must also lie under
    // scenes/.
    if (!found || !found->file.starts_with("scenes/")) {
        throw std::runtime_error(fmt::format("There is no scene named '{}'", scene));
    }
}

void Play(const desktop::DesktopOptions& options, const std::string& scene) {
    // Reading the content takes about as long as opening the window, so they go side by side.
    const auto content = std::async(std::launch::async, [folders = Content::GameFolders()] {
                             return Content::Load(folders);
                         }).share();
    // Waits for the loading thread and rethrows whatever it threw. A named scene is thus checked
    // before a window opens, while without one the window is made during the loading. The future
    // is shared because get() may be called twice.
    if (!scene.empty()) CheckScene(*content.get(), scene);
    Platform platform = desktop::MakeDesktopPlatform(options);
    App app(content.get(), std::move(platform));
    const App::Scope running(app);
    if (scene.empty()) {
        app.Scenes().Load(0);
    } else {
        app.Scenes().Load(scene);
    }
    desktop::RunMainLoop(app);
}

}  // namespace

int main(int argc, char** argv) {
    desktop::DesktopOptions options;
    std::string scene, window;
    CLI::App flags("Zentor Quell, a real-time card battle for two.");
    flags
        .add_option("--profile", options.profile,
                    "The player's folder (default: the XDG data folder)")
        ->type_name("DIR");
    flags.add_option("--server", options.server, "A zentor-server to play on (default: embedded)")
        ->type_name("URL");
    flags.add_option("--scene", scene, "Start in this scene, such as PlayGame1")->type_name("NAME");
    flags.add_option("--window", window, "The window's size (default: fits the desktop)")
        ->type_name("WxH");
    try {
        flags.parse(argc, argv);
        if (!window.empty()) options.window = ParseSize(window);
        Play(options, scene);
    } catch (const CLI::Success& help) {
        // CLI::Success is itself a std::exception, so this handler must stay ahead of the general
        // one, or asking for help would be logged as an error.
        return flags.exit(help);
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        return 1;
    }
}
