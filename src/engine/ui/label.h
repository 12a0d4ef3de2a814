#pragma once

#include "engine/ui/image.h"
#include "engine/ui/text_layout.h"

namespace zq::ui {

/// A text in any mix of scripts, which shrinks to fit its box. Only a label marked `rich` reads
/// colour tags, so a plain one can show a stranger's name as it is.
class Label final : public Graphic, public Measurable {
public:
    static void Describe(Fields<Label>& fields);
    void Draw(const Placement& placed, DrawList& list) const override;
    Vector2 Measure(Vector2 room) const override;

    const std::string& Text() const { return text; }
    void SetText(std::string newText) { text = std::move(newText); }
    void SetNumber(std::int64_t number) { text = std::to_string(number); }
    /// What its text was last drawn at, after shrinking to fit, in its canvas's units; 0 for none.
    float DrawnSize() const { return drawn.block.pieces.empty() ? 0 : drawn.block.size; }

    float size = 40;
    Font font = Font::Body;
    float outline = 0;
    Color outlineColor = Color::Rgb(0x0d1830);
    bool showsCaret = false;

private:
    /// A layout, and what it was made from.
    struct Cached {
        std::string text;
        TextStyle style;
        Font font;
        Vector2 room{-1, -1};
        TextBlock block;
    };

    const TextBlock& LayOut(Vector2 room, Cached& cached) const;
    void DrawCaret(const Placement& placed, DrawList& list) const;

    std::string text;
    float minSize = 0;  ///< 0 stands for two thirds of `size`, but no less than 30 units.
    float lineHeight = 1.2f;
    float shadow = 0;
    Spot align;
    bool wrap = false;
    bool rich = false;
    mutable Cached drawn, measured;
};

}  // namespace zq::ui
