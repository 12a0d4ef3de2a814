#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq::server {

using RoomProperties = std::map<std::string, int32_t, std::less<>>;

/// A condition on a room's properties, written like an SQL WHERE clause. It has a grammar of its
/// own and never meets a database:
///
///     filter     = [ all { "OR" all } ]
///     all        = comparison { "AND" comparison }
///     comparison = name ( ( "=" | "!=" | "<>" | "<" | "<=" | ">" | ">=" ) integer
///                       | "BETWEEN" integer "AND" integer )
class LobbyFilter {
public:
    /// Gives nothing for text outside the grammar. An empty filter matches every room.
    static std::optional<LobbyFilter> Parse(std::string_view text);

    /// A comparison with a property that is not there is false.
    bool Matches(const RoomProperties& properties) const;

private:
    /// Every comparison asks whether a value lies in a range.
    struct Comparison {
        std::string name;
        int64_t least = INT64_MIN;
        int64_t most = INT64_MAX;
        bool wantsInside = true;
    };
    class Parser;

    std::vector<std::vector<Comparison>> alternatives;
};

}  // namespace zq::server
