#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "engine/render/display.h"
#include "engine/ui/geometry.h"

namespace zq::desktop {

/// The smallest box around both.
ui::Box Joined(const ui::Box& a, const ui::Box& b);

/// Finds where a frame differs from the one before it. Each square of the screen keeps a hash of
/// all that was drawn on it, in order; a square whose hash has changed must be drawn again.
class UiDamage {
public:
    void BeginFrame(render::PixelSize newSize);
    /// Something that `hash` identifies is drawn within `bounds`, in pixels.
    void Note(const ui::Box& bounds, std::size_t hash);
    /// All of this frame counts as changed.
    void Forget() { before.clear(); }
    /// A few boxes of whole pixels that do not overlap and hold every change.
    std::span<const ui::Box> Changes();

private:
    render::PixelSize size{0, 0};
    int columns = 0, rows = 0;
    std::vector<std::size_t> now, before;
    std::vector<ui::Box> changes;
};

}  // namespace zq::desktop
