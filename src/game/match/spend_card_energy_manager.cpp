/*
 * Turns each army card that a side puts on the field into up to four events on that side's tally.
 * Two of them follow the count of cards, and two follow running energy counters that start afresh
 * from their remainder.
 */
#include "game/match/spend_card_energy_manager.h"

#include "engine/scene/register.h"
#include "game/data/application_model.h"

namespace zq::match {
namespace {

constexpr int kCardsPerEightCard = 4;
constexpr int kCardsPerFourCard = 2;
constexpr int kEnergyPerSixEnergy = 3;
constexpr int kEnergyPerThreeEnergy = 2;

/// What is left over counts toward the next time.
void AddEnergy(int& counter, int cost, int threshold, Event<>& reached) {
    // With a threshold of 3, a counter at 2 and a cost of 2 make 4: the event is raised and 1
    // stays. The threshold comes off first, so a subscriber already finds the reduced counter.
    counter += cost;
    if (counter < threshold) return;
    counter -= threshold;
    reached.Raise();
}

}  // namespace

REGISTER_COMPONENT(SpendCardEnergyManager)

void SpendCardEnergyManager::RecordSpendCardEnergy(units::PlayerSide side,
                                                   std::string_view cardName) {
    data::ApplicationModel& model = *data::ApplicationModel::instance();
    const data::Card* card = model.GetArmyCardByName(cardName);
    if (model.isDebug || !card) return;

    Tally& tally = Of(side);
    const int cost = card->energyCosts;
    ++tally.spendCard;
    // The fourth card raises both events, this one first; the second raises only the other.
    if (tally.spendCard % kCardsPerEightCard == 0) tally.OnSpendEightCard.Raise();
    if (tally.spendCard % kCardsPerFourCard == 0) tally.OnSpendFourCard.Raise();
    AddEnergy(tally.sixEnergy, cost, kEnergyPerSixEnergy, tally.OnSpendSixEnergy);
    AddEnergy(tally.threeEnergy, cost, kEnergyPerThreeEnergy, tally.OnSpendThreeEnergy);
}

}  // namespace zq::match
