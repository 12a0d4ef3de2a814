#pragma once

#include "engine/ui/image.h"
#include "game/data/card.h"

namespace zq::ui {
class ScrollView;
}

namespace zq::menu {

/// The model's cards of one type in the order of every list: by rarity, then by cost.
std::vector<data::Card> SortedCards(data::Card::Type type);

/// The collection: all army cards or all generals, with the ones not found yet below the others.
class ArmyCardsManager final : public Component {
public:
    static void Describe(Fields<ArmyCardsManager>& fields);

    void UpdateAllCards(data::Card::Type cardType);

private:
    const Template* cardPrefab = nullptr;
    Ref<ui::ScrollView> scrollView;
    Ref<SceneObject> foundCardsTransform, unfoundCardsTransform;
    Ref<SceneObject> unfoundTitle;
};

/// The three tabs of the cards page. The army and the generals share one list.
class CardTabManager final : public Component {
public:
    static void Describe(Fields<CardTabManager>& fields);

    void SwithToDeckTab();
    void SwithToArmyTab() { ShowCollection(data::Card::Type::Army, *armyTab); }
    void SwithToGeneralTab() { ShowCollection(data::Card::Type::General, *generalTab); }

private:
    void OnCreate() override;
    void ShowCollection(data::Card::Type cardType, const ui::Gradient& tab);
    void Select(const ui::Gradient& chosen);

    Ref<SceneObject> deckPage;
    Ref<ArmyCardsManager> armyCardsManager;  ///< On the page of the list.
    Ref<ui::Gradient> deckTab, armyTab, generalTab;
    Color selectColor1, selectColor2, unSelectColor1, unSelectColor2;
};

}  // namespace zq::menu
