#pragma once

#include <deque>
#include <vector>

#include "engine/scene/component.h"
#include "game/data/card.h"

namespace zq::animation {
class Animator;
}
namespace zq::ui {
class CanvasGroup;
}

namespace zq::match {

class GameCard;

/// The player's hand: four cards of the shuffled deck, and a queue of the others whose first is
/// shown as the next card. A played card goes to the back of the queue.
class GameCardManager final : public Component, public Single<GameCardManager> {
public:
    static void Describe(Fields<GameCardManager>& fields);

    /// The slot's card has been played, and the next card takes its place.
    void RemoveCardFromPanel(GameCard& slot);
    /// A tester's opponent has answered the request for levels.
    void ReceiveOpponentArmyLevel();
    /// Another panel takes the hand's place, which also drops the chosen card, or gives it back.
    void SetCovered(bool covered);
    bool IsCovered() const;

    /// Empty until the hand is dealt.
    const std::vector<Ref<GameCard>>& Hand() const { return hand; }
    const std::deque<data::Card>& Queue() const { return myCards; }

private:
    void Start() override;
    static bool IsDealtFromRecords();
    void DealFrom(const std::vector<data::Card>& deck);
    void RequestOpponentMyDeckCardArmyLevel(const std::vector<data::Card>& deck);
    void InitCanUseCards();
    GameCard& MakeCard(data::Card card, SceneObject& panel) const;
    data::Card TakeNextCard();
    void ShowNextCard();

    Ref<SceneObject> cardsPanel;
    Ref<GameCard> nextCard;
    Ref<animation::Animator> animator;
    Ref<ui::CanvasGroup> cardsCanvasGroup;
    const Template* cardPrefab = nullptr;
    /// Behind the loading page. The deck is laid out there, so that no picture is first painted in
    /// the middle of the battle.
    Ref<SceneObject> warmUpPanel;

    std::deque<data::Card> myCards;
    std::vector<Ref<GameCard>> hand;
};

}  // namespace zq::match
