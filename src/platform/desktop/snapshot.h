#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/display.h"

namespace zq::desktop {

/// The pixels of a drawn frame.
struct Snapshot {
    /// Black.
    explicit Snapshot(render::PixelSize size);
    /// From the framebuffer that is bound for reading.
    static Snapshot Read(render::PixelSize size);

    /// Counted from the bottom left, as screen points are.
    Color At(int x, int y) const;
    /// The part must lie inside.
    Snapshot Crop(int left, int bottom, render::PixelSize partSize) const;
    /// `other` must fit.
    void Paste(const Snapshot& other, int left, int bottom);
    /// Writes a PNG file, or throws std::runtime_error.
    void Save(const std::string& path) const;

    render::PixelSize size;
    std::vector<std::uint8_t> bytes;  ///< RGBA, from the bottom row up.
};

}  // namespace zq::desktop
