/*
 * Fills the tabs of the cards page and switches between them. The deck tab is left to
 * DeckCardsManager, while the army and general tabs pass through ShowCollection, which selects the
 * tab and has ArmyCardsManager rebuild its tiles from SortedCards. No list is kept between visits:
 * each one reads the model again, so a card that was found or upgraded in the meantime shows its
 * new state. The event for loaded user data opens the deck tab.
 */
#include "game/menu/cards/card_tab_manager.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/scene/template.h"
#include "engine/ui/scroll_view.h"
#include "game/data/application_model.h"
#include "game/framework/loading_manager.h"
#include "game/framework/main_card.h"
#include "game/menu/cards/deck_cards_manager.h"

namespace zq::menu {

using data::Card;

std::vector<Card> SortedCards(Card::Type type) {
    const data::ApplicationModel& model = *data::ApplicationModel::Instance();
    std::vector<Card> cards =
        type == Card::Type::Army ? model.GetArmyCards() : model.GetGeneralCards();
    // The pair compares rarity first, so a card of cost 5 still precedes one of cost 2 whose
    // rarity is higher. Cards equal in both keep the order in which the model gave them.
    std::ranges::stable_sort(
        cards, {}, [](const Card& card) { return std::pair(card.rarity, card.energyCosts); });
    return cards;
}

REGISTER_COMPONENT(ArmyCardsManager)

void ArmyCardsManager::Describe(Fields<ArmyCardsManager>& fields) {
    fields.Add("cardPrefab", &ArmyCardsManager::cardPrefab).Required();
    fields.Add("scrollView", &ArmyCardsManager::scrollView).Required();
    fields.Add("foundCardsTransform", &ArmyCardsManager::foundCardsTransform).Required();
    fields.Add("unfoundCardsTransform", &ArmyCardsManager::unfoundCardsTransform).Required();
    fields.Add("unfoundTitle", &ArmyCardsManager::unfoundTitle).Required();
}

void ArmyCardsManager::UpdateAllCards(Card::Type cardType) {
    // Army cards and generals take turns in these two containers, so the tiles of the last visit
    // must go before new ones are added.
    DestroyChildren(*foundCardsTransform);
    DestroyChildren(*unfoundCardsTransform);
    const std::vector<Card> cards = SortedCards(cardType);
    for (const Card& card : cards) {
        // Both groups stay sorted, because the loop hands out the tiles in list order.
        SceneObject& holder = card.level != 0 ? *foundCardsTransform : *unfoundCardsTransform;
        SceneObject& tile = Instantiate(*cardPrefab, &holder);
        tile.SetName(card.name);
        tile.GetComponent<framework::MainCard>()->UpdateInfo(card);
    }
    unfoundTitle->SetActive(std::ranges::count(cards, 0, &Card::level) > 0);
    scrollView->JumpTo(0);
}

REGISTER_COMPONENT(CardTabManager)

void CardTabManager::Describe(Fields<CardTabManager>& fields) {
    fields.Add("deckPage", &CardTabManager::deckPage).Required();
    fields.Add("armyCardsManager", &CardTabManager::armyCardsManager).Required();
    fields.Add("deckTab", &CardTabManager::deckTab).Required();
    fields.Add("armyTab", &CardTabManager::armyTab).Required();
    fields.Add("generalTab", &CardTabManager::generalTab).Required();
    fields.Add("selectColor1", &CardTabManager::selectColor1);
    fields.Add("selectColor2", &CardTabManager::selectColor2);
    fields.Add("unSelectColor1", &CardTabManager::unSelectColor1);
    fields.Add("unSelectColor2", &CardTabManager::unSelectColor2);
    fields.Action("SwithToDeckTab", &CardTabManager::SwithToDeckTab);
    fields.Action("SwithToArmyTab", &CardTabManager::SwithToArmyTab);
    fields.Action("SwithToGeneralTab", &CardTabManager::SwithToGeneralTab);
}

void CardTabManager::OnCreate() {
    framework::LoadingManager::instance()->loadUserDataComplete.Subscribe(
        *this, &CardTabManager::SwithToDeckTab);
}

void CardTabManager::SwithToDeckTab() {
    DeckCardsManager::instance()->UpdateDeckCards();
    Select(*deckTab);
}

void CardTabManager::ShowCollection(Card::Type cardType, const ui::Gradient& tab) {
    Select(tab);
    armyCardsManager->UpdateAllCards(cardType);
}

void CardTabManager::Select(const ui::Gradient& chosen) {
    // The tab is recognised by its address, so the argument must be one of the three members
    // themselves. A copy of deckTab would open the list and highlight no tab.
    const bool showsDeck = &chosen == deckTab.Get();
    deckPage->SetActive(showsDeck);
    armyCardsManager->Object().SetActive(!showsDeck);
    for (ui::Gradient* tab : {deckTab.Get(), armyTab.Get(), generalTab.Get()}) {
        tab->top = tab == &chosen ? selectColor1 : unSelectColor1;
        tab->bottom = tab == &chosen ? selectColor2 : unSelectColor2;
    }
}

}  // namespace zq::menu
