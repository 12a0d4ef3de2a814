#pragma once

#include "platform/desktop/snapshot.h"
#include "tests/support/test_app.h"

namespace zq::test {

/// A headless phone that can also draw, offscreen, for the suites named Screen*. It draws only when
/// asked to, so it runs nearly as fast as any other.
class ScreenApp : public TestApp {
public:
    explicit ScreenApp(std::shared_ptr<const Content> content = GameContent(),
                       const headless::HeadlessOptions& options = {}, render::PixelSize size = {});

    desktop::Snapshot Capture();
    /// Also saves it as build/screens/NAME.png.
    desktop::Snapshot Screenshot(const std::string& name);
};

/// The texts on the screen that were last drawn smaller than `units`, the canvas's units at the
/// window's scale, each as "path: size "text"".
std::vector<std::string> TextsSmallerThan(App& app, float units);

/// Gives a headless platform a display that draws offscreen.
Platform WithScreen(Platform platform, render::PixelSize size = {});
/// Writes build/screens/NAME.png.
void SaveScreen(const desktop::Snapshot& snapshot, const std::string& name);
/// Draws an App of such a platform and saves it as build/screens/NAME.png. A text on it below the
/// smallest size that can be read on a phone fails the test.
desktop::Snapshot Screenshot(App& app, const std::string& name);

}  // namespace zq::test
