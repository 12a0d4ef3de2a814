/*
 * Turns a string into positioned pieces that fit a box. Tokenize cuts the text into measured
 * tokens and notes where a line may begin; BreakLines then groups them for a given room, and
 * PlacePieces assigns pens. Token and line widths are kept at text size 1, so LayOutText can try
 * smaller sizes without measuring again, dividing the room by the size instead. Lines hold spans
 * into the token vector, which therefore has to outlive them.
 */
#include "engine/ui/text_layout.h"

#include <charconv>
#include <span>
#include <utility>

#include "engine/ui/utf8.h"

namespace zq::ui {
namespace {

constexpr float kShrinkStep = 0.94f;
/// A last line shorter than this part of the longest is spread over the others.
constexpr float kShortestLastLine = 0.5f;
constexpr int kBalancingSteps = 10;
/// Lets a box that was sized to its text hold it in spite of rounding.
constexpr float kFitTolerance = 0.01f;
constexpr char32_t kJoiner = 0x200d;
constexpr std::u32string_view kNeverStartsLine = U"，。、！？：；）」』】》…ー!?:;%),.";

enum class Kind { Blank, LineBreak, Digit, Latin, Cyrillic, Thai, FullWidth, Emoji, Other };

constexpr bool Within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }
constexpr bool IsFlagLetter(char32_t c) { return Within(c, 0x1f1e6, 0x1f1ff); }

/// Accents, variation selectors, joiners and skin tones belong to the character before them.
constexpr bool IsMark(char32_t c) {
    return Within(c, 0x300, 0x36f) || Within(c, 0xfe00, 0xfe0f) || c == kJoiner ||
           Within(c, 0x1f3fb, 0x1f3ff);
}

Kind KindOf(char32_t c) {
    // Tested before blanks, since a line break also lies below the space character.
    if (c == '\n') return Kind::LineBreak;
    if (c <= ' ') return Kind::Blank;
    if (Within(c, '0', '9')) return Kind::Digit;
    if (c < 0x250 || Within(c, 0x1e00, 0x1eff) || Within(c, 0x2010, 0x2027)) return Kind::Latin;
    if (Within(c, 0x400, 0x52f)) return Kind::Cyrillic;
    if (Within(c, 0xe00, 0xe7f)) return Kind::Thai;
    if (IsFullWidth(c)) return Kind::FullWidth;
    return IsEmoji(c) ? Kind::Emoji : Kind::Other;
}

std::optional<Color> ParseColor(std::string_view value) {
    static constexpr std::pair<std::string_view, unsigned> kNamed[] = {
        {"white", 0xffffff}, {"black", 0x000000},  {"red", 0xef4b4b},    {"green", 0x6ee05f},
        {"blue", 0x3f9bff},  {"yellow", 0xffe14d}, {"orange", 0xff9d2e}, {"purple", 0xb866f5}};
    for (const auto& [name, rgb] : kNamed) {
        if (value == name) return Color::Rgb(rgb);
    }
    if (!value.starts_with('#') || (value.size() != 7 && value.size() != 9)) return {};
    unsigned hex = 0;
    const char* end = value.data() + value.size();
    if (std::from_chars(value.data() + 1, end, hex, 16).ptr != end) return {};
    // Nine characters carry a fourth byte, split off as a fraction: a final 80 gives 128 / 255,
    // about 0.5.
    return value.size() == 7 ? Color::Rgb(hex) : Color::Rgb(hex >> 8, float(hex & 255) / 255);
}

/// Takes a tag off the front of `text`. Anything that is not a well-formed tag stays as text.
bool TakeTag(std::string_view& text, std::vector<Color>& colors) {
    constexpr std::string_view kOpen = "<color=", kClose = "</color>";
    if (text.starts_with(kClose)) {
        // A closing tag without an opening one is still swallowed, but changes no color.
        if (!colors.empty()) colors.pop_back();
        text.remove_prefix(kClose.size());
        return true;
    }
    if (!text.starts_with(kOpen)) return false;
    const size_t end = text.find('>');
    if (end == text.npos) return false;
    const auto color = ParseColor(text.substr(kOpen.size(), end - kOpen.size()));
    if (!color) return false;
    colors.push_back(*color);
    text.remove_prefix(end + 1);
    return true;
}

struct Token {
    Kind kind;
    std::string text;
    std::optional<Color> color;
    bool mayStartLine = false;
    float width = 0;  ///< At text size 1.
};

bool Continues(const Token& token, char32_t previous, char32_t c) {
    if (token.kind == Kind::Blank || token.kind == Kind::LineBreak) return false;
    if (IsMark(c) || previous == kJoiner) return true;
    constexpr size_t kOneFlagLetter = 4;
    // A flag is a pair of letters of four bytes each. A token of exactly four bytes still lacks
    // its second, so a third letter starts the next flag.
    if (IsFlagLetter(c)) return IsFlagLetter(previous) && token.text.size() == kOneFlagLetter;
    // Only these kinds gather into words; without a mark or joiner, each digit, ideograph or emoji
    // becomes a token of its own.
    return token.kind == KindOf(c) &&
           (token.kind == Kind::Latin || token.kind == Kind::Cyrillic || token.kind == Kind::Thai);
}

bool MayBreakBetween(Kind before, char32_t c) {
    // Blanks stay at the end of the line before, and closing punctuation stays with the character
    // it follows.
    if (KindOf(c) == Kind::Blank || kNeverStartsLine.find(c) != kNeverStartsLine.npos) return false;
    return before == Kind::Blank || before == Kind::FullWidth || IsFullWidth(c);
}

std::vector<Token> Tokenize(std::string_view text, bool rich, const MeasurePiece& measure) {
    std::vector<Token> tokens;
    std::vector<Color> colors;
    char32_t previous = 0;
    while (!text.empty()) {
        if (rich && TakeTag(text, colors)) continue;
        const char32_t c = TakeCharacter(text);
        const auto color = colors.empty() ? std::nullopt : std::optional(colors.back());
        // A change of color splits a word into two tokens, but the second gets no `mayStartLine`,
        // so the word still wraps as one.
        if (tokens.empty() || tokens.back().color != color ||
            !Continues(tokens.back(), previous, c)) {
            const bool mayStartLine = !tokens.empty() && MayBreakBetween(tokens.back().kind, c);
            tokens.push_back({KindOf(c), {}, color, mayStartLine});
        }
        // Tabs, line breaks and other control characters are stored as plain spaces.
        AppendCharacter(tokens.back().text, std::max(c, U' '));
        previous = c;
    }
    for (Token& token : tokens)
        token.width = token.kind == Kind::LineBreak ? 0 : measure(token.text);
    return tokens;
}

struct Line {
    std::span<const Token> tokens;
    float width = 0;
};

/// Takes as many tokens as fit into `room`, but at least one word.
Line TakeLine(std::span<const Token>& rest, float room) {
    size_t end = 0, lastBreak = 0;
    bool wrapped = false;
    for (float width = 0; end < rest.size() && rest[end].kind != Kind::LineBreak; ++end) {
        if (rest[end].mayStartLine) lastBreak = end;
        width += rest[end].width;
        // Blanks may hang over the edge without forcing a wrap. With no earlier break the line
        // runs on, so each call consumes something and BreakLines ends. Widths 3, blank 1 and 3 in
        // a room of 5 overflow at the third token; the line falls back to the first two, then
        // loses its blank and measures 3.
        wrapped = width > room && lastBreak > 0 && rest[end].kind != Kind::Blank;
        if (wrapped) break;
    }
    Line line{rest.first(wrapped ? lastBreak : end)};
    // Skips the line break itself, which belongs to neither line. One at the very end of the text
    // therefore adds no empty line.
    rest = rest.subspan(wrapped ? lastBreak : std::min(end + 1, rest.size()));
    while (wrapped && !line.tokens.empty() && line.tokens.back().kind == Kind::Blank) {
        line.tokens = line.tokens.first(line.tokens.size() - 1);
    }
    for (const Token& token : line.tokens) line.width += token.width;
    return line;
}

std::vector<Line> BreakLines(std::span<const Token> tokens, float room) {
    std::vector<Line> lines;
    while (!tokens.empty()) lines.push_back(TakeLine(tokens, room));
    return lines;
}

/// The same lines in the narrowest room that needs no more of them, so that a paragraph does not
/// end on a lone word. Lines that are already even stay as they are.
std::vector<Line> Balance(std::span<const Token> tokens, float room, std::vector<Line> lines) {
    float longest = 0;
    for (const Line& line : lines) longest = std::max(longest, line.width);
    if (lines.size() < 2 || lines.back().width >= longest * kShortestLastLine) return lines;
    // Bisects the room: `high` is a width known to need no more lines, `low` one that is too
    // narrow. Ten halvings bring them within a thousandth of the longest line.
    float low = 0, high = longest;
    for (int step = 0; step < kBalancingSteps; ++step) {
        const float middle = (low + high) / 2;
        (BreakLines(tokens, middle).size() <= lines.size() ? high : low) = middle;
    }
    // If a single long word already exceeds the room, narrowing gains nothing and the given lines
    // stay.
    return high < room ? BreakLines(tokens, high) : lines;
}

Vector2 Extent(const std::vector<Line>& lines, float lineHeight) {
    // The first line counts as 1 and each further one as the line height: three lines at 1.2 make
    // 3.4 text sizes.
    Vector2 extent{0, lines.empty() ? 0 : 1 + float(lines.size() - 1) * lineHeight};
    for (const Line& line : lines) extent.x = std::max(extent.x, line.width);
    return extent;
}

void PlacePieces(const std::vector<Line>& lines, const TextStyle& style, Vector2 boxSize,
                 TextBlock& block) {
    const float widthScale = block.size * block.condense;
    const float top = block.extent.y + (boxSize.y - block.extent.y) * style.align.y;
    // Centers the capitals in the line. At size 40 the baseline lies 34 below the top, so capitals
    // 28 high leave 6 above and 6 below.
    float baseline = top - block.size * (1 + kCapHeight) / 2;
    for (const Line& line : lines) {
        float x = (boxSize.x - line.width * widthScale) * style.align.x;
        for (const Token& token : line.tokens) {
            if (token.kind != Kind::Blank) {
                block.pieces.push_back({token.text, token.color, {x, baseline}});
            }
            x += token.width * widthScale;
        }
        baseline -= block.size * style.lineHeight;
    }
}

}  // namespace

bool IsFullWidth(char32_t c) {
    return Within(c, 0x2e80, 0xa4cf) || Within(c, 0xac00, 0xd7af) || Within(c, 0xf900, 0xfaff) ||
           Within(c, 0xff00, 0xffef) || Within(c, 0x20000, 0x3ffff);
}

bool IsEmoji(char32_t c) { return Within(c, 0x1f000, 0x1faff) || Within(c, 0x2600, 0x27bf); }

TextBlock LayOutText(std::string_view text, const TextStyle& style, Vector2 boxSize,
                     const MeasurePiece& measure) {
    const std::vector<Token> tokens = Tokenize(text, style.rich, measure);
    const Vector2 room = boxSize + Vector2{kFitTolerance, kFitTolerance};
    TextBlock block{.size = style.size};
    std::vector<Line> lines;
    while (true) {
        // Wraps anew at each size, because smaller text fits more on a line. Rounding down makes
        // every step a real decrease, as in 40, 37, 34, until the text fits or reaches the
        // minimum.
        lines = BreakLines(tokens, style.wrap ? room.x / block.size : INFINITY);
        block.extent = Extent(lines, style.lineHeight) * block.size;
        const bool fits = block.extent.x <= room.x && block.extent.y <= room.y;
        if (fits || block.size <= std::max(style.minSize, 1.0f)) break;
        block.size = std::max(style.minSize, std::floor(block.size * kShrinkStep));
    }
    if (style.wrap) {
        // Balancing waits for the final size, and the extent is taken again because the lines may
        // have changed.
        lines = Balance(tokens, room.x / block.size, std::move(lines));
        block.extent = Extent(lines, style.lineHeight) * block.size;
    }
    if (block.extent.x > room.x && boxSize.x > 0) {
        // Squeezes what shrinking could not fit: a line of 125 in a box of 100 is drawn at 0.8 of
        // its width.
        block.condense = boxSize.x / block.extent.x;
        block.extent.x = boxSize.x;
    }
    PlacePieces(lines, style, boxSize, block);
    return block;
}

}  // namespace zq::ui
