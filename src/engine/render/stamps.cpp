/*
 * Paints every stamp by formula into one sheet and tells where on it each stamp lies.
 * `PaintStampSheet` asks `Sample` for the opacity and brightness at each pixel, and `StampArea`
 * gives the matching corners to those who build quads. Both take a stamp's number as its cell,
 * counted along the rows from the bottom left, so they must change together.
 */
#include "engine/render/stamps.h"

#include <algorithm>

#include "engine/render/primitive.h"

namespace zq::render {
namespace {

// Four by four cells of 64 pixels hold exactly the 16 stamps; one more would fall off the sheet.
constexpr int kColumns = 4;
constexpr int kCell = kStampSheetSize / kColumns;
/// Keeps the filter away from the neighbouring stamps.
constexpr int kMargin = 1;

// Brightness is kept apart from alpha, so a shape can have dark parts that are still opaque.
struct Texel {
    float alpha;
    float brightness = 1;
};

/// 1 well inside an edge and 0 outside it, given the distance by which a point is inside.
float Edge(float inside, float softness = 0.06f) { return Clamp01(inside / softness); }
float Squared(float value) { return value * value; }

/// A cloud of round lobes, each lit from the top left.
Texel Puff(Vector2 p) {
    // Each lobe is x, y and radius. Later lobes are painted over earlier ones, so the middle one
    // must stay last to lie on top.
    constexpr Vector3 kLobes[] = {{0.05f, 0.42f, 0.52f}, {-0.45f, 0.08f, 0.5f},
                                  {0.48f, 0.05f, 0.47f}, {-0.22f, -0.45f, 0.48f},
                                  {0.3f, -0.42f, 0.45f}, {-0.03f, 0, 0.56f}};
    Texel texel{0, 0.8f};
    for (Vector3 lobe : kLobes) {
        const Vector2 way = (p - Vector2{lobe.x, lobe.y}) / lobe.z;
        const float cover = Edge(1 - way.Length(), 0.22f);
        texel.alpha = std::max(texel.alpha, cover);
        texel.brightness =
            Lerp(texel.brightness, 0.89f + 0.07f * (way.y + p.y) - 0.04f * way.x, cover);
    }
    return texel;
}

Texel Flake(float radius, float angle) {
    // The sine is zero in six directions, which makes six arms; near an arm, radius x |sin(3 x
    // angle)| / 3 is close to the distance from it. The 0.3 below fills in the hub.
    const float offArm = radius * std::abs(std::sin(3 * angle)) / 3;
    return {Edge(std::max(0.11f - offArm, 0.3f - radius)) * Edge(0.97f - radius)};
}

Texel Bolt(Vector2 p) {
    // A triangle wave between -0.375 and 0.375 that repeats every 0.8 of height. The 4.25 keeps
    // the argument of `fmod` positive, and puts the bolt at x = 0 in the middle.
    const float zigzag = std::abs(std::fmod(p.y * 1.25f + 4.25f, 1.f) - 0.5f) * 1.5f - 0.375f;
    const float off = std::abs(p.x - zigzag);
    // A solid core within a halo of at most 0.4, both fading towards the two ends.
    return {std::max(Edge(0.17f - off), 0.4f * Squared(Edge(0.6f - off, 0.6f))) *
            Edge(1 - std::abs(p.y), 0.2f)};
}

/// `p` runs from -1 to 1.
Texel Sample(Stamp stamp, Vector2 p) {
    const float radius = p.Length(), angle = std::atan2(p.y, p.x);
    const float x = std::abs(p.x), y = std::abs(p.y);
    switch (stamp) {
        case Stamp::Solid:
            return {1};
        case Stamp::Glow:
            return {Squared(Clamp01(1 - radius * radius))};
        case Stamp::Puff:
            return Puff(p);
        case Stamp::Spark:
            return {Edge(1 - std::sqrt(x) - std::sqrt(y) + 0.1f, 0.25f) * Edge(1 - radius)};
        case Stamp::Flash:
            // Seven rays reach out to 0.98, and the outline falls back to 0.48 between them.
            return {
                Edge(0.98f - 0.5f * std::sqrt(std::abs(std::sin(3.5f * angle))) - radius, 0.12f)};
        case Stamp::Ring:
            return {Edge(0.98f - radius) * Squared(Edge(radius - 0.6f, 0.3f))};
        case Stamp::Shard:
            return {Edge(std::min({0.75f - p.x - 0.4f * p.y, 0.7f + p.x - 0.25f * p.y,
                                   0.65f + p.y + 0.3f * p.x, 0.8f - p.y}),
                         0.1f),
                    p.x > 0.5f * p.y ? 0.68f : 1};
        case Stamp::Plus:
            return {Edge(std::min(0.32f - std::min(x, y), 0.92f - std::max(x, y)))};
        case Stamp::Flake:
            return Flake(radius, angle);
        case Stamp::Disc:
            return {Edge(0.98f - radius)};
        case Stamp::Flame: {
            // Wider below than above: about 0.86 at y = -0.5, but 0.39 at y = 0.5. The clamp
            // matters because the outermost pixels lie slightly beyond 1, where the root would be
            // of a negative number.
            const float width = 0.72f * std::sqrt(Clamp01(1 - y * y)) * (1 - 0.75f * p.y);
            return {Edge(width - std::abs(p.x - 0.1f * std::sin(4 * p.y)), 0.25f)};
        }
        case Stamp::Scorch:
            // Whole multiples of the angle make the outline meet itself where the angle jumps from
            // pi to -pi.
            return {Edge(
                0.82f + 0.09f * std::sin(7 * angle) + 0.07f * std::sin(12 * angle + 1) - radius,
                0.5f)};
        case Stamp::Beam:
            // Does not depend on y, so the segments of a line join without a fade between them.
            return {std::max(Edge(0.42f - x, 0.2f), 0.6f * Clamp01(1 - x))};
        case Stamp::Bolt:
            return Bolt(p);
        case Stamp::Bubble: {
            const float shine = Edge(0.24f - (p - Vector2{-0.38f, 0.45f}).Length(), 0.15f);
            return {Edge(0.98f - radius) * std::max(shine, 0.14f + Squared(Squared(radius)))};
        }
        case Stamp::Chevron:
            return {Edge(std::min(0.33f - std::abs(p.y + 0.9f * x - 0.4f), 0.85f - x))};
    }
    return {0};
}

}  // namespace

std::vector<std::uint8_t> PaintStampSheet() {
    // Maps the edges of the area inside the margin to -1 and 1. Pixel 1 of a cell gives (1.5 - 32)
    // / 31 = -0.98, and pixel 0, in the margin, gives -1.02.
    const auto within = [](int pixel) {
        return (float(pixel % kCell) + 0.5f - kCell / 2.f) / (kCell / 2.f - kMargin);
    };
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < kStampSheetSize; ++y) {
        for (int x = 0; x < kStampSheetSize; ++x) {
            // Pixel x = 70, y = 130 lies in column 1 of row 2, so it belongs to stamp 9, `Disc`.
            const Texel texel =
                Sample(Stamp(y / kCell * kColumns + x / kCell), {within(x), within(y)});
            const std::uint8_t grey = ToByte(Clamp01(texel.brightness) * texel.alpha);
            bytes.insert(bytes.end(), {grey, grey, grey, ToByte(texel.alpha)});
        }
    }
    return bytes;
}

// For `Disc` this gives (65, 129) / 256 to (127, 191) / 256, one pixel inside its cell on each
// side.
std::pair<Vector2, Vector2> StampArea(Stamp stamp) {
    const int column = int(stamp) % kColumns, row = int(stamp) / kColumns;
    const Vector2 corner = Vector2{float(column), float(row)} * kCell;
    return {(corner + Vector2{kMargin, kMargin}) / kStampSheetSize,
            (corner + Vector2{kCell - kMargin, kCell - kMargin}) / kStampSheetSize};
}

}  // namespace zq::render
