#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zq::server {

using Json = nlohmann::json;

/// Parses text from a peer. Gives nothing unless it is one JSON object, in valid UTF-8, that is
/// shallow enough to be copied and written without exhausting the stack.
std::optional<Json> ParseObject(std::string_view text);

/// Compact text. Bytes that are not UTF-8 become U+FFFD.
std::string ToText(const Json& value);

/// The value as a whole number, when it is one and lies in the range.
std::optional<int64_t> IntegerBetween(const Json& value, int64_t least, int64_t most);

}  // namespace zq::server
