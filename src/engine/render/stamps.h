#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace zq::render {

/// The small white pictures that particles and lines are made of.
enum class Stamp : std::uint8_t {
    Solid,
    Glow,
    Puff,
    Spark,
    Flash,
    Ring,
    Shard,
    Plus,
    Flake,
    Disc,
    Flame,
    Scorch,
    Beam,
    Bolt,
    Bubble,
    Chevron,
};
ENUM_NAMES(Stamp, "solid", "glow", "puff", "spark", "flash", "ring", "shard", "plus", "flake",
           "disc", "flame", "scorch", "beam", "bolt", "bubble", "chevron")

inline constexpr int kStampSheetSize = 256;

/// Every stamp on one square sheet of premultiplied RGBA bytes, from the bottom row up.
std::vector<std::uint8_t> PaintStampSheet();
/// The bottom left and top right of a stamp on the sheet, from 0 to 1.
std::pair<Vector2, Vector2> StampArea(Stamp stamp);

}  // namespace zq::render
