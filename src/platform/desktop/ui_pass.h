#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/draw_list.h"
#include "platform/desktop/ui_atlas.h"
#include "platform/desktop/ui_batch.h"

namespace zq::desktop {

class Fonts;

/// Gives the texture of a `ui::RenderedPicture` that will show at about the given size in pixels:
/// premultiplied, with v up. Texture 0 draws nothing.
using FindRendered =
    std::function<UiBatch::Source(const std::string& name, render::PixelSize size)>;

/// Draws the interface over the 3-D picture. Words, icons and panels are painted once for the size
/// at which they show and kept in an atlas, so they are sharp at any density, and a page is a few
/// draw calls of plain textured triangles. Needs a current OpenGL context for all of its life.
class UiPass {
public:
    explicit UiPass(Fonts& fonts) : fonts(fonts) {}

    /// Draws into the bound framebuffer. All calls of `findRendered` come before the first change
    /// of OpenGL's state, so it may render, as long as it binds that framebuffer again.
    /// While that framebuffer `holdsLastFrame`, which the list must then cover, only the changes
    /// are drawn. False when there were none.
    bool Draw(const ui::DrawList& list, render::PixelSize size, bool holdsLastFrame,
              const FindRendered& findRendered);

private:
    class Stamp;

    void DrawPicture(const ui::DrawItem& item, const ui::PictureShape& shape);
    void DrawPanel(Stamp& stamp, const ui::Panel& panel, const ui::PictureShape& shape);
    void DrawDrawing(Stamp& stamp, const ui::Drawing& drawing, bool tiled);
    void DrawEmoji(Stamp& stamp, const ui::Emoji& emoji);
    void DrawText(const ui::DrawItem& item, const ui::TextShape& shape);

    /// The atlas entry that `parts` identify, painted if it is new. It holds until the next call.
    template <class Paint, class... Parts>
    const UiAtlas::Entry& Cached(const Paint& paint, std::string_view name, const Parts&... parts);

    Fonts& fonts;
    UiAtlas atlas;
    UiBatch batch;
    float pixelsPerUnit = 0;
    std::vector<UiBatch::Source> rendered;  ///< Those that this frame has yet to draw, last first.
    std::string key;
};

}  // namespace zq::desktop
