#include "server/rooms/seat_records.h"

namespace zq::server {

void SeatRecords::Note(const std::string& player, std::string record, int64_t now) {
    const std::lock_guard lock(mutex);
    players[player] = {std::move(record), now};
    // A sweep now and then keeps the cost of one apart from the number of players.
    if (now - sweptAt < kKeptMs / 24) return;
    sweptAt = now;
    std::erase_if(players, [&](const auto& entry) { return now - entry.second.notedAt > kKeptMs; });
}

std::optional<std::string> SeatRecords::Find(const std::string& player) const {
    const std::lock_guard lock(mutex);
    const auto found = players.find(player);
    if (found == players.end()) return std::nullopt;
    return found->second.record;
}

}  // namespace zq::server
