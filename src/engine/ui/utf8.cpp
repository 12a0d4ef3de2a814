/*
 * Converts between UTF-8 and single code points. TakeCharacter consumes at least one byte of a
 * non-empty view, so decoding ends even on malformed input, which yields replacement characters.
 */
#include "engine/ui/utf8.h"

#include <bit>

namespace zq::ui {
namespace {
constexpr char32_t kReplacement = 0xfffd;
constexpr char32_t kLastCharacter = 0x10ffff;
}  // namespace

char32_t TakeCharacter(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    // The leading one bits give the length: 0xe2 is 11100010, so three bytes. A single one marks a
    // stray trailing byte.
    const int length = std::countl_one(lead);
    if (length == 0) return lead;
    if (length == 1 || length > 4) return kReplacement;

    char32_t character = lead & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        // The unexpected byte stays in `text` and starts the next character.
        if (text.empty() || (text.front() & 0xc0) != 0x80) return kReplacement;
        character = character << 6 | (text.front() & 0x3f);
        text.remove_prefix(1);
    }
    return character > kLastCharacter ? kReplacement : character;
}

void AppendCharacter(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += char(character);
        return;
    }
    const int trailing = character < 0x800 ? 1 : (character < 0x10000 ? 2 : 3);
    // The cast keeps the low byte: two trailing bytes turn 0xff80 into 0x3fe0, hence the lead mark
    // 0xe0.
    text += char(0xff80 >> trailing | character >> 6 * trailing);
    for (int i = trailing - 1; i >= 0; --i) text += char(0x80 | (character >> 6 * i & 0x3f));
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) characters += TakeCharacter(text);
    return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) AppendCharacter(text, character);
    return text;
}

}  // namespace zq::ui
