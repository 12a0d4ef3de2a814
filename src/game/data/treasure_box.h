#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/card.h"

namespace zq::data {

/// A box of cards, coins and gems. One that was won waits in a slot until its timer has run out or
/// the player pays gems; the free box and the shop's boxes have no slot.
struct TreasureBox {
    enum class Status {
        Unlock,     ///< Locked; its timer has not been started.
        Unlocking,  ///< Its timer is running.
        Open,       ///< It can be opened for nothing.
    };

    std::string name;      ///< Its slot, "treasureBox1" to "treasureBox4"; empty without one.
    std::string typeName;  ///< Its kind, which also names its text and its chest model.
    int unlockHours = 0;
    int coin = 0;
    int gem = 0;
    int type = 0;  ///< Its picture: 2 big, 3 large, otherwise normal. Above 3 it needs no timer.
    int warZone = 1;
    /// When the timer *ends*, in Unix milliseconds; 0 until it is started.
    std::int64_t startUnlockTime = 0;
    std::vector<Card> cards;  ///< Known only once the box is opened; `amount` is the copies given.

    /// By the back-end's clock, which gave `startUnlockTime`.
    static double GetNowMilliseconds();
    /// A box is open as soon as less than a minute remains.
    Status GetStatus() const;
    int GetRemainingMinute() const;
    /// The price of opening it at once: a gem for every ten minutes or part of them.
    int GemCountToUnlock() const;

    void ReadJson(const Json& json);
    bool operator==(const TreasureBox&) const = default;
};

/// One entry for each box slot; a free one is empty or holds a box without a name.
using TreasureBoxSlots = std::vector<std::optional<TreasureBox>>;

}  // namespace zq::data
