#pragma once

#include <memory>

#include "platform/desktop/snapshot.h"
#include "platform/desktop/window.h"

namespace zq::render {
struct View;
}

namespace zq::desktop {

/// The display of a desktop: it draws the main camera's view, and the interface over it, with
/// OpenGL ES 3. In a window it draws every frame that differs from the last; offscreen, only when
/// asked to.
class GlDisplay final : public render::Display {
public:
    /// Throws std::runtime_error, with a line for the player, when the machine cannot show it.
    explicit GlDisplay(const Window::Options& options);
    ~GlDisplay() override;

    bool ShowsPixels() const override { return true; }
    void Warm() override;
    void Deliver() override;
    void Present() override;

    /// Draws the running App as it is now, and waits for the picture to be complete.
    void DrawAndWait();
    /// Draws the running App as it is now.
    Snapshot Capture();
    /// Draws a view that no camera took.
    Snapshot Capture(const render::View& view);

    const Window& GetWindow() const { return window; }

    /// The player or the desktop did something to the window: the next frames are shown even if
    /// they are like the last, and decoration moves at the full rate for a while.
    void Wake() { restingFrames = 0; }

    bool minimised = false;  ///< Nothing is drawn meanwhile.

private:
    struct Painter;

    /// False when the frame is like the last and was not `needed`: there is nothing to show then.
    bool DrawFrame(bool needed = true);

    Window window;
    const bool offscreen;
    std::int64_t restingFrames = 0;
    std::unique_ptr<Painter> painter;
};

}  // namespace zq::desktop
