/*
 * Passes one card to its tile, and writes its name and rarity beside it, with the rarity's colour
 * on both the text and the image.
 */
#include "game/menu/cards/card_info.h"

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/framework/localization_manager.h"
#include "game/framework/main_card.h"

namespace zq::menu {

REGISTER_COMPONENT(CardInfo)

void CardInfo::Describe(Fields<CardInfo>& fields) {
    fields.Add("mainCard", &CardInfo::mainCard).Required();
    fields.Add("nameText", &CardInfo::nameText).Required();
    fields.Add("rarityText", &CardInfo::rarityText).Required();
    fields.Add("rarityImage", &CardInfo::rarityImage).Required();
}

// Keeps no copy of the card, so a caller whose card has changed must call this again to refresh
// the block.
void CardInfo::UpdateCard(const data::Card& card) {
    mainCard->UpdateInfo(card);
    framework::LocalizationManager::SetText(*nameText, card.name);
    framework::LocalizationManager::SetText(*rarityText, framework::RarityKey(card.rarity));
    rarityText->color = framework::RarityColor(card.rarity);
    rarityImage->color = framework::RarityColor(card.rarity);
}

}  // namespace zq::menu
