/*
 * Paints the interface's pictures on the processor into bitmaps whose colour is premultiplied by
 * alpha. Panels are worked out pixel by pixel from distances to rounded boxes, while drawings are
 * rasterised from SVG and then fitted by Resized. Bitmap rows run downwards but panel geometry has
 * y up, so PaintPanel converts between them. Trimmed and Outlined shift the origin along with the
 * pixels, so a picture keeps its place.
 */
#include "platform/desktop/ui_bitmap.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/render/primitive.h"

namespace zq::desktop {
namespace {

constexpr float kShadowOpacity = 0.35f;
constexpr int kStretchColumns = 3;

/// The distance of a point from the edge of a rounded box: negative inside.
float EdgeDistance(Vector2 point, const ui::Box& box, float radius) {
    const Vector2 half = box.Size() / 2, offset = point - box.Centre();
    // Callers subtract outlines from the radius, which can take it below 0, and a radius over half
    // the shorter side would not fit.
    radius = std::max(0.0f, std::min({radius, half.x, half.y}));
    // Measured from a box shrunk by the radius. For a 20 by 10 box with radius 4, a point 12 right
    // of the centre gives q = (6, -1) and a distance of 6 - 4 = 2.
    const Vector2 q{std::abs(offset.x) - half.x + radius, std::abs(offset.y) - half.y + radius};
    const Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Smooths the edge over one pixel: 1 from half a pixel inside, 0.5 on the edge, 0 from half a
// pixel outside.
float Coverage(Vector2 point, const ui::Box& box, float radius) {
    return Clamp01(0.5f - EdgeDistance(point, box, radius));
}

/// Lays `paint` over a premultiplied colour.
Color Over(Color under, Color paint, float coverage) {
    // `under` is premultiplied but `paint` is not. White at alpha 0.5 with coverage 0.5 adds 0.25
    // to each channel.
    const float alpha = paint.a * coverage;
    return paint.WithAlpha(1) * alpha + under * (1 - alpha);
}

Pixel ToPixel(Color c) {
    using render::ToByte;
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

/// The premultiplied colour of what lies within a panel's outline.
Color FaceColor(const ui::Panel& panel, const ui::Box& inner, float radius, Vector2 point) {
    const ui::Box face = inner.Inset({0, std::max(-panel.lip, 0.0f), 0, std::max(panel.lip, 0.0f)});
    // The gradient spans the face alone; the lower limit of 1 avoids dividing by the height of an
    // empty face.
    const float height = Clamp01((point.y - face.min.y) / std::max(face.Height(), 1.0f));
    const float onFace = Coverage(point, face, radius);
    Color color = Over({0, 0, 0, 0}, Lerp(panel.bottom, panel.top, height), 1);
    // Without the test, a panel with no lip would get some lip colour in its smoothed edge pixels.
    if (panel.lip != 0) color = Over(color, panel.lipColor, 1 - onFace);

    const float edge = std::max(1.0f, std::round(panel.outline * 0.7f));
    // The rim is the strip of the face that a copy of it, shifted by `edge`, leaves uncovered.
    const float belowRim = Coverage(point, face.Inset({0, edge, 0, -edge}), radius);
    color = Over(color, Color{}.WithAlpha(panel.rim), onFace * (1 - belowRim));
    const ui::Box shine = face.Inset({edge * 2, edge * 1.5f, edge * 2, face.Height() * 0.52f});
    return Over(color, Color{}.WithAlpha(panel.gloss), Coverage(point, shine, radius - edge * 2));
}

Color PanelColor(const ui::Panel& panel, const ui::Box& box, Vector2 point) {
    const ui::Box inner = box.Grown(-panel.outline);
    const float innerRadius = panel.radius - panel.outline;
    const float inOuter = Coverage(point, box, panel.radius);
    const float inInner = Coverage(point, inner, innerRadius);

    // Outline and face share a pixel by coverage and are added: with the inner box covering half
    // of it, each gives 0.5 and no background shows through the seam.
    Color color = Over({0, 0, 0, 0}, panel.outlineColor, inOuter - inInner);
    if (inInner > 0) color = color + FaceColor(panel, inner, innerRadius, point) * inInner;
    if (panel.shadow > 0) {
        // Looking up by `shadow` is the same as moving the box down by it. Only alpha grows, which
        // in premultiplied colour means black, and inOuter keeps the shadow from showing under the
        // panel.
        const float distance = EdgeDistance(point + Vector2{0, panel.shadow}, box, panel.radius);
        color.a += kShadowOpacity * Clamp01(0.5f - distance / panel.shadow) * (1 - inOuter);
    }
    return color;
}

struct Bristle {
    int dx, dy;
    /// Added to a pixel's alpha, since one that is partly covered has its edge that much further
    /// in.
    int reach;
};

// The brush is a disc drawn out downwards by `drop`: with a drop of 3, a dy of 5 counts as 2 away.
// It includes distances up to radius + 1, where an opaque pixel's alpha plus reach falls to 0.
std::vector<Bristle> MakeBrush(float radius, int drop) {
    const int margin = int(std::ceil(radius));
    std::vector<Bristle> brush;
    for (int dy = -margin; dy <= margin + drop; ++dy) {
        for (int dx = -margin; dx <= margin; ++dx) {
            const float distance = Vector2{float(dx), float(dy - std::clamp(dy, 0, drop))}.Length();
            if (distance < radius + 1) brush.push_back({dx, dy, int((radius - distance) * 255)});
        }
    }
    return brush;
}

/// Such a pixel adds nothing to an outline that its neighbours do not.
bool IsSurrounded(const Bitmap& bitmap, int x, int y) {
    if (x == 0 || y == 0 || x == bitmap.width - 1 || y == bitmap.height - 1) return false;
    // The bitwise and is 255 only if all four neighbours are fully opaque.
    return (bitmap.At(x - 1, y).a & bitmap.At(x + 1, y).a & bitmap.At(x, y - 1).a &
            bitmap.At(x, y + 1).a) == 255;
}

}  // namespace

Pixel Premultiplied(Color color) { return ToPixel(Over({0, 0, 0, 0}, color, 1)); }

// Frees the surface, so the caller must not use it again. Null, as from a failed load, gives an
// empty bitmap.
Bitmap TakeSurface(SDL_Surface* surface) {
    if (!surface) return {};
    Bitmap bitmap(surface->w, surface->h);
    SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                      surface->pitch, SDL_PIXELFORMAT_RGBA32, bitmap.pixels.data(),
                      bitmap.width * int(sizeof(Pixel)));
    SDL_FreeSurface(surface);
    for (Pixel& p : bitmap.pixels) {
        // Red 200 at alpha 128 becomes 100; rounding down keeps colour from exceeding alpha.
        p = {uint8_t(p.r * p.a / 255), uint8_t(p.g * p.a / 255), uint8_t(p.b * p.a / 255), p.a};
    }
    return bitmap;
}

Bitmap Trimmed(const Bitmap& bitmap) {
    // The limits start inside out, so a bitmap with no visible pixel leaves right at 0 and is
    // caught below.
    int left = bitmap.width, right = 0, top = bitmap.height, bottom = 0;
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.At(x, y).a == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    if (right <= left) return {};
    Bitmap trimmed(right - left, bottom - top);
    trimmed.originX = bitmap.originX - left;
    trimmed.originY = bitmap.originY - top;
    for (int y = 0; y < trimmed.height; ++y) {
        std::copy_n(&bitmap.At(left, top + y), trimmed.width, &trimmed.At(0, y));
    }
    return trimmed;
}

Bitmap Resized(const Bitmap& bitmap, int width, int height) {
    if (bitmap.pixels.empty() || (width == bitmap.width && height == bitmap.height)) return bitmap;
    Bitmap resized(width, height);
    // Shrinking 5 columns to 2 makes a step of 2.5: the first new pixel takes columns 0 and 1
    // whole and half of column 2.
    const Vector2 step{float(bitmap.width) / float(width), float(bitmap.height) / float(height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each source pixel counts by how much of it lies under the new one.
            const Vector2 corner = Scale(Vector2{float(x), float(y)}, step);
            const ui::Box under{corner, corner + step};
            Color sum{0, 0, 0, 0};
            for (int v = int(corner.y); float(v) < under.max.y && v < bitmap.height; ++v) {
                for (int u = int(corner.x); float(u) < under.max.x && u < bitmap.width; ++u) {
                    const ui::Box part =
                        under.Overlap({{float(u), float(v)}, {float(u + 1), float(v + 1)}});
                    const Pixel p = bitmap.At(u, v);
                    sum = sum + Color{float(p.r), float(p.g), float(p.b), float(p.a)} *
                                    (part.Width() * part.Height());
                }
            }
            // Dividing by the area under the pixel and by 255 turns the weighted sum of bytes into
            // a mean from 0 to 1.
            resized.At(x, y) = ToPixel(sum * (1 / (255 * step.x * step.y)));
        }
    }
    return resized;
}

Bitmap Outlined(const Bitmap& bitmap, float radius, int drop) {
    const int margin = int(std::ceil(radius));
    Bitmap outlined(bitmap.width + 2 * margin, bitmap.height + 2 * margin + drop);
    outlined.originX = bitmap.originX + margin;
    outlined.originY = bitmap.originY + margin;
    const std::vector<Bristle> brush = MakeBrush(radius, drop);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const int alpha = bitmap.At(x, y).a;
            if (IsSurrounded(bitmap, x, y)) {
                outlined.At(x + margin, y + margin).a = 255;
            } else if (alpha > 0) {
                for (const auto [dx, dy, reach] : brush) {
                    uint8_t& out = outlined.At(x + dx + margin, y + dy + margin).a;
                    // The maximum keeps overlapping strokes from adding up. The limit of alpha * 4
                    // keeps faint pixels from growing a solid outline: alpha 20 yields at most 80.
                    out = uint8_t(std::max<int>(out, std::min({alpha + reach, alpha * 4, 255})));
                }
            }
        }
    }
    // White, premultiplied, so that a tint can give the outline its colour.
    for (Pixel& p : outlined.pixels) p = {p.a, p.a, p.a, p.a};
    return outlined;
}

Bitmap PaintDrawing(const ui::Drawing& drawing, int width, int height) {
    // The rasteriser keeps the drawing's proportions, so paint it large enough and then fit it.
    const float scale = std::max(float(width) / drawing.size.x, float(height) / drawing.size.y);
    SDL_RWops* source = SDL_RWFromConstMem(drawing.svg->data(), int(drawing.svg->size()));
    // A height of 0 lets SDL_image derive it from the width. The loader leaves the source open,
    // hence the close after it.
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(source, int(std::round(drawing.size.x * scale)), 0);
    SDL_RWclose(source);
    return Resized(TakeSurface(surface), width, height);
}

Bitmap PaintPanel(const ui::Panel& panel, int height) {
    // The shadow fades out half its size beyond the lowered box, which makes one margin at the
    // sides, three below and none above.
    const int margin = int(std::ceil(panel.shadow / 2));
    // Each end holds the corner and outline, so the columns between are alike and can be
    // stretched. Radius 8 and outline 2 give ends of 10 and a width of 23.
    const int end = int(std::ceil(std::max(panel.radius, panel.outline * 3))) + 2;
    const int width = 2 * end + kStretchColumns;
    const ui::Box box{{0, 0}, {float(width), float(height)}};

    Bitmap bitmap(width + 2 * margin, height + 3 * margin);
    bitmap.originX = margin;
    for (int y = 0; y < bitmap.height; ++y) {
        // Left and right mirror each other, so half is computed; the width is odd, and `<=`
        // includes the middle column.
        for (int x = 0; x <= bitmap.width / 2; ++x) {
            const Vector2 point{float(x - margin) + 0.5f, float(height - y) - 0.5f};
            bitmap.At(x, y) = bitmap.At(bitmap.width - 1 - x, y) =
                ToPixel(PanelColor(panel, box, point));
        }
    }
    return bitmap;
}

}  // namespace zq::desktop
