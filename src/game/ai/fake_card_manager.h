#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/data/card.h"

namespace zq {
class Random;
}

namespace zq::ai {

class FakeEnergyManager;

/// The built-in opponent's deck. Its first four cards are the hand, and a played card goes to the
/// back, as a player's does.
class FakeCardManager final : public Component {
public:
    static void Describe(Fields<FakeCardManager>& fields);

    /// Builds a deck shuffled by `chance`, at levels that suit a player with `medals`, drawn from
    /// it too. A name that is not among the player's cards is left out.
    void InitialCards(const std::vector<std::string>& cardNames, int medals, Random& chance);
    void UpdateAllCardToLevelOne();

    /// The cards of the hand that the energy covers, in the hand's order.
    std::vector<data::Card> GetCanUseCards() const;
    /// Pays for a card of the hand and moves it to the back of the deck.
    void UseThisCard(const data::Card& card);

    std::vector<data::Card> cards;

private:
    void OnCreate() override;

    Ref<FakeEnergyManager> fakeEnergyManager;
};

}  // namespace zq::ai
