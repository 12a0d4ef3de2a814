#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace zq::server {

/// Each player as the back-end last stored them, in the form in which a room hands a seat of a
/// battle to both phones: the back-end notes a player after each request that it has answered,
/// and a room reads the two seats when their battle begins. The two run on different threads, so
/// every call takes a lock.
class SeatRecords {
public:
    /// A player who has asked nothing for this long is forgotten. Every phone that searches for a
    /// battle has asked something since: its login to the rooms is one request.
    static constexpr int64_t kKeptMs = 24 * 60 * 60'000;

    /// `record` is the JSON text of the seat's argument; `now` is in Unix milliseconds.
    void Note(const std::string& player, std::string record, int64_t now);
    /// What was last noted of the player.
    std::optional<std::string> Find(const std::string& player) const;

private:
    struct Noted {
        std::string record;
        int64_t notedAt = 0;
    };

    mutable std::mutex mutex;
    std::unordered_map<std::string, Noted> players;
    int64_t sweptAt = 0;
};

}  // namespace zq::server
