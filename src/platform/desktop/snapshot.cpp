/*
 * Holds a frame as tightly packed RGBA rows and copies, reads or saves parts of it. Rows stay in
 * OpenGL's order, bottom first, and Save turns them over in a copy. Crop and Paste do no range
 * checks, so callers must keep the rectangle inside both pictures.
 */
#include "platform/desktop/snapshot.h"

#include <GLES3/gl3.h>
#include <SDL_image.h>

#include <algorithm>
#include <stdexcept>

namespace zq::desktop {
namespace {

constexpr int kChannels = 4;

}  // namespace

Snapshot::Snapshot(render::PixelSize size)
    : size(size), bytes(std::size_t(size.width) * size.height * kChannels) {}

Snapshot Snapshot::Read(render::PixelSize size) {
    Snapshot snapshot(size);
    // Four bytes a pixel make every row a multiple of four, so OpenGL's default pack alignment
    // adds no padding.
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, snapshot.bytes.data());
    return snapshot;
}

Color Snapshot::At(int x, int y) const {
    const std::uint8_t* pixel = &bytes.at(std::size_t(y * size.width + x) * kChannels);
    return Color::Rgb(unsigned(pixel[0] << 16 | pixel[1] << 8 | pixel[2]));
}

Snapshot Snapshot::Crop(int left, int bottom, render::PixelSize partSize) const {
    Snapshot part(partSize);
    const int row = partSize.width * kChannels;
    for (int y = 0; y < partSize.height; ++y) {
        // In a picture 10 wide, a part at left 3, bottom 1 starts at byte (1 * 10 + 3) * 4 = 52.
        std::copy_n(bytes.begin() + ((bottom + y) * size.width + left) * kChannels, row,
                    part.bytes.begin() + y * row);
    }
    return part;
}

void Snapshot::Paste(const Snapshot& other, int left, int bottom) {
    const int row = other.size.width * kChannels;
    for (int y = 0; y < other.size.height; ++y) {
        std::copy_n(other.bytes.begin() + y * row, row,
                    bytes.begin() + ((bottom + y) * size.width + left) * kChannels);
    }
}

void Snapshot::Save(const std::string& path) const {
    const int row = size.width * kChannels;
    std::vector<std::uint8_t> topDown;
    // PNG starts with the top row, which is the last one here, so rows are taken from the end.
    for (auto end = bytes.end(); end != bytes.begin(); end -= row)
        topDown.insert(topDown.end(), end - row, end);
    // Blending may leave any alpha in the framebuffer; the file is made opaque, while bytes stays
    // as it was.
    for (std::size_t alpha = 3; alpha < topDown.size(); alpha += kChannels) topDown[alpha] = 255;
    // The surface borrows these pixels, so topDown must outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        topDown.data(), size.width, size.height, 32, row, SDL_PIXELFORMAT_RGBA32);
    const bool saved = surface && IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) throw std::runtime_error("Cannot write " + path + ": " + SDL_GetError());
}

}  // namespace zq::desktop
