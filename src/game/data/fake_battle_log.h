#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/records.h"

namespace zq::data {

/// A card that the player played, as the own phone queued it: in the player's own frame, with the
/// time of the match clock, counted from the start, at which it falls due.
struct PlayedCard {
    std::string name;
    int level = 1;
    float x = 0, y = 0, z = 0;
    float timeAfterStart = 0;

    bool operator==(const PlayedCard&) const = default;
};

/// All that a battle against the built-in opponent follows from, besides the game and the
/// back-end's balance rows: who played, the seed of the opponent's choices, when it began to
/// choose, and what the player played. The phone sends it with the result, and the back-end's judge
/// plays the battle again from it.
struct FakeBattleLog {
    /// The player as the phone knew itself when the battle began, and the arena.
    OpponentData player;
    int warZone = 1;
    /// The built-in opponent's profile, of which its general fights.
    OpponentData opponent;
    /// The player's first battle, which the opponent plays gently.
    bool isFirstBattle = false;
    std::uint32_t seed = 0;
    /// The match clock, counted from the start, of the step after which the opponent began: the
    /// first once play had started and the seed was known.
    float opponentBegan = 0;
    std::vector<PlayedCard> cards;
    /// How the phone saw the end: the steps that the battle ran, and the health of the player's
    /// towers 0, 1 and 2, then the opponent's. A replay that ends otherwise refutes the result.
    int steps = 0;
    std::array<float, 6> towerHealths{};

    bool operator==(const FakeBattleLog&) const = default;
};

/// The log as the JSON text that the result carries.
std::string ToText(const FakeBattleLog& log);
/// None when the text holds no such log.
std::optional<FakeBattleLog> FakeBattleLogFromText(const std::string& text);

}  // namespace zq::data
