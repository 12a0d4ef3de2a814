#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zq::data {

/// A card of a seat's deck: its name and the level that the back-end holds for it. The battle
/// plays it one level higher, as it does the player's own cards.
struct RecordedCard {
    std::string name;
    int level = 0;

    bool operator==(const RecordedCard&) const = default;
};

/// One seat of a room battle as the back-end recorded it when the battle began. Both phones and
/// the server's judge play by this, not by what the other phone says of itself.
struct SeatRecord {
    std::string name;
    int level = 0;
    int medal = 0;
    std::string generalName;
    int generalLevel = 0;            ///< As stored.
    std::vector<RecordedCard> deck;  ///< The deck against a human, in its order of play.
    /// A house account, which takes its opponent's level.
    bool isTester = false;

    bool operator==(const SeatRecord&) const = default;
};

/// What the room hands both phones, and the judge, when a room battle begins.
struct BattleRecords {
    std::uint32_t seed = 0;  ///< Shuffles both hands, so that each phone can follow the other's.
    std::array<SeatRecord, 2> seats;  ///< Seat 0 is the room's master.

    bool operator==(const BattleRecords&) const = default;
};

}  // namespace zq::data
