#include "engine/ui/label.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/tweens.h"
#include "engine/ui/utf8.h"

namespace zq::ui {
namespace {

constexpr float kUnbounded = 1e6f;
constexpr float kCaretWidth = 4;
/// Below this a text is too small to read on a phone: 10 pixels when the canvas is 360 wide. A text
/// that does not fit at it is narrowed instead.
constexpr float kLeastReadable = 30;
/// Letters of Chinese, Japanese and Korean stand lower in their square than capitals do in theirs,
/// and have more strokes: a text in those scripts is drawn no smaller than 14 pixels at that width,
/// even where it asks for less.
constexpr float kLeastReadableFullWidth = 42;

float EstimateWidth(std::string_view piece) {
    float width = 0;
    for (const char32_t c : DecodeUtf8(piece)) width += IsFullWidth(c) || IsEmoji(c) ? 1 : 0.55f;
    return width;
}

}  // namespace

REGISTER_COMPONENT(Label, Graphic)

void Label::Describe(Fields<Label>& fields) {
    fields.Add("text", &Label::text).Shorthand();
    fields.Add("size", &Label::size);
    fields.Add("minSize", &Label::minSize);
    fields.Add("font", &Label::font);
    fields.Add("align", &Label::align);
    fields.Add("wrap", &Label::wrap);
    fields.Add("rich", &Label::rich);
    fields.Add("lineHeight", &Label::lineHeight);
    fields.Add("outline", &Label::outline);
    fields.Add("outlineColor", &Label::outlineColor);
    fields.Add("shadow", &Label::shadow);
}

const TextBlock& Label::LayOut(Vector2 room, Cached& cached) const {
    const bool isFullWidth = std::ranges::any_of(DecodeUtf8(text), IsFullWidth);
    float smallest =
        minSize > 0 ? minSize : std::max(std::floor(size * 2 / 3), std::min(size, kLeastReadable));
    float shown = size;
    if (isFullWidth) {
        shown = std::max(size, kLeastReadableFullWidth);
        smallest = std::min(std::max(smallest, kLeastReadableFullWidth), shown);
    }
    const TextStyle style{shown, smallest, lineHeight, align.fraction, wrap, rich};
    if (cached.room != room || cached.text != text || cached.style != style ||
        cached.font != font) {
        TextMetrics* metrics = FindDevice<TextMetrics>();
        const auto measure = [&](std::string_view piece) {
            return metrics ? metrics->Width(piece, font) : EstimateWidth(piece);
        };
        cached = {text, style, font, room, LayOutText(text, style, room, measure)};
    }
    return cached.block;
}

Vector2 Label::Measure(Vector2 room) const {
    const Vector2 bounded{std::min(room.x, kUnbounded), std::min(room.y, kUnbounded)};
    const Vector2 extent = LayOut(bounded, measured).extent;
    return {std::ceil(extent.x), std::ceil(extent.y)};
}

void Label::Draw(const Placement& placed, DrawList& list) const {
    // Rounding keeps the layout of a label that moves, whose size wavers in the last digits.
    const Vector2 room{std::round(placed.box.Width()), std::round(placed.box.Height())};
    const TextBlock& block = LayOut(room, drawn);
    if (!block.pieces.empty()) {
        const float shrunk = block.size / size;
        AddItem(placed, {}, list).shape =
            TextShape{&block, font, color, outline * shrunk, shadow * shrunk, outlineColor};
    }
    if (showsCaret && InterfaceNow() % kMicrosPerSecond < kMicrosPerSecond / 2) {
        DrawCaret(placed, list);
    }
}

void Label::DrawCaret(const Placement& placed, DrawList& list) const {
    const float width = drawn.block.extent.x;
    const float x = placed.box.min.x + (placed.box.Width() - width) * align.fraction.x + width;
    static const Picture kPlain;
    DrawItem& item = AddItem(placed, color, list);
    item.box = Box::Around({x + kCaretWidth, placed.box.Centre().y}, {kCaretWidth, size});
    item.shape = PictureShape{&kPlain};
}

}  // namespace zq::ui
