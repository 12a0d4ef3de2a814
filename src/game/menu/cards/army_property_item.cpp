/*
 * Fills one row of a card's details from a property name, which serves as the key for the icon,
 * the label and the value alike. PropertyManager supplies the value for the card, and ValueText
 * decides how it reads.
 */
#include "game/menu/cards/army_property_item.h"

#include "engine/scene/register.h"
#include "game/framework/localization_manager.h"
#include "game/framework/resource_manager.h"
#include "game/menu/cards/property_manager.h"

namespace zq::menu {

using framework::LocalizationManager;

namespace {

/// For what a card does not have, such as a turret's speed.
constexpr const char* kNoValue = "–";

// The first match wins: a text value is localized and never shows a gain, a number of 0 becomes
// the dash, and other numbers are formatted. The gain is added only if the caller asks for it and
// the next level's value is not 0.
std::string ValueText(const Property& property, bool showsGain, std::string_view gainColor) {
    if (!property.propertyValueString.empty()) {
        return LocalizationManager::GetLocalizedValue(property.propertyValueString);
    }
    if (property.propertyValue == 0) return kNoValue;
    const std::string value = property.Format(property.propertyValue);
    if (!showsGain || property.nextLevelPropertyValue == 0) return value;
    return WithGain(value, property.Format(property.nextLevelPropertyValue), gainColor);
}

}  // namespace

REGISTER_COMPONENT(ArmyPropertyItem)

void ArmyPropertyItem::Describe(Fields<ArmyPropertyItem>& fields) {
    fields.Add("iconImage", &ArmyPropertyItem::iconImage).Required();
    fields.Add("nameText", &ArmyPropertyItem::nameText).Required();
    fields.Add("valueText", &ArmyPropertyItem::valueText).Required();
    fields.Add("hexColorString", &ArmyPropertyItem::hexColorString);
}

void ArmyPropertyItem::SetupPropertyInfo(const data::Card& card, std::string_view propertyName) {
    iconImage->SetSprite(framework::ResourceManager::GetPropertyIcon(propertyName));
    LocalizationManager::SetText(*nameText, propertyName);
    const Property property = PropertyManager::GetProperty(card, propertyName);
    // Holding exactly the needed copies is enough: 20 of 20 shows the gain, 19 of 20 does not.
    valueText->SetText(ValueText(property, card.amount >= card.upgradeAmount, hexColorString));
}

}  // namespace zq::menu
