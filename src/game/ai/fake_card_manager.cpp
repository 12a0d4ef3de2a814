/*
 * Keeps the opponent's deck as one vector whose front is the hand, hands out copies of the cards
 * that the energy manager's points cover, and on play pays and moves the card to the back.
 */
#include "game/ai/fake_card_manager.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/scene/register.h"
#include "game/ai/fake_energy_manager.h"
#include "game/data/application_model.h"
#include "game/data/card_table.h"
#include "game/data/opponent_data_manager.h"

namespace zq::ai {
namespace {
constexpr std::size_t kHandSize = 4;
}  // namespace

REGISTER_COMPONENT(FakeCardManager)

void FakeCardManager::Describe(Fields<FakeCardManager>& fields) {
    fields.Needs<FakeEnergyManager>();
}

void FakeCardManager::OnCreate() { fakeEnergyManager = GetComponent<FakeEnergyManager>(); }

void FakeCardManager::InitialCards(const std::vector<std::string>& cardNames, int medals,
                                   Random& chance) {
    const data::ApplicationModel& model = *data::ApplicationModel::Instance();
    // In debug mode no back-end has sent the player any cards.
    const std::vector<data::Card> known =
        model.isDebug ? data::CardsOfTable() : model.GetArmyCards();
    cards.clear();
    // A name may occur more than once, and each occurrence becomes a card with its own level draw.
    // Skipped names leave the deck shorter, which GetCanUseCards allows for with its minimum.
    for (const std::string& name : cardNames) {
        const auto card = std::ranges::find(known, name, &data::Card::name);
        if (card == known.end()) continue;
        cards.emplace_back(*card).level = data::GetAdjustedFakeCardLevel(*card, medals, chance);
    }
    chance.Shuffle(cards);
}

void FakeCardManager::UpdateAllCardToLevelOne() {
    for (data::Card& card : cards) card.level = 1;
}

std::vector<data::Card> FakeCardManager::GetCanUseCards() const {
    std::vector<data::Card> affordable;
    for (std::size_t i = 0; i < std::min(kHandSize, cards.size()); ++i) {
        if (cards[i].energyCosts <= fakeEnergyManager->GetCurrentEnergyPoint()) {
            affordable.push_back(cards[i]);
        }
    }
    return affordable;
}

// A card that is not in the deck costs nothing. Playing B from A B C D E F G H leaves A C D E F G
// H B: the cards behind it move up, and E enters the hand in fourth place.
void FakeCardManager::UseThisCard(const data::Card& card) {
    const auto played = std::ranges::find(cards, card);
    if (played == cards.end()) return;
    fakeEnergyManager->SubtractEnergyPoint(card.energyCosts);
    std::rotate(played, played + 1, cards.end());
}

}  // namespace zq::ai
