#pragma once

#include <memory>
#include <string>
#include <variant>

#include "engine/core/enum_names.h"
#include "engine/ui/geometry.h"

namespace zq::ui {

/// A rounded panel, painted to measure at any size. Lengths are in canvas units.
struct Panel {
    float radius = 0;
    Color top, bottom;  ///< The gradient of the face.
    float outline = 0;
    Color outlineColor = Color::Rgb(0x0d1830);
    /// A band under the face that makes it stand out; a negative one lies above and sinks it.
    float lip = 0;
    Color lipColor{0, 0, 0, 0.3f};  ///< Laid over the face's colour.
    float gloss = 0;                ///< Opacity of the shine on the upper half.
    float rim = 0;                  ///< Opacity of the bright line along the top edge.
    float shadow = 0;               ///< How far a soft shadow falls below the panel.
};

/// A vector drawing.
struct Drawing {
    std::string name;  ///< Unique; displays keep what they painted under it.
    std::shared_ptr<const std::string> svg;
    Vector2 size;
    /// With a border the drawing is sliced: corners keep their size, and the rest stretches.
    Insets border;
};

/// An emoji or a flag from the colour font.
struct Emoji {
    std::string text;
};

/// Something that the 3-D renderer draws: a card's picture or the view of a camera.
struct RenderedPicture {
    std::string name;
};

/// Whatever an image can show; cheap to copy. The first kind is a plain fill.
using Picture = std::variant<std::monostate, Panel, Drawing, Emoji, RenderedPicture>;

/// Which part of a picture shows while its fill amount is below 1.
enum class Fill { FromLeft, FromRight, FromBottom, FromTop, Clockwise, CounterClockwise };
ENUM_NAMES(Fill, "fromLeft", "fromRight", "fromBottom", "fromTop", "clockwise", "counterClockwise")

}  // namespace zq::ui
