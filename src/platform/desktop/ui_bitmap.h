#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/picture.h"

struct SDL_Surface;

namespace zq::desktop {

/// A colour that is already multiplied by its alpha.
struct Pixel {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// A picture in memory on its way into the atlas, top row first.
struct Bitmap {
    Bitmap() = default;
    Bitmap(int width, int height) : width(width), height(height), pixels(width * height) {}

    Pixel& At(int x, int y) { return pixels[y * width + x]; }
    const Pixel& At(int x, int y) const { return pixels[y * width + x]; }

    int width = 0, height = 0;
    std::vector<Pixel> pixels;
    /// The point that is put on the pen, in pixels from the upper left corner.
    int originX = 0, originY = 0;
};

Pixel Premultiplied(Color color);

/// Copies a surface and frees it. No surface gives an empty bitmap.
Bitmap TakeSurface(SDL_Surface* surface);
/// Without its transparent margins.
Bitmap Trimmed(const Bitmap& bitmap);
Bitmap Resized(const Bitmap& bitmap, int width, int height);
/// The white silhouette, grown by `radius` all round and drawn out downward by `drop` pixels.
Bitmap Outlined(const Bitmap& bitmap, float radius, int drop);

Bitmap PaintDrawing(const ui::Drawing& drawing, int width, int height);

/// Paints a panel whose lengths are pixels, `height` high and only as wide as its two ends and a
/// middle column to stretch. The origin is the panel's upper left corner; a shadow lies outside.
Bitmap PaintPanel(const ui::Panel& panel, int height);

}  // namespace zq::desktop
