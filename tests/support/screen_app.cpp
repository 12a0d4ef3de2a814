#include "tests/support/screen_app.h"

#include <filesystem>

#include "platform/desktop/gl_display.h"
#include "platform/desktop/ui_fonts.h"

namespace zq::test {
namespace {

desktop::Snapshot CaptureOf(App& app) {
    const App::Scope running(app);
    return GetDevice<desktop::GlDisplay>().Capture();
}

}  // namespace

Platform WithScreen(Platform platform, render::PixelSize size) {
    platform.Add<ui::TextMetrics, desktop::Fonts>();
    platform.Add<render::Display, desktop::GlDisplay>(
        desktop::Window::Options{.size = size, .offscreen = true});
    return platform;
}

void SaveScreen(const desktop::Snapshot& snapshot, const std::string& name) {
    std::filesystem::create_directories(ZQ_SCREENS_DIR);
    snapshot.Save(ZQ_SCREENS_DIR "/" + name + ".png");
}

desktop::Snapshot Screenshot(App& app, const std::string& name) {
    desktop::Snapshot snapshot = CaptureOf(app);
    SaveScreen(snapshot, name);
    return snapshot;
}

ScreenApp::ScreenApp(std::shared_ptr<const Content> content,
                     const headless::HeadlessOptions& options, render::PixelSize size)
    : TestApp(std::move(content), WithScreen(headless::MakeHeadlessPlatform(options), size),
              options.time) {}

desktop::Snapshot ScreenApp::Capture() { return CaptureOf(app); }

desktop::Snapshot ScreenApp::Screenshot(const std::string& name) {
    return test::Screenshot(app, name);
}

}  // namespace zq::test
