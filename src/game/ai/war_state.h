#pragma once

#include <array>
#include <initializer_list>
#include <string_view>

#include "engine/scene/component.h"

namespace zq::units {
class ArmyBase;
}

namespace zq {
class Random;
}

namespace zq::ai {

/// The battlefield as the built-in opponent reads it. Here "opponent" is the human player, and the
/// own towers are player2's. Every question walks the field afresh, and gives none when nothing
/// fits. A fallen tower still counts until its object is gone.
class WarState final : public Component {
public:
    using Army = const units::ArmyBase*;

    /// The three tower indices, the lanes in an order drawn from `chance` and the centre last.
    static std::array<int, 3> LanesThenCentre(Random& chance);

    /// Whether that many of the player's armies, with health in the band, are near the own tower.
    bool HasArmysAroundMainTower(int mainTowerIndex, int armyNumber, float minHealth,
                                 float maxHealth) const;
    /// The first own tower for which that holds.
    Army ArmysAroundMainTower(int armyNumber, float minHealth, float maxHealth) const;
    Army LightArmysAroundMainTower() const { return ArmysAroundMainTower(5, 0, 300); }
    Army HeavyArmysAroundMainTower() const { return ArmysAroundMainTower(2, 300, 1000); }
    Army ArmysAroundMainTower() const { return ArmysAroundMainTower(2, 0, 8000); }
    /// The first own tower that one of the player's strong armies has almost reached.
    Army AttackArmyAroundMainTower() const;
    /// An own tower to deploy by: a lane's when there is one.
    Army GetMainTowerNotBeDestroy(Random& chance) const;

    /// The player's first strong army that has crossed the middle line.
    Army HightHPArmyInMyArea() const;
    /// The player's first army with enough health whose name contains one of the names.
    Army GetOpponentArmyByNames(std::initializer_list<std::string_view> armyNames, int minHp) const;
    Army GetOpponentMainTower(int mainTowerIndex) const;
    /// Whether the player's tower is guarded. One that is gone counts as guarded.
    bool HasArmyAroundOpponentMainTower(int mainTowerIndex) const;
};

}  // namespace zq::ai
