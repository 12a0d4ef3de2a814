#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/ui/geometry.h"

namespace zq::ui {

/// The weight of the lettering. Scripts that the main typeface lacks fall back by themselves.
enum class Font { Body, Heading };
ENUM_NAMES(Font, "body", "heading")

/// The height of a capital letter as a fraction of the text size.
inline constexpr float kCapHeight = 0.7f;

struct TextStyle {
    float size = 40;
    float minSize = 40;  ///< The text shrinks this far to fit; lines still too long are condensed.
    float lineHeight = 1.2f;
    Vector2 align{0.5f, 0.5f};  ///< Fractions of the box; (0, 1) is the upper left.
    bool wrap = false;
    bool rich = false;  ///< Whether `<color=yellow>`, `<color=#ffc233>` and `</color>` are tags.

    bool operator==(const TextStyle&) const = default;
};

/// What is shaped and drawn in one go: a word in one script, an ideograph, a digit or an emoji.
/// Digits stand alone so that a running counter needs ten pictures and not thousands.
struct TextPiece {
    std::string text;
    std::optional<Color> color;
    Vector2 pen;  ///< The left end of its baseline, from the lower left corner of the box.
};

struct TextBlock {
    std::vector<TextPiece> pieces;
    float size = 0;      ///< After shrinking.
    float condense = 1;  ///< The horizontal scale of every piece.
    Vector2 extent;
};

/// The width of a piece at text size 1.
using MeasurePiece = std::function<float(std::string_view)>;

/// Breaks a text into lines and fits them into a box.
TextBlock LayOutText(std::string_view text, const TextStyle& style, Vector2 boxSize,
                     const MeasurePiece& measure);

/// Whether a character belongs to the scripts that are written in squares, without blanks.
bool IsFullWidth(char32_t character);
bool IsEmoji(char32_t character);

}  // namespace zq::ui
