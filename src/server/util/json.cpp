/*
 * Screens a peer's text before the JSON library parses it, and reports bad input as an empty
 * result instead of an exception.
 */
#include "server/util/json.h"

namespace zq::server {
namespace {

constexpr int kDeepestNesting = 24;

// Counts open brackets outside strings: the 25th level is refused. Brackets that don't match are
// left to the parser.
bool NestsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            inString = !inString;
        } else if (inString) {
            // Skips the escaped character, so that `\"` does not end the string.
            if (c == '\\') ++i;
        } else if (c == '{' || c == '[') {
            if (++depth > kDeepestNesting) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::optional<Json> ParseObject(std::string_view text) {
    // The parser takes a zero byte for the end of the text, and would ignore what follows it.
    if (NestsTooDeep(text) || text.find('\0') != std::string_view::npos) return std::nullopt;
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    // A failed parse yields a discarded value, which is no object either, so this covers both
    // cases.
    if (!value.is_object()) return std::nullopt;
    return value;
}

std::string ToText(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<int64_t> IntegerBetween(const Json& value, int64_t least, int64_t most) {
    if (!value.is_number_integer()) return std::nullopt;
    // Must come before the signed read, where 2^63 would turn negative.
    if (value.is_number_unsigned() && value.get<uint64_t>() > INT64_MAX) return std::nullopt;
    const auto number = value.get<int64_t>();
    if (number < least || number > most) return std::nullopt;
    return number;
}

}  // namespace zq::server
