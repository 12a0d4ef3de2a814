#pragma once

#include <string>

#include "engine/core/enum_names.h"

namespace zq {
class Json;
}

namespace zq::data {

/// One card of the game, as the back-end sends it and as the player model keeps it. Its name is
/// also that of its picture, its unit template and its text.
struct Card {
    enum class Type { General, Army };
    enum class Rarity { Common, Rare, Epic };

    std::string name;
    int level = 0;   ///< 0 until the player has found the card.
    int amount = 0;  ///< Copies held toward the next upgrade.
    Rarity rarity = Rarity::Epic;
    Type type = Type::General;
    int energyCosts = 0;
    int upgradeAmount = 0;  ///< Copies that the next upgrade takes.
    int upgradeCoin = 0;
    int upgradeMedal = 0;  ///< Progress toward the player's next level that the upgrade gives.
    int deployZone = 1;    ///< 0: anywhere on the field; otherwise only in the own zones.
    int rewardAmount = 0;  ///< Copies that a box just gave. Only for display; never sent.

    Card CopyCard() const { return *this; }
    void ReadJson(const Json& json);
    bool operator==(const Card&) const = default;
};

// Preference keys and back-end requests hold these names.
ENUM_NAMES(Card::Type, "General", "Army")
ENUM_NAMES(Card::Rarity, "Common", "Rare", "Epic")

}  // namespace zq::data
