#pragma once

#include "game/units/army/army_base.h"
#include "game/units/step/due_time.h"

namespace zq::units {

/// A building that produces a troop every few seconds, stopped or not, and pays for each with its
/// own health.
class SpawnArmy final : public ArmyBase {
public:
    static void Describe(Fields<SpawnArmy>& fields);

    std::string GetSpawnTroop() const override { return spawnTroop; }
    float GetSpawnInterval() const override { return spawnInterval; }
    int GetSpawnCount() const override { return spawnCount; }
    int GetSpawnLevel(int atLevel) const override { return atLevel + spawnArmyBaseLevel; }

    void FinishDeploy() override;
    void FireOrSpawn(Decimal /*clock*/) override { CheckNextSpawnTime(); }
    void CheckNextSpawnTime();

    int spawnArmyBaseLevel = 3;

private:
    float damagePerSpawn = 50;
    Vector3 spawnPosition;
    std::string spawnTroop;
    float spawnInterval = 3;
    int spawnCount = 1;  ///< For the card details only.
    const Template* spawnArmyPrefab = nullptr;
    DueTime nextSpawnTime;
};

}  // namespace zq::units
