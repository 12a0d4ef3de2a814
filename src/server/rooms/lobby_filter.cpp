/*
 * Turns a search condition into alternatives, each a list of ranges, and tests a room's properties
 * against them. Parsing looks one token ahead: an outer loop splits on OR, an inner one on AND,
 * and a single bad comparison rejects the whole text. Since each operator becomes a range,
 * matching needs no knowledge of the operators.
 */
#include "server/rooms/lobby_filter.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace zq::server {
namespace {

constexpr size_t kLongestFilter = 256;

// The minus sign counts as part of a word, so "-5" is one token. The unsigned parameter matters,
// as isalnum is undefined for negative values.
bool IsWordCharacter(unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; }

bool IsSignCharacter(char c) { return c == '<' || c == '>' || c == '=' || c == '!'; }

}  // namespace

// Its tokens are views into the text given, which must outlive it.
class LobbyFilter::Parser {
public:
    explicit Parser(std::string_view text) : rest(text) { Advance(); }

    bool AtEnd() const { return token.empty(); }

    // Only the token is folded to upper case, so `word` must be given in capitals. Without a match
    // the token stays for the next try.
    bool Take(std::string_view word) {
        const auto upper = [](unsigned char c) { return static_cast<char>(std::toupper(c)); };
        if (!std::ranges::equal(token, word, {}, upper)) return false;
        Advance();
        return true;
    }

    // A failure may already have consumed tokens, so the caller must give up rather than try
    // another reading.
    std::optional<Comparison> TakeComparison() {
        if (AtEnd() || !std::isalpha(static_cast<unsigned char>(token[0]))) return std::nullopt;
        const std::string name(Advance());
        if (Take("BETWEEN")) {
            const auto least = TakeInteger();
            // Takes BETWEEN's own AND here, before the loop in Parse could read it as joining two
            // comparisons.
            const auto most = Take("AND") ? TakeInteger() : std::nullopt;
            if (!least || !most) return std::nullopt;
            return Comparison{name, *least, *most};
        }
        const std::string_view sign = Advance();
        const auto value = TakeInteger();
        if (!value) return std::nullopt;
        if (sign == "=") return Comparison{name, *value, *value};
        if (sign == "!=" || sign == "<>") return Comparison{name, *value, *value, false};
        // Bounds are inclusive: "< 5" becomes most = 4. The 64-bit value keeps this from
        // overflowing at the lowest 32-bit integer.
        if (sign == "<") return Comparison{.name = name, .most = *value - 1};
        if (sign == "<=") return Comparison{.name = name, .most = *value};
        if (sign == ">") return Comparison{.name = name, .least = *value + 1};
        if (sign == ">=") return Comparison{.name = name, .least = *value};
        return std::nullopt;
    }

private:
    std::optional<int64_t> TakeInteger() {
        const std::string_view digits = Advance();
        int32_t value = 0;
        const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value);
        // Rejects an empty token, a number beyond 32 bits, and trailing characters as in "12ab".
        if (error != std::errc() || end != digits.end()) return std::nullopt;
        return value;
    }

    /// Moves to the next token, and gives the one it leaves.
    std::string_view Advance() {
        const std::string_view previous = token;
        while (rest.starts_with(' ')) rest.remove_prefix(1);
        auto end = std::ranges::find_if_not(rest, IsWordCharacter);
        if (end == rest.begin()) end = std::ranges::find_if_not(rest, IsSignCharacter);
        // Any other character becomes a token by itself, so parsing always moves on. At the end of
        // the text the token is empty, which AtEnd relies on. "a>=-5" gives "a", ">=", "-5".
        token = rest.substr(0, std::max<size_t>(1, end - rest.begin()));
        rest.remove_prefix(token.size());
        return previous;
    }

    std::string_view rest;
    std::string_view token;
};

std::optional<LobbyFilter> LobbyFilter::Parse(std::string_view text) {
    if (text.size() > kLongestFilter) return std::nullopt;
    LobbyFilter filter;
    Parser parser(text);
    if (parser.AtEnd()) return filter;
    do {
        // AND binds tighter: "a=1 OR b=2 AND c=3" gives {a}, {b, c}.
        auto& all = filter.alternatives.emplace_back();
        do {
            const std::optional<Comparison> comparison = parser.TakeComparison();
            if (!comparison) return std::nullopt;
            all.push_back(*comparison);
        } while (parser.Take("AND"));
    } while (parser.Take("OR"));
    // Leftover text, as in "a=1 b=2", makes the filter invalid.
    if (!parser.AtEnd()) return std::nullopt;
    return filter;
}

bool LobbyFilter::Matches(const RoomProperties& properties) const {
    const auto holds = [&](const Comparison& comparison) {
        const auto property = properties.find(comparison.name);
        // Returns before the inversion below, or "!=" would hold for a missing property.
        if (property == properties.end()) return false;
        const bool isInside =
            property->second >= comparison.least && property->second <= comparison.most;
        return isInside == comparison.wantsInside;
    };
    const auto allHold = [&](const auto& all) { return std::ranges::all_of(all, holds); };
    // any_of is false for an empty list, so the empty filter needs its own check.
    return alternatives.empty() || std::ranges::any_of(alternatives, allHold);
}

}  // namespace zq::server
