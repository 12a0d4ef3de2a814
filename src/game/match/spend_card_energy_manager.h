#pragma once

#include <array>
#include <string_view>

#include "engine/scene/component.h"
#include "game/units/player_side.h"

namespace zq::match {

/// Counts the cards that each side has put on the field and the energy they cost, for the generals.
/// It counts as the armies appear, so both phones raise its events in the same step.
class SpendCardEnergyManager final : public Component, public Single<SpendCardEnergyManager> {
public:
    /// The events come more often than their names say.
    struct Tally {
        Event<> OnSpendEightCard;    ///< Every fourth card.
        Event<> OnSpendFourCard;     ///< Every second card.
        Event<> OnSpendSixEnergy;    ///< Every three energy, at most once for a card.
        Event<> OnSpendThreeEnergy;  ///< Every two energy, at most once for a card.

        int spendCard = 0;
        int sixEnergy = 0;
        int threeEnergy = 0;
    };

    Tally& Of(units::PlayerSide side) { return tallies[std::size_t(side)]; }
    /// A name that is no army card, such as a squad's member, is not counted.
    void RecordSpendCardEnergy(units::PlayerSide side, std::string_view cardName);

private:
    std::array<Tally, 2> tallies;
};

}  // namespace zq::match
