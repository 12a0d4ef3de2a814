/*
 * Gives a headless app an offscreen display, saves what it draws and checks that its texts are
 * large enough to read. A screenshot draws first, then walks the interface and measures the labels
 * as that drawing left them. ScreenApp wraps the same free functions, which also work on an App
 * built elsewhere with WithScreen.
 */
#include "tests/support/screen_app.h"

#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include <filesystem>

#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "platform/desktop/gl_display.h"
#include "platform/desktop/ui_fonts.h"

namespace zq::test {
namespace {

/// The least text size of the interface: 10 pixels on a phone 360 pixels wide.
constexpr float kSmallestText = 30;
/// For a text that pulses or is still growing in.
constexpr float kSlack = 0.5f;

std::string PathOf(const SceneObject& object) {
    std::string path = object.Name();
    // Stops below the topmost object, whose name is left out: Title under Menu under Canvas under
    // a root gives "Canvas/Menu/Title".
    for (const SceneObject* up = object.Parent(); up && up->Parent(); up = up->Parent()) {
        path = up->Name() + "/" + path;
    }
    return path;
}

desktop::Snapshot CaptureOf(App& app) {
    // GetDevice takes no app, so the scope has to say which one is running.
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

std::vector<std::string> TextsSmallerThan(App& app, float units) {
    const App::Scope running(app);
    std::vector<std::string> small;
    ui::VisitInterface([&](SceneObject& object, const ui::Placement& placed) {
        const ui::Label* label = object.GetComponent<ui::Label>();
        if (!label || !label->Enabled() || placed.alpha <= 0) return;
        // A label wholly outside its clip, such as a row scrolled out of a list, cannot be seen
        // and is not judged.
        if (placed.ScreenBox().Overlap(placed.clip).IsEmpty()) return;
        // The length of the y axis is the label's scale on the screen, and the division turns
        // pixels back into canvas units. A drawn size of 40 at scale 1.5, with 2 pixels to a unit,
        // shows as 30.
        const float shown =
            label->DrawnSize() * placed.toScreen.yAxis.Length() / ui::PixelsPerUnit();
        // A size of zero is passed over rather than reported as small.
        if (shown > 0 && shown < units) {
            small.push_back(fmt::format("{}: {:.1f} \"{}\"", PathOf(object), shown, label->Text()));
        }
    });
    return small;
}

desktop::Snapshot Screenshot(App& app, const std::string& name) {
    // Capturing comes before measuring, since the sizes are those of the last drawing. Saving
    // comes before the check, so a failing page still leaves its picture. The limit works out at
    // 29.5 units.
    desktop::Snapshot snapshot = CaptureOf(app);
    SaveScreen(snapshot, name);
    const std::vector<std::string> small = TextsSmallerThan(app, kSmallestText - kSlack);
    EXPECT_TRUE(small.empty()) << name << " has texts too small to read:\n"
                               << fmt::format("{}", fmt::join(small, "\n"));
    return snapshot;
}

// The time in the options is also handed to TestApp, which moves it forward with each frame.
ScreenApp::ScreenApp(std::shared_ptr<const Content> content,
                     const headless::HeadlessOptions& options, render::PixelSize size)
    : TestApp(std::move(content), WithScreen(headless::MakeHeadlessPlatform(options), size),
              options.time) {}

desktop::Snapshot ScreenApp::Capture() { return CaptureOf(app); }

desktop::Snapshot ScreenApp::Screenshot(const std::string& name) {
    // The qualifier is needed because the member of the same name hides the free function.
    return test::Screenshot(app, name);
}

}  // namespace zq::test
