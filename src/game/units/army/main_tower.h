#pragma once

#include "game/units/army/army_base.h"

namespace zq::units {

class MoveAttackArmy;

/// One of a side's three towers, at its owner's player level. It does not shoot itself: it carries
/// guards that do, and that no one can target. When it falls, a star flies from it.
class MainTower final : public ArmyBase {
public:
    static void Describe(Fields<MainTower>& fields);

    const std::vector<Ref<MoveAttackArmy>>& GetMainTowerArmys() const { return spawnedArmys; }
    /// Replaces every guard by one of the given template.
    void ChangeArmys(const Template& guard);
    /// Nothing happens on a tower without an extra point.
    void AddExtraArmy(const Template& guard);

    void FireOrSpawn(Decimal clock) override;
    void CheckAttackTargetAndMoveToard() override;

    const Template* towerArmyPrefab = nullptr;

private:
    void StartUp() override;
    bool StartsWhenStopped() const override { return true; }
    void BeforeDie() override;
    void AddGuard(const Template& guard, Vector3 localPoint, int number);

    std::vector<Vector3> armySpawnPoints;
    std::optional<Vector3> extraArmyPoint;
    const Template* rubblePrefab = nullptr;
    std::vector<Ref<MoveAttackArmy>> spawnedArmys;
};

}  // namespace zq::units
