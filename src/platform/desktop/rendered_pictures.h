#pragma once

#include <limits>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/display.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/ui_batch.h"

namespace zq::desktop {

/// The textures of what the interface shows in 3-D. A portrait is drawn once for each size at which
/// it shows, and a stage once in every frame that shows it.
class RenderedPictures {
public:
    explicit RenderedPictures(SceneRenderer& renderer) : renderer(renderer) {}

    /// Premultiplied, with v up; no texture for a stage that is not showing or an unknown name.
    /// Changes the bound framebuffer and the viewport.
    UiBatch::Source Find(const std::string& name, render::PixelSize size);
    /// Frees what has not been shown for a while.
    void EndFrame();

    int framesPerAmbientPicture = 1;  ///< See `Stage::ambient`.
    /// Each portrait takes milliseconds to draw in software. A page that shows many at once, such
    /// as the cards, shows the rest over the next frames rather than stall in one.
    int mostNewPortraitsInAFrame = std::numeric_limits<int>::max();

private:
    struct Picture {
        Surface surface;
        std::int64_t drawnInFrame = -1;
        std::int64_t usedInFrame = -1;
    };
    struct Target {
        SceneTarget buffers;
        std::int64_t usedInFrame = -1;
    };
    using Key = std::tuple<std::string, int, int>;

    /// False when there is nothing of that name.
    bool Compose(const std::string& name, float aspect);

    SceneRenderer& renderer;
    render::View view;
    std::map<Key, Picture> pictures;
    std::map<Key, Target> targets;  ///< Stills of one size share a target, under the empty name.
    std::int64_t frame = 0;
    int newPortraitsInFrame = 0;
};

}  // namespace zq::desktop
