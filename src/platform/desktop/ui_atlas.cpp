/*
 * Packs bitmaps side by side onto shelves of one texture and finds them again by key. When Add
 * returns null, the caller must draw what is pending, call MakeRoom and add again. Entry pointers
 * hold until the next Clear, which MakeRoom also runs.
 */
#include "platform/desktop/ui_atlas.h"

#include <algorithm>
#include <utility>

namespace zq::desktop {
namespace {
constexpr int kFirstSide = 2048;
// The largest bitmap, 4000 a side, takes 4002 with its gutter and a shelf of 4008, so it fits at
// this size.
constexpr int kLargestSide = 4096;
/// Transparent pixels around each picture, so that filtering never reaches a neighbour.
constexpr int kGutter = 1;
constexpr int kShelfStep = 8;
}  // namespace

UiAtlas::UiAtlas() : side(kFirstSide), texture(gl::MakeTexture(GL_RGBA8, side, side)) {}

const UiAtlas::Entry* UiAtlas::Find(const std::string& key) const {
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second;
}

const UiAtlas::Entry* UiAtlas::Add(const std::string& key, const Bitmap& bitmap) {
    Bitmap padded(bitmap.width + 2 * kGutter, bitmap.height + 2 * kGutter);
    Shelf* shelf = FindShelf(padded.width, padded.height);
    if (!shelf) return nullptr;

    for (int y = 0; y < bitmap.height && bitmap.width > 0; ++y) {
        std::copy_n(&bitmap.At(0, y), bitmap.width, &padded.At(kGutter, y + kGutter));
    }
    // The gutter is uploaded with the picture, which wipes whatever an earlier edition left there.
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelf->used, shelf->y, padded.width, padded.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, padded.pixels.data());

    const Vector2 corner{float(shelf->used + kGutter), float(shelf->y + kGutter)};
    const Vector2 size{float(bitmap.width), float(bitmap.height)};
    const Vector2 lowerLeft{float(-bitmap.originX), float(bitmap.originY - bitmap.height)};
    shelf->used += padded.width;
    // The bitmap's top row has the smallest v, so the lower left corner takes the larger one.
    return &(entries[key] = {.uv = {(corner + Vector2{0, size.y}) / float(side),
                                    (corner + Vector2{size.x, 0}) / float(side)},
                             .bounds = {lowerLeft, lowerLeft + size}});
}

UiAtlas::Shelf* UiAtlas::FindShelf(int width, int height) {
    for (Shelf& shelf : shelves) {
        // A picture 20 high accepts shelves from 20 to 38, so small ones don't waste tall shelves.
        // A new shelf for it would be 24 high.
        const bool suits = shelf.height >= height && shelf.height <= height * 3 / 2 + kShelfStep;
        if (suits && shelf.used + width <= side) return &shelf;
    }
    const int y = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
    height = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    if (width > side || y + height > side) return nullptr;
    return &shelves.emplace_back(Shelf{y, height, 0});
}

void UiAtlas::MakeRoom() {
    // The first time in a frame the atlas is merely emptied; filling up again in the same frame
    // shows that it is too small, and it doubles.
    const bool oneFrameFillsIt = std::exchange(wasFullThisFrame, true);
    if (oneFrameFillsIt && side < kLargestSide) {
        side *= 2;
        texture = gl::MakeTexture(GL_RGBA8, side, side);
    }
    Clear();
}

void UiAtlas::Clear() {
    shelves.clear();
    entries.clear();
    ++edition;
}

}  // namespace zq::desktop
