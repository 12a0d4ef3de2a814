#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "server/backend/model/economy.h"

namespace zq::server {

struct OwnedCard {
    int level = 0;
    int copies = 0;

    bool operator==(const OwnedCard&) const = default;
};

struct SlotBox {
    /// Empty in a free slot.
    std::string kind;
    int warZone = 1;
    /// Unix milliseconds; 0 until the player starts the timer.
    int64_t opensAt = 0;
    /// The first box that a player wins is filled so that the tutorial can go on.
    bool isFirst = false;

    bool operator==(const SlotBox&) const = default;
};

/// Everything that the back-end keeps about one player. It is loaded and saved whole.
struct Player {
    static constexpr int kNoStake = -1;

    /// Adds copies of a card. The first ever found makes it level 1.
    void AddCopies(const std::string& card, int copies);
    void AddCoins(int amount);
    void AddGems(int amount);
    void AddMedals(int amount);
    void AddProgress(int amount);
    /// Level 0 for a card not found yet.
    OwnedCard Card(const std::string& card) const;

    bool operator==(const Player&) const = default;

    /// The store's own number; `userId` is the id that phones and operators see.
    int64_t key = 0;
    std::string userId;
    std::string name;
    std::string accountName;
    std::string country;
    bool isFirstLogin = true;

    int level = 1;
    int progress = 0;
    int medals = 0;
    int coins = 0;
    int gems = 0;
    std::map<std::string, OwnedCard> cards;
    /// The general, then eight armies.
    std::vector<std::string> deck;

    /// The medals held for the battle under way.
    int stake = kNoStake;
    /// The battle to which the stake belongs, and when it was taken (Unix milliseconds).
    std::string battle;
    int64_t stakedAt = 0;
    /// Whether the other player's win of that battle was paid while this one had said nothing of
    /// it: the battle has that end for both, and no start of the server hands the stake back.
    bool isStakeSettled = false;
    int boxesWon = 0;
    std::array<SlotBox, 4> slots;
    int64_t nextFreeBoxTime = -1;

    /// The UTC day to which the next two counts belong.
    int64_t day = 0;
    int gemVideosWatched = 0;
    ByRarity<int> dailyCardsBought{};

    /// The set of advertisement cards that the player was last shown, and what each slot has given.
    int64_t adSet = 0;
    std::array<int, 6> adCopiesTaken{};

    std::set<std::string> stages;
};

}  // namespace zq::server
