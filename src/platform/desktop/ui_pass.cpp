/*
 * Turns a list of interface items into textured polygons for the batch, painting a bitmap into the
 * atlas when it holds none that fits. Draw first collects the textures of all rendered pictures,
 * then opens the batch and the atlas frame and goes through the items in list order. Each item
 * gets a Stamp, which chooses the painted scale and then fills, transforms, clips and tints
 * polygons. Cached looks up or paints the atlas entries; it may flush the batch and make room, so
 * an entry is used before the next lookup.
 */
#include "platform/desktop/ui_pass.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/ui/utf8.h"
#include "platform/desktop/ui_fonts.h"

namespace zq::desktop {
namespace {

using ui::Box;

// Five segments are six points on each corner, 18 degrees apart.
constexpr int kCornerSegments = 5;
constexpr float kLargestPixelSize = 600;

/// Pictures are painted for a few magnifications only, so that a pulsing one is not painted anew
/// for every frame.
float PaintedMagnification(float magnification) {
    // A step serves up to 8 percent beyond itself: 1.05 still uses pictures painted at 1, while
    // 1.1 takes those at 1.25.
    for (const float step : {0.5f, 0.625f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f}) {
        if (magnification <= step * 1.08f) return step;
    }
    return 3;
}

/// In canvas units. Painting a large drawing takes longer than a frame, so it is painted only for
/// its size at rest. The largest are all soft lights, which stand being stretched.
constexpr float kLargeDrawing = 400, kLargestDrawing = 768;

// A length that rounds to nothing still gives one pixel, so no painting is asked for with a zero
// side.
int Pixels(float length) {
    return int(std::clamp(std::round(length), 1.0f, float(UiAtlas::kLargestBitmap)));
}

Vector2 Rounded(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }

struct Corner {
    Vector2 point, uv;
};

/// A convex polygon that lines can cut.
class Polygon {
public:
    // The array has a fixed size and nothing is checked here, so callers must stay within
    // kMostCorners.
    void Add(Corner corner) { corners[count++] = corner; }
    std::span<const Corner> Corners() const { return {corners.data(), count}; }

    /// Keeps the side toward which `normal` points, of the line through `origin`.
    void Cut(Vector2 origin, Vector2 normal) {
        // Positive on the side that is kept. Only the sign and the ratio of two results matter, so
        // the normal need not have length one.
        const auto side = [&](const Corner& corner) {
            return (corner.point.x - origin.x) * normal.x + (corner.point.y - origin.y) * normal.y;
        };
        if (std::ranges::all_of(Corners(), [&](const Corner& c) { return side(c) >= 0; })) return;
        const Polygon whole = *this;
        count = 0;
        // Walks the edges, keeps the corners on the right side and adds one where an edge crosses
        // the line. With sides 3 and -1, t is 3 / 4 of the way. The uv moves by the same t, so the
        // picture is cut and not squeezed. A line crosses a convex outline at most twice and
        // removes at least one corner, so a cut adds at most one.
        for (size_t i = 0; i < whole.count; ++i) {
            const Corner &from = whole.corners[i], &to = whole.corners[(i + 1) % whole.count];
            if (side(from) >= 0) Add(from);
            if ((side(from) >= 0) == (side(to) >= 0)) continue;
            const float t = side(from) / (side(from) - side(to));
            Add({Lerp(from.point, to.point, t), Lerp(from.uv, to.uv, t)});
        }
    }

    // The four normals point into the box, so what is left is the overlap of the polygon and the
    // box.
    void Cut(const Box& box) {
        Cut(box.min, {1, 0});
        Cut(box.min, {0, 1});
        Cut(box.max, {-1, 0});
        Cut(box.max, {0, -1});
    }

    void Transform(const ui::Affine& affine) {
        for (size_t i = 0; i < count; ++i) corners[i].point = affine.ToOuter(corners[i].point);
    }

    /// Room for a rounded box, and one more corner for each cut by a fill and by the clip.
    static constexpr size_t kMostCorners = 4 * (kCornerSegments + 1) + 8;

private:
    std::array<Corner, kMostCorners> corners;
    size_t count = 0;
};

// At an amount of 0.25, a box 100 wide that fills from the left hides 75 on its right. Round fills
// get the whole box here, as Fill cuts them by angle.
Box FilledPart(const Box& box, ui::Fill fill, float amount) {
    const Vector2 hidden = box.Size() * (1 - amount);
    switch (fill) {
        case ui::Fill::FromLeft:
            return box.Inset({.right = hidden.x});
        case ui::Fill::FromRight:
            return box.Inset({.left = hidden.x});
        case ui::Fill::FromBottom:
            return box.Inset({.top = hidden.y});
        case ui::Fill::FromTop:
            return box.Inset({.bottom = hidden.y});
        default:
            return box;
    }
}

// Null for text and for every other kind of picture. Draw and DrawPicture both ask this, so they
// agree on which items own an entry in `rendered`.
const ui::RenderedPicture* RenderedPictureOf(const ui::DrawItem& item) {
    const auto* shape = std::get_if<ui::PictureShape>(&item.shape);
    return shape ? std::get_if<ui::RenderedPicture>(shape->picture) : nullptr;
}

}  // namespace

/// Puts the quads of one item on the screen: filled, tinted, transformed and clipped. Its space
/// has the item's lower left corner at the origin and one unit for each painted pixel.
class UiPass::Stamp {
public:
    Stamp(UiPass& pass, const ui::DrawItem& item)
        : batch(pass.batch), atlas(pass.atlas), item(item) {
        const ui::Affine& placed = item.toScreen;
        const float onScreen = std::max(placed.xAxis.Length(), placed.yAxis.Length());
        // The painted scale is a step, and the axes make up the difference. With 2 pixels per unit
        // and an item magnified 1.1 times, the scale is 2 * 1.25 = 2.5 and the axes shrink the
        // painting by 2.2 / 2.5 = 0.88.
        scale = pass.pixelsPerUnit * PaintedMagnification(onScreen / pass.pixelsPerUnit);
        toScreen = {placed.xAxis / scale, placed.yAxis / scale, placed.ToOuter(item.box.min)};
        box.max = Rounded(item.box.Size() * scale);
        // At rest every painted pixel lands exactly on one of the screen.
        if (std::abs(toScreen.xAxis.x - 1) + std::abs(toScreen.yAxis.y - 1) < 1e-3f) {
            toScreen = {.origin = Rounded(toScreen.origin)};
            if (std::holds_alternative<ui::PictureShape>(item.shape) && !IsDrawing()) {
                // Rounds both edges on the screen instead of the size, so that neighbours with a
                // common edge meet without a gap. From 10.4 to 30.8 the box is 31 - 10 = 21 wide,
                // where its rounded size would be 20. Drawings keep the rounded size, which does
                // not depend on where they stand.
                box.max = Rounded(placed.ToOuter(item.box.max)) - toScreen.origin;
            }
        }
    }

    void Quad(const Box& where, const Box& uv) {
        if (where.IsEmpty()) return;
        Polygon polygon;
        for (const Vector2 at : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
            polygon.Add({where.At(at), uv.At(at)});
        }
        Fill(polygon);
    }

    void RoundedQuad(const Box& uv, float radius) {
        // A radius above half the shorter side would turn the box of centres inside out.
        radius = std::min({radius, box.Width() / 2, box.Height() / 2});
        const Box centres = box.Grown(-radius);
        Polygon polygon;
        float angle = 0;
        // Starts at the upper right corner at 0 degrees and goes round counter-clockwise, a
        // quarter turn for each corner. The straight sides come from joining the last point of one
        // corner to the first of the next.
        for (const Vector2 at : {Vector2{1, 1}, Vector2{0, 1}, Vector2{0, 0}, Vector2{1, 0}}) {
            for (int i = 0; i <= kCornerSegments; ++i) {
                const float a = angle + 90.0f * float(i) / kCornerSegments;
                const Vector2 p = centres.At(at) + Vector2{CosDegrees(a), SinDegrees(a)} * radius;
                polygon.Add({p, uv.At({p.x / box.Width(), p.y / box.Height()})});
            }
            angle += 90;
        }
        Fill(polygon);
    }

    /// Stretches the middle of a picture and leaves `border`, in pixels, as it is.
    void Sliced(const Box& where, const UiAtlas::Entry& entry, ui::Insets border) {
        // Borders that do not fit are squeezed in proportion: two of 30 in a width of 40 become 20
        // each. Their uvs still span the full 30, so the ends are shown whole but narrower.
        const Vector2 size = entry.bounds.Size(), total = border.Total();
        const float xFit = total.x > where.Width() ? where.Width() / total.x : 1;
        const float yFit = total.y > where.Height() ? where.Height() / total.y : 1;
        const Box in = where.Inset(
            {border.left * xFit, border.top * yFit, border.right * xFit, border.bottom * yFit});
        // Four positions on each axis make nine cells. Cells without an area, as where a border is
        // zero, are dropped by Quad.
        const Vector2 points[] = {where.min, in.min, in.max, where.max};
        const Vector2 uvs[] = {
            entry.uv.min, entry.uv.At({border.left / size.x, border.bottom / size.y}),
            entry.uv.At({1 - border.right / size.x, 1 - border.top / size.y}), entry.uv.max};
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                Quad({{points[x].x, points[y].y}, {points[x + 1].x, points[y + 1].y}},
                     {{uvs[x].x, uvs[y].y}, {uvs[x + 1].x, uvs[y + 1].y}});
            }
        }
    }

    /// In canvas units.
    Vector2 ItemSize() const { return item.box.Size(); }

    float scale;  ///< Painted pixels for each unit of the item.
    Box box;
    UiBatch::Source source;  ///< Texture 0 stands for the atlas.
    Color color;
    bool shaded = true;  ///< Whether the item's tints colour it, or only fade it.

private:
    // Only for picture items, since std::get throws for text; the constructor checks that first.
    bool IsDrawing() const {
        return std::get_if<ui::Drawing>(std::get<ui::PictureShape>(item.shape).picture);
    }

    void Fill(Polygon& polygon) {
        const auto* shape = std::get_if<ui::PictureShape>(&item.shape);
        if (!shape || shape->fillAmount >= 1) return Emit(polygon);
        if (shape->fill != ui::Fill::Clockwise && shape->fill != ui::Fill::CounterClockwise) {
            polygon.Cut(FilledPart(box, shape->fill, shape->fillAmount));
            return Emit(polygon);
        }
        // A sector is only convex up to half a turn, so each half is cut by itself.
        const float turn = shape->fill == ui::Fill::Clockwise ? 1 : -1;
        // The direction in which the sweep moves on, `a` degrees after twelve o'clock. Clockwise
        // at 0 it is (1, 0), which keeps the right half, and at 90 it is (0, -1), which keeps the
        // lower one.
        const auto ahead = [&](float a) { return Vector2{CosDegrees(a) * turn, -SinDegrees(a)}; };
        const float end = 360 * shape->fillAmount;
        // At 0.75 the end is 270: the first pass keeps the whole right half, the second cuts the
        // left half down to its lower quarter. At zero nothing is emitted.
        for (float start = 0; start < end; start += 180) {
            Polygon half = polygon;
            half.Cut(box.Centre(), ahead(start));
            if (end < start + 180) half.Cut(box.Centre(), -ahead(end));
            Emit(half);
        }
    }

    void Emit(Polygon& polygon) {
        // The clip is in screen space, so the transform must come before it. Both change the
        // polygon in place, which is why Fill gives each half its own copy.
        polygon.Transform(toScreen);
        polygon.Cut(item.clip);
        const auto* shape = std::get_if<ui::PictureShape>(&item.shape);
        std::array<UiBatch::Vertex, Polygon::kMostCorners> vertices;
        size_t count = 0;
        for (const Corner& corner : polygon.Corners()) {
            vertices[count++] = {corner.point, corner.uv, Premultiplied(TintAt(corner.point)),
                                 shape && shape->grey ? 1.0f : 0.0f};
        }
        batch.AddConvexPolygon(
            source.texture ? source : UiBatch::Source{atlas.Texture(), atlas.Edition()},
            {vertices.data(), count});
    }

    Color TintAt(Vector2 screenPoint) const {
        Color tint = item.topTint;
        if (item.topTint != item.bottomTint) {
            // Goes back from the screen to the item's own height, so a corner made by clipping
            // gets the tint that belongs there: halfway up, an even mix of both.
            const float height = Clamp01(toScreen.ToInner(screenPoint).y / box.Height());
            tint = Lerp(item.bottomTint, item.topTint, height);
        }
        return color * (shaded ? tint : Color{}.WithAlpha(tint.a));
    }

    UiBatch& batch;
    const UiAtlas& atlas;
    const ui::DrawItem& item;
    ui::Affine toScreen;
};

template <class Paint, class... Parts>
const UiAtlas::Entry& UiPass::Cached(const Paint& paint, std::string_view name,
                                     const Parts&... parts) {
    // The zero byte parts the name from the raw bytes that follow. Parts are told apart by those
    // bytes alone, so each must hold its whole value in itself; a string belongs in `name`.
    key = name;
    key += '\0';
    (key.append(reinterpret_cast<const char*>(&parts), sizeof parts), ...);
    const UiAtlas::Entry* entry = atlas.Find(key);
    if (entry) return *entry;

    Bitmap bitmap = paint();
    if (std::max(bitmap.width, bitmap.height) > UiAtlas::kLargestBitmap) bitmap = {};
    while (!(entry = atlas.Add(key, bitmap))) {
        // Polygons that wait in the batch still point at bitmaps in the atlas, so they are drawn
        // before any of those may go.
        batch.Flush();
        atlas.MakeRoom();
    }
    return *entry;
}

bool UiPass::Draw(const ui::DrawList& list, render::PixelSize size, bool holdsLastFrame,
                  const FindRendered& findRendered) {
    rendered.clear();
    // Collected from last to first so that DrawPicture can take them from the back in list order:
    // A, B, C are stored as C, B, A.
    for (auto item = list.items.rbegin(); item != list.items.rend(); ++item) {
        if (const ui::RenderedPicture* picture = RenderedPictureOf(*item)) {
            const Vector2 shown = item->box.Size() * list.pixelsPerUnit;
            rendered.push_back(findRendered(picture->name, {Pixels(shown.x), Pixels(shown.y)}));
        }
    }

    batch.Begin(size);
    atlas.BeginFrame();
    // Stamps read pixelsPerUnit, so it is updated before any item is drawn. Paintings made for
    // another density would hardly be used again.
    if (std::exchange(pixelsPerUnit, list.pixelsPerUnit) != list.pixelsPerUnit) atlas.Clear();
    if (!holdsLastFrame) batch.ForgetLastFrame();
    for (const ui::DrawItem& item : list.items) {
        if (const auto* text = std::get_if<ui::TextShape>(&item.shape)) {
            DrawText(item, *text);
        } else {
            DrawPicture(item, std::get<ui::PictureShape>(item.shape));
        }
    }
    return batch.End();
}

void UiPass::DrawPicture(const ui::DrawItem& item, const ui::PictureShape& shape) {
    Stamp stamp(*this, item);
    if (RenderedPictureOf(item)) {
        constexpr Box kWhole{{0, 0}, {1, 1}};
        // Taken off before any return, even for an item that shows nothing; otherwise each later
        // rendered picture would get its neighbour's texture.
        stamp.source = rendered.back();
        rendered.pop_back();
        if (stamp.source.texture == 0 || stamp.box.IsEmpty()) return;
        if (shape.cornerRadius <= 0) return stamp.Quad(stamp.box, kWhole);
        stamp.RoundedQuad(kWhole, shape.cornerRadius * stamp.scale);
    } else if (stamp.box.IsEmpty()) {
        return;
    } else if (const auto* panel = std::get_if<ui::Panel>(shape.picture)) {
        DrawPanel(stamp, *panel, shape);
    } else if (const auto* drawing = std::get_if<ui::Drawing>(shape.picture)) {
        DrawDrawing(stamp, *drawing, shape.tiled);
    } else if (const auto* emoji = std::get_if<ui::Emoji>(shape.picture)) {
        DrawEmoji(stamp, *emoji);
    } else {
        const auto white = [] { return PaintPanel({}, 3); };
        // All corners share the uv of the middle of the painting, so the box has one plain colour
        // at any size.
        const Vector2 middle = Cached(white, "white").uv.Centre();
        stamp.Quad(stamp.box, {middle, middle});
    }
}

void UiPass::DrawPanel(Stamp& stamp, const ui::Panel& panel, const ui::PictureShape& shape) {
    ui::Panel painted = panel;
    for (float* length : {&painted.outline, &painted.lip, &painted.shadow}) {
        // Whole pixels keep the edges sharp. A length that is not zero stays at least one pixel
        // and keeps its sign: 0.3 becomes 1 and -2.4 becomes -2, while zero stays absent.
        if (*length != 0) *length = std::copysign(Pixels(std::abs(*length) * stamp.scale), *length);
    }
    Box box = stamp.box;
    painted.radius =
        std::floor(std::min({panel.radius * stamp.scale, box.Width() / 2, box.Height() / 2}));
    const int height = Pixels(box.Height());
    // The key has the height but not the width, so panels that differ only in width share a
    // painting as long as their radius is the same.
    const auto& entry = Cached([&] { return PaintPanel(painted, height); }, "", painted, height);

    // A bar keeps its round end as it empties.
    if (shape.fill == ui::Fill::FromLeft) {
        // The panel itself is shortened, so its right end moves along: 200 wide at a half is drawn
        // 100 wide. It stops shrinking at two radii, and from there on the stamp's own fill cuts
        // off the rest.
        box.max.x = std::max(box.max.x * shape.fillAmount, 2 * painted.radius);
    }
    // Negative insets grow the box by what is painted outside the panel. A bitmap 46 high for a
    // panel of 40 reaches 6 pixels further down, while the top stays in place.
    const float side = -entry.bounds.min.x, below = entry.bounds.Height() - float(height);
    box = box.Inset({-side, 0, -side, -below});
    // Where the panel is narrower than its two ends, each shows only its outer part.
    const float end = std::min(std::floor(entry.bounds.Width() / 2), box.Width() / 2);
    // The bitmap already has the right height, so only the columns between the two ends stretch.
    // From a bitmap 41 wide each end takes up to 20, which leaves one column.
    stamp.Sliced(box, entry, {.left = end, .right = end});
}

void UiPass::DrawDrawing(Stamp& stamp, const ui::Drawing& drawing, bool tiled) {
    const bool sliced = drawing.border != ui::Insets{};
    // Sliced and tiled drawings are painted at their own size, others at the size of the box they
    // fill.
    const Vector2 size = sliced || tiled ? drawing.size * stamp.scale : stamp.box.Size();
    Vector2 painted = size;
    const Vector2 units = stamp.ItemSize();
    if (!sliced && !tiled && std::max(units.x, units.y) > kLargeDrawing) {
        // Uses the density without the magnification, so a large drawing that grows or pulses
        // keeps its painting. 1000 by 500 units at 2 pixels each ask for 1536 by 1000; `size` is
        // unchanged, so the quad still fills the box.
        painted = Vector2{std::min(units.x, kLargestDrawing), std::min(units.y, kLargestDrawing)} *
                  pixelsPerUnit;
    }
    const int width = Pixels(painted.x), height = Pixels(painted.y);
    const auto& entry =
        Cached([&] { return PaintDrawing(drawing, width, height); }, drawing.name, width, height);
    if (sliced) {
        const auto pixels = [&](float length) { return std::round(length * stamp.scale); };
        const auto [left, top, right, bottom] = drawing.border;
        stamp.Sliced(stamp.box, entry, {pixels(left), pixels(top), pixels(right), pixels(bottom)});
        return;
    }
    // Tiles advance by whole painted pixels. Without tiling the step is the box itself, so the
    // loops run once.
    const Vector2 tile = tiled ? Vector2{float(width), float(height)} : size;
    for (float y = 0; y < stamp.box.max.y; y += tile.y) {
        for (float x = 0; x < stamp.box.max.x; x += tile.x) {
            // The last tile is cut and not squeezed: in a box 100 wide, tiles of 40 start at 0, 40
            // and 80, and the third shows 20 pixels with half of the uv.
            const Box part = stamp.box.Overlap({{x, y}, {x + tile.x, y + tile.y}});
            const Vector2 fraction{part.Width() / tile.x, part.Height() / tile.y};
            stamp.Quad(part, {entry.uv.min, entry.uv.At(fraction)});
        }
    }
}

void UiPass::DrawEmoji(Stamp& stamp, const ui::Emoji& emoji) {
    const Vector2 room = stamp.box.Size();
    const auto paint = [&] {
        const Bitmap large = Trimmed(fonts.PaintEmoji(emoji.text));
        // The smaller ratio keeps the proportions: 100 by 80 in a room of 40 by 40 becomes 40 by
        // 32. For an empty bitmap the result is not used.
        const float fit = std::min(room.x / float(large.width), room.y / float(large.height));
        if (large.pixels.empty()) return large;
        return Resized(large, Pixels(float(large.width) * fit), Pixels(float(large.height) * fit));
    };
    const auto& entry = Cached(paint, emoji.text, room);
    // Centred on whole pixels, so the painting is not blurred by falling between them.
    const Vector2 corner = Rounded((room - entry.bounds.Size()) / 2);
    stamp.Quad({corner, corner + entry.bounds.Size()}, entry.uv);
}

void UiPass::DrawText(const ui::DrawItem& item, const ui::TextShape& shape) {
    Stamp stamp(*this, item);
    const float size = std::min(shape.block->size * stamp.scale, kLargestPixelSize);
    const auto draw = [&](const ui::TextPiece& piece, float outline, int drop) {
        const auto paint = [&] {
            const Bitmap lettering = fonts.Paint(piece.text, shape.font, size);
            return outline > 0 || drop > 0 ? Outlined(lettering, outline, drop) : lettering;
        };
        // Outline and drop are part of the key, so the silhouette and the plain lettering of a
        // piece are separate entries.
        const auto& entry = Cached(paint, piece.text, shape.font, size, outline, drop);
        // Condensing narrows the bounds around the pen and leaves the height alone; the lettering
        // itself is painted at full width.
        const Vector2 pen = Rounded(piece.pen * stamp.scale), fit{shape.block->condense, 1};
        stamp.Quad({pen + Scale(entry.bounds.min, fit), pen + Scale(entry.bounds.max, fit)},
                   entry.uv);
    };

    // All silhouettes go first, so that the outline of one piece cannot cover the letters of the
    // piece beside it.
    if (shape.outline > 0 || shape.shadow > 0) {
        stamp.color = shape.outlineColor.WithAlpha(shape.outlineColor.a * shape.color.a);
        // The tints then only fade the outline, which keeps its own colour.
        stamp.shaded = false;
        const int drop = shape.shadow > 0 ? Pixels(shape.shadow * stamp.scale) : 0;
        for (const ui::TextPiece& piece : shape.block->pieces) {
            draw(piece, shape.outline * stamp.scale, drop);
        }
    }
    for (const ui::TextPiece& piece : shape.block->pieces) {
        // A copy, because taking a character moves the view on. An emoji keeps its painted colours
        // and is only faded.
        std::string_view text = piece.text;
        stamp.shaded = !ui::IsEmoji(ui::TakeCharacter(text));
        // The text's alpha is set to 1 here because the next line applies it to every piece; at
        // 0.5 it would otherwise count twice and give 0.25.
        stamp.color = stamp.shaded ? piece.color.value_or(shape.color.WithAlpha(1)) : Color{};
        stamp.color.a *= shape.color.a;
        draw(piece, 0, 0);
    }
}

}  // namespace zq::desktop
