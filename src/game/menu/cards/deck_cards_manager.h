#pragma once

#include "engine/ui/label.h"
#include "engine/ui/tweens.h"
#include "game/data/card.h"

namespace zq::framework {
class MainCard;
}

namespace zq::menu {

class ArmyPropertyItem;

/// A card as it fights, one level above its own: a slot of the deck, or a card that may take one.
class DeckCard final : public Component {
public:
    static void Describe(Fields<DeckCard>& fields);

    /// A card of level 0 is one that the player does not hold, and shows as an empty slot.
    void UpdateCard(const data::Card& newCard);
    void OnCardClicked() { clickDelegate.Raise(card); }

    Event<const data::Card&> clickDelegate;

private:
    Ref<framework::MainCard> mainCard;
    Ref<ui::Label> levelText, nameText;
    Ref<SceneObject> emptySlot;
    Ref<ui::Bump> changeAnimation;

    data::Card card;
};

/// The deck tab: the chosen deck's general and eight army cards, and the buttons of the three
/// decks. The decks live in the preferences; the back-end is only told of the chosen one.
class DeckCardsManager final : public Component, public Single<DeckCardsManager> {
public:
    static void Describe(Fields<DeckCardsManager>& fields);

    void SwitchToDeck(int deck);
    void UpdateDeckCards();
    void ClickCard(const data::Card& card);

private:
    void OnRegister() override;
    void UpdateDeckButtons();
    void UpdateGeneral();

    Ref<DeckCard> generalCard;
    std::vector<Ref<DeckCard>> armyCards;
    Ref<SceneObject> generalSummary;
    Ref<ArmyPropertyItem> generalTrigger, generalEffect;
    std::vector<Ref<ui::Image>> deckButtons;  ///< Each has its text below it.
    const ui::Sprite* selectedSprite = nullptr;
    const ui::Sprite* unselectedSprite = nullptr;
    Color selectedTextColor, unselectedTextColor;
};

/// The swap page, which lists the player's cards that may take one slot of the deck.
class ChangeDeckCardManager final : public Component, public Single<ChangeDeckCardManager> {
public:
    static void Describe(Fields<ChangeDeckCardManager>& fields);

    void OpenPage(const data::Card& card);
    void ClickCard(const data::Card& card);
    void ClosePage() { GetComponent<ui::Popup>()->Close(); }

private:
    const Template* cardPrefab = nullptr;
    Ref<SceneObject> cardsTransform;
    Ref<DeckCard> leavingCard;
    Ref<SceneObject> noChoiceNotice;

    data::Card wantChangeCard;
};

}  // namespace zq::menu
