#pragma once

#include <string_view>

#include "engine/ui/picture.h"

namespace zq {
struct Template;
}

namespace zq::ui {
struct Sprite;
}

namespace zq::framework {

/// Finds what the game shows or makes for a card by the card's name. What is missing is logged as
/// an error and comes back as none.
class ResourceManager {
public:
    /// A card's picture. An image that is set to `grey` shows it as one that cannot be paid.
    static ui::Picture GetSprite(std::string_view name);
    /// The template of a card, a troop or a general.
    static const Template* GetArmyPrefab(std::string_view name);
    static const ui::Sprite* GetPropertyIcon(std::string_view key);
    /// An unknown code gives the flag of "US", and is no error.
    static ui::Picture GetCountryFlag(std::string_view countryCode);
};

/// The same lookups, in the words of the pages that deal in cards.
class CardManager {
public:
    static ui::Picture GetCardSprite(std::string_view name) {
        return ResourceManager::GetSprite(name);
    }
    static const Template* GetCardCharacterPrefab(std::string_view name) {
        return ResourceManager::GetArmyPrefab(name);
    }
};

}  // namespace zq::framework
