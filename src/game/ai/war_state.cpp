/*
 * Answers the built-in opponent's questions about the field by scanning the live lists on each
 * call; nothing is kept between calls. Private templates do the scanning: one finds the first
 * fitting player1 army, one counts such armies near a tower, and one returns the first fitting
 * player2 tower in a given order. The public methods mainly supply the filter, the distance and
 * the order. Where several fit, list order decides, not nearness or health.
 */
#include "game/ai/war_state.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/scene/register.h"
#include "game/units/army/army_container.h"
#include "game/units/army/main_tower.h"

namespace zq::ai {
namespace {

using Army = WarState::Army;
using units::PlayerSide;

constexpr float kStrongHealth = 1000;
constexpr float kCrowdDistance = 5;
constexpr float kAssaultDistance = 4;
constexpr float kGuardDistance = 8;
constexpr int kGuardsNeeded = 3;

// Gives null once the tower's object is gone, so callers test the result before they use it.
Army Tower(PlayerSide side, int index) {
    return units::Battlefield::Get().TowersOf(side).at(std::size_t(index)).Get();
}

const std::vector<units::ArmyBase*>& PlayerArmies() {
    return units::ArmyContainer::Of(PlayerSide::player1).Armies();
}

template <class Filter>
Army FirstPlayerArmy(Filter fits) {
    const auto found = std::ranges::find_if(PlayerArmies(), fits);
    return found == PlayerArmies().end() ? nullptr : *found;
}

template <class Filter>
int CountPlayerArmiesNear(Army tower, float distance, Filter fits) {
    // The tower must not be null. The comparison is strict: an army exactly at the distance is not
    // counted.
    return int(std::ranges::count_if(PlayerArmies(), [&](Army army) {
        return fits(army) && army->GetDistance(tower->Position()) < distance;
    }));
}

template <class Filter>
Army FirstOwnTower(std::array<int, 3> order, Filter fits) {
    for (const int index : order) {
        const Army tower = Tower(PlayerSide::player2, index);
        if (tower && fits(index, tower)) return tower;
    }
    return nullptr;
}

bool IsStrong(Army army) { return army->currentHealth >= kStrongHealth; }

}  // namespace

REGISTER_COMPONENT(WarState)

std::array<int, 3> WarState::LanesThenCentre(Random& chance) {
    // A draw other than zero puts lane 0 first, and zero puts lane 2 first.
    return chance.Range(0, 2) != 0 ? std::array{0, 2, 1} : std::array{2, 0, 1};
}

bool WarState::HasArmysAroundMainTower(int mainTowerIndex, int armyNumber, float minHealth,
                                       float maxHealth) const {
    const Army tower = Tower(PlayerSide::player2, mainTowerIndex);
    // Both ends belong to the band, so an army with 300 health counts as light (0 to 300) and as
    // heavy (300 to 1000).
    const auto isInBand = [=](Army army) {
        return army->currentHealth >= minHealth && army->currentHealth <= maxHealth;
    };
    return tower && CountPlayerArmiesNear(tower, kCrowdDistance, isInBand) >= armyNumber;
}

Army WarState::ArmysAroundMainTower(int armyNumber, float minHealth, float maxHealth) const {
    return FirstOwnTower({0, 1, 2}, [&](int index, Army) {
        return HasArmysAroundMainTower(index, armyNumber, minHealth, maxHealth);
    });
}

Army WarState::AttackArmyAroundMainTower() const {
    // What comes back is the threatened tower, not the army that threatens it.
    return FirstOwnTower({0, 1, 2}, [](int, Army tower) {
        return CountPlayerArmiesNear(tower, kAssaultDistance, IsStrong) > 0;
    });
}

Army WarState::GetMainTowerNotBeDestroy(Random& chance) const {
    return FirstOwnTower(LanesThenCentre(chance), [](int, Army) { return true; });
}

Army WarState::HightHPArmyInMyArea() const {
    return FirstPlayerArmy([](Army army) { return army->Position().x > 0 && IsStrong(army); });
}

Army WarState::GetOpponentArmyByNames(std::initializer_list<std::string_view> armyNames,
                                      int minHp) const {
    // Names match by substring, so "Tank" also finds "HeavyTank". An empty list of names finds
    // nothing.
    return FirstPlayerArmy([&](Army army) {
        const auto isNamed = [army](std::string_view name) {
            return army->Name().find(name) != std::string::npos;
        };
        return army->currentHealth >= float(minHp) && std::ranges::any_of(armyNames, isNamed);
    });
}

Army WarState::GetOpponentMainTower(int mainTowerIndex) const {
    return Tower(PlayerSide::player1, mainTowerIndex);
}

bool WarState::HasArmyAroundOpponentMainTower(int mainTowerIndex) const {
    const Army tower = GetOpponentMainTower(mainTowerIndex);
    const auto isGuard = [](Army army) { return army->Object().Tag() != "MainTower"; };
    // The null test has to come first, because the count reads the tower's position.
    return !tower || CountPlayerArmiesNear(tower, kGuardDistance, isGuard) >= kGuardsNeeded;
}

}  // namespace zq::ai
