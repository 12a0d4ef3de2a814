/*
 * Shows the details page of one card and leads on to its upgrade. ShowCardInfo keeps a copy of the
 * card, from which the property rows are built and which a click on the upgrade button hands to
 * UpgradeCardManager.
 */
#include "game/menu/cards/card_info_manager.h"

#include "engine/scene/register.h"
#include "engine/scene/template.h"
#include "game/data/application_model.h"
#include "game/menu/cards/army_property_item.h"
#include "game/menu/cards/card_info.h"
#include "game/menu/cards/property_manager.h"
#include "game/menu/cards/upgrade_card_manager.h"
#include "game/menu/page_manager.h"

namespace zq::menu {

REGISTER_COMPONENT(CardInfoManager)

void CardInfoManager::Describe(Fields<CardInfoManager>& fields) {
    fields.Add("cardInfo", &CardInfoManager::cardInfo).Required();
    fields.Add("upgradeButton", &CardInfoManager::upgradeButton).Required();
    fields.Add("coinText", &CardInfoManager::coinText).Required();
    fields.Add("medalText", &CardInfoManager::medalText).Required();
    fields.Add("propertyPrefab", &CardInfoManager::propertyPrefab).Required();
    fields.Add("propertiesTransform", &CardInfoManager::propertiesTransform).Required();
    fields.Action("clickUpgradeBtn", &CardInfoManager::clickUpgradeBtn);
}

void CardInfoManager::ShowCardInfo(const data::Card& shown) {
    card = shown;
    cardInfo->UpdateCard(card);
    coinText->SetNumber(card.upgradeCoin);
    medalText->SetText(fmt::format("+{}", card.upgradeMedal));
    // Needs a level above 0 and enough copies, but not the coins: those are checked on the click,
    // so a player who is short of them gets a message instead of a dead button.
    upgradeButton->interactable = card.level > 0 && card.amount >= card.upgradeAmount;
    UpdateProperties();
    ShowPage(Object());
}

void CardInfoManager::UpdateProperties() {
    // The rows of the card shown before must go first, or the new ones would pile up below them.
    DestroyChildren(*propertiesTransform);
    for (const std::string_view key : PropertyManager::GetPropertyStringArray(card.name)) {
        SceneObject& row = Instantiate(*propertyPrefab, propertiesTransform.Get());
        row.SetName(std::string(key));
        row.GetComponent<ArmyPropertyItem>()->SetupPropertyInfo(card, key);
    }
}

void CardInfoManager::clickUpgradeBtn() {
    if (data::ApplicationModel::Instance()->GetCoin() < card.upgradeCoin) {
        // The page stays open here; it closes only once the upgrade page has been given the card.
        return MainMessageManager::instance()->ShowCoinNotEnoughMessage();
    }
    UpgradeCardManager::instance()->ShowUpgradeCardPage(card);
    Object().SetActive(false);
}

}  // namespace zq::menu
