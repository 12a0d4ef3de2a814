#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/card.h"

namespace zq::menu {

/// One row of what the pages tell about a card, such as its hit points.
struct Property {
    enum class PropertyValueType { String, Int, Float };

    /// A number as this row writes it: whole, or with one decimal.
    std::string Format(float number) const;

    std::string displayName;  ///< The key of the row's text, and the name of its icon.
    PropertyValueType propertyValueType = PropertyValueType::String;
    float propertyValue = 0;
    float nextLevelPropertyValue = 0;  ///< What the next level adds.
    std::string propertyValueString;   ///< The key of a String row's text.
};

/// Reads a card's properties from its unit template, so that the pages show what the battle uses.
class PropertyManager {
public:
    /// The keys of the rows that a card shows, in their order.
    static const std::vector<std::string_view>& GetPropertyStringArray(std::string_view cardName);
    /// At the card's stored level. A key that says nothing about the card gives an empty row.
    static Property GetProperty(const data::Card& card, std::string_view key);
};

/// "120 +12", with the gain in a colour, for a rich label.
std::string WithGain(std::string_view value, std::string_view gain, std::string_view color);

}  // namespace zq::menu
