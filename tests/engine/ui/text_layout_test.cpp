/*
 * Checks how text is split into pieces, wrapped, coloured and shrunk, with a made-up font in which
 * every character is a square. Widths can thus be worked out by hand, as characters times text
 * size. Most results are compared as a string in which Spelled() marks the borders of pieces and
 * lines.
 */
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include "engine/ui/utf8.h"

namespace zq::ui {
namespace {

/// Every character is as wide as the text is high.
TextBlock LayOut(std::string_view text, const TextStyle& style, Vector2 box = {1000, 1000}) {
    // The measure does not know the text size: it gives the width as a multiple of it, here the
    // number of characters.
    return LayOutText(text, style, box, [](auto piece) { return float(DecodeUtf8(piece).size()); });
}

/// The pieces with "|" between them and "/" between lines.
std::string Spelled(const TextBlock& block) {
    std::string spelled;
    for (size_t i = 0; i < block.pieces.size(); ++i) {
        // Pieces whose pens are at the same height share a line.
        if (i > 0) spelled += block.pieces[i].pen.y == block.pieces[i - 1].pen.y ? "|" : "/";
        spelled += block.pieces[i].text;
    }
    return spelled;
}

TEST(TextLayout, SplitsAndWrapsEveryScriptByItsOwnRules) {
    const struct {
        const char* text;
        float columns;
        const char* expected;
    } cases[] = {
        {"one two three", 7, "one|two/three"},
        {"a\n\nb", 9, "a/b"},
        {"pay 1200", 6, "pay/1|2|0|0"},
        {"Prêt ?", 4, "Prêt|?"},
        {"尋找對手，請稍候", 4, "尋|找|對/手|，|請/稍|候"},
        {"one two three four", 14, "one|two/three|four"},  // Not a lone word at the end.
        {"Joeигрокผู้เล่น", 20, "Joe|игрок|ผู้เล่น"},
        {"🇹🇼🇫🇷👍🏽", 20, "🇹🇼|🇫🇷|👍🏽"},
        {"a\xff\xe4", 9, "a|\uFFFD|\uFFFD"},
    };
    for (const auto& c : cases) {
        // With the smallest size equal to the size, the text cannot shrink and has to wrap.
        const TextStyle style{.size = 10, .minSize = 10, .wrap = true};
        EXPECT_EQ(Spelled(LayOut(c.text, style, {c.columns * 10, 1000})), c.expected);
    }
}

TEST(TextLayout, OnlyRichTextKnowsColourTags) {
    // The inner closing tag goes back to the outer colour, red, for "d". A colour name that is not
    // known leaves its tag in the text.
    const char* text = "a<color=#ff0000>b<color=black>c</color>d</color>e<color=mauve>";
    const TextBlock rich = LayOut(text, {.size = 10, .rich = true});
    ASSERT_EQ(Spelled(rich), "a|b|c|d|e<color=mauve>");
    EXPECT_FALSE(rich.pieces[0].color);
    EXPECT_EQ(rich.pieces[2].color, Color::Rgb(0));
    EXPECT_EQ(rich.pieces[3].color, Color::Rgb(0xff0000));
    EXPECT_FALSE(rich.pieces[4].color);

    EXPECT_EQ(Spelled(LayOut("<color=red>x</color>", {.size = 10})), "<color=red>x</color>");
}

TEST(TextLayout, ShrinksToFitAndCondensesBelowTheSmallestSize) {
    const TextStyle style{.size = 40, .minSize = 20};
    EXPECT_EQ(LayOut("abcd", style, {160, 40}).size, 40);

    const TextBlock shrunk = LayOut("abcd", style, {120, 40});
    // Four characters fit into 120 at a size of 30; the tolerance lets the search stop up to two
    // below that.
    EXPECT_NEAR(shrunk.size, 29, 1);
    EXPECT_EQ(shrunk.condense, 1);

    const TextBlock condensed = LayOut("abcd", style, {60, 40});
    EXPECT_EQ(condensed.size, 20);
    // At the smallest size the text needs 4 * 20 = 80 and has 60, so it is squeezed to 60 / 80.
    EXPECT_EQ(condensed.condense, 0.75f);
}

}  // namespace
}  // namespace zq::ui
