/*
 * Shows the chosen deck and lets the player swap its cards. A tap on a slot raises clickDelegate,
 * which DeckCardsManager passes on to the page of ChangeDeckCardManager; a tap on a choice there
 * writes the new name to the preferences, redraws the deck and reports it through MainManager. The
 * preferences give a card's name for a deck, type and slot, and CardInSlot looks that name up in
 * the model on every redraw. A change must therefore reach the preferences before UpdateDeckCards
 * runs.
 */
#include "game/menu/cards/deck_cards_manager.h"

#include "engine/scene/register.h"
#include "engine/scene/template.h"
#include "engine/ui/scroll_view.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/framework/localization_manager.h"
#include "game/framework/main_card.h"
#include "game/menu/cards/army_property_item.h"
#include "game/menu/cards/card_tab_manager.h"
#include "game/menu/cards/property_manager.h"
#include "game/menu/main_manager.h"
#include "game/menu/page_manager.h"
#include "game/services/facebook_manager.h"

namespace zq::menu {
namespace {

using data::ApplicationModel;
using data::Card;
using data::GamePreferences;
using framework::LocalizationManager;

// Both bounds are inclusive. A card whose cost lies outside them is never offered for a swap, even
// when the player holds it.
constexpr int kLowestCost = 1;
constexpr int kHighestCost = 10;

/// For a name that the model does not know, a card of level 0 by which the slot can be found again.
Card CardInSlot(Card::Type type, int slot) {
    const std::string name = GamePreferences::GetDeckCard(GamePreferences::GetDeck(), type, slot);
    const Card* card = ApplicationModel::Instance()->GetCardByName(name);
    // A known card of the wrong type is treated like an unknown one. The placeholder keeps the
    // stored name, which is what SlotOf compares.
    return card && card->type == type ? *card : Card{.name = name, .type = type};
}

/// The first slot of the chosen deck that holds the card.
std::optional<int> SlotOf(const Card& card) {
    const int slots = card.type == Card::Type::Army ? GamePreferences::kArmySlots : 1;
    for (int slot = 0; slot < slots; ++slot) {
        if (CardInSlot(card.type, slot).name == card.name) return slot;
    }
    return std::nullopt;
}

// Leaves out cards not found yet, cards outside the cost bounds, and army cards already in the
// deck. Generals skip the last test, so the present general stays among the choices.
std::vector<Card> CardsThatMayJoin(Card::Type type) {
    std::vector<Card> cards = SortedCards(type);
    std::erase_if(cards, [](const Card& card) {
        const bool isPlayable = card.energyCosts >= kLowestCost && card.energyCosts <= kHighestCost;
        // SlotOf is tested for having a value, not for its number, so a card in slot 0 counts as
        // held too.
        return card.level == 0 || !isPlayable || (card.type == Card::Type::Army && SlotOf(card));
    });
    return cards;
}

}  // namespace

REGISTER_COMPONENT(DeckCard)

void DeckCard::Describe(Fields<DeckCard>& fields) {
    fields.Add("mainCard", &DeckCard::mainCard).Required();
    fields.Add("levelText", &DeckCard::levelText).Required();
    fields.Add("nameText", &DeckCard::nameText).Required();
    fields.Add("emptySlot", &DeckCard::emptySlot).Required();
    fields.Add("changeAnimation", &DeckCard::changeAnimation).Required();
    fields.Action("OnCardClicked", &DeckCard::OnCardClicked);
}

void DeckCard::UpdateCard(const Card& newCard) {
    // The first fill of a slot is silent, and so is a new level of the same card; only a different
    // name plays the animation.
    if (!card.name.empty() && card.name != newCard.name) changeAnimation->Play();
    // Stored before the early return below, so that a tap on an empty slot still passes on the
    // type and name of its placeholder.
    card = newCard;
    const bool isHeld = card.level > 0;
    mainCard->Object().SetActive(isHeld);
    emptySlot->SetActive(!isHeld);
    LocalizationManager::SetText(*nameText, isHeld ? card.name : "empty_deck_slot");
    if (!isHeld) return;
    mainCard->UpdateInfo(card);
    // The gain is added to whatever the label holds now, so that has to be the bare level on each
    // call: "4" becomes "4 +1", but a text already extended would get a second gain.
    levelText->SetText(WithGain(levelText->Text(), "1", "yellow"));
}

REGISTER_COMPONENT(DeckCardsManager)

void DeckCardsManager::Describe(Fields<DeckCardsManager>& fields) {
    using Self = DeckCardsManager;
    fields.Add("generalCard", &Self::generalCard).Required();
    fields.Add("armyCards", &Self::armyCards).Required();
    fields.Add("generalSummary", &Self::generalSummary).Required();
    fields.Add("generalTrigger", &Self::generalTrigger).Required();
    fields.Add("generalEffect", &Self::generalEffect).Required();
    fields.Add("deckButtons", &Self::deckButtons).Required();
    fields.Add("selectedSprite", &Self::selectedSprite).Required();
    fields.Add("unselectedSprite", &Self::unselectedSprite).Required();
    fields.Add("selectedTextColor", &Self::selectedTextColor);
    fields.Add("unselectedTextColor", &Self::unselectedTextColor);
    fields.Action("SwitchToDeck", &Self::SwitchToDeck);
}

void DeckCardsManager::OnRegister() {
    for (DeckCard* slot : Object().GetComponentsInChildren<DeckCard>(true)) {
        slot->clickDelegate.Subscribe(*this, &DeckCardsManager::ClickCard);
    }
}

void DeckCardsManager::SwitchToDeck(int deck) {
    // The chosen deck is set first, since the redraw asks the preferences for it.
    GamePreferences::SetDeck(deck);
    UpdateDeckCards();
    MainManager::instance()->UpdateDeckDataToServer();
}

void DeckCardsManager::UpdateDeckCards() {
    UpdateDeckButtons();
    UpdateGeneral();
    // The position in armyCards is the slot number in the preferences, so the order of that field
    // decides which card appears where.
    for (int slot = 0; slot < int(armyCards.size()); ++slot) {
        armyCards[slot]->UpdateCard(CardInSlot(Card::Type::Army, slot));
    }
}

void DeckCardsManager::UpdateDeckButtons() {
    for (int i = 0; i < int(deckButtons.size()); ++i) {
        // Decks are numbered from 1 and buttons from 0: the button at index 0 stands for deck 1.
        const bool isSelected = i + 1 == GamePreferences::GetDeck();
        deckButtons[i]->SetSprite(isSelected ? selectedSprite : unselectedSprite);
        deckButtons[i]->Object().GetComponentInChildren<ui::Label>()->color =
            isSelected ? selectedTextColor : unselectedTextColor;
    }
}

void DeckCardsManager::UpdateGeneral() {
    const Card general = CardInSlot(Card::Type::General, 0);
    generalCard->UpdateCard(general);
    generalSummary->SetActive(general.level > 0);
    // With no general held, the two rows keep their old contents, hidden with the summary.
    if (general.level == 0) return;
    generalTrigger->SetupPropertyInfo(general, "trigger");
    generalEffect->SetupPropertyInfo(general, "effect");
}

void DeckCardsManager::ClickCard(const Card& card) {
    ChangeDeckCardManager::instance()->OpenPage(card);
}

REGISTER_COMPONENT(ChangeDeckCardManager)

void ChangeDeckCardManager::Describe(Fields<ChangeDeckCardManager>& fields) {
    using Self = ChangeDeckCardManager;
    fields.Needs<ui::Popup>();
    fields.Add("cardPrefab", &Self::cardPrefab).Required();
    fields.Add("cardsTransform", &Self::cardsTransform).Required();
    fields.Add("leavingCard", &Self::leavingCard).Required();
    fields.Add("noChoiceNotice", &Self::noChoiceNotice).Required();
    fields.Action("ClosePage", &Self::ClosePage);
}

void ChangeDeckCardManager::OpenPage(const Card& card) {
    // Kept until a choice is tapped, as ClickCard needs it to find the slot to overwrite.
    wantChangeCard = card;
    leavingCard->UpdateCard(card);
    DestroyChildren(*cardsTransform);
    const std::vector<Card> choices = CardsThatMayJoin(card.type);
    for (const Card& choice : choices) {
        SceneObject& object = Instantiate(*cardPrefab, cardsTransform.Get());
        object.SetName(choice.name);
        DeckCard& entry = *object.GetComponent<DeckCard>();
        entry.UpdateCard(choice);
        entry.clickDelegate.Subscribe(*this, &ChangeDeckCardManager::ClickCard);
    }
    noChoiceNotice->SetActive(choices.empty());
    cardsTransform->GetComponentInParent<ui::ScrollView>()->JumpTo(0);
    ShowPage(Object());
}

void ChangeDeckCardManager::ClickCard(const Card& card) {
    // The slot is searched by name at the moment of the tap. If the chosen deck does not hold that
    // card, nothing is written, but the redraw, the report and the closing still follow.
    if (const std::optional<int> slot = SlotOf(wantChangeCard)) {
        GamePreferences::SetDeckCard(GamePreferences::GetDeck(), card.type, *slot, card.name);
    }
    DeckCardsManager::instance()->UpdateDeckCards();
    MainManager::instance()->UpdateDeckDataToServer();
    ClosePage();
    services::FacebookManager::LogChangeDeckCard();
}

}  // namespace zq::menu
