#pragma once

#include <string_view>

namespace zq {
struct Template;
}

namespace zq::framework {

/// Finds what the game shows or makes for a card by the card's name. What is missing is logged as
/// an error and comes back as none.
class ResourceManager {
public:
    /// The template of a card, a troop or a general.
    static const Template* GetArmyPrefab(std::string_view name);
};

/// The same lookups, in the words of the pages that deal in cards.
class CardManager {
public:
    static const Template* GetCardCharacterPrefab(std::string_view name) {
        return ResourceManager::GetArmyPrefab(name);
    }
};

}  // namespace zq::framework
