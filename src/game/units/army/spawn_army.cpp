/*
 * Produces troops on a repeating timer that FinishDeploy starts and FireOrSpawn polls through
 * CheckNextSpawnTime.
 */
#include "game/units/army/spawn_army.h"

#include "engine/scene/register.h"
#include "game/units/army/army_manager.h"

namespace zq::units {

REGISTER_COMPONENT(SpawnArmy, ArmyBase)

void SpawnArmy::Describe(Fields<SpawnArmy>& fields) {
    fields.Add("damagePerSpawn", &SpawnArmy::damagePerSpawn);
    fields.Add("spawnPosition", &SpawnArmy::spawnPosition);
    fields.Add("spawnTroop", &SpawnArmy::spawnTroop);
    fields.Add("spawnInterval", &SpawnArmy::spawnInterval);
    fields.Add("spawnCount", &SpawnArmy::spawnCount);
    fields.Add("spawnArmyBaseLevel", &SpawnArmy::spawnArmyBaseLevel);
    fields.Add("spawnArmyPrefab", &SpawnArmy::spawnArmyPrefab).Required();
}

void SpawnArmy::FinishDeploy() {
    ArmyBase::FinishDeploy();
    // Due at once, so the first troop does not wait for a whole interval.
    nextSpawnTime.SetIn(0);
}

void SpawnArmy::CheckNextSpawnTime() {
    if (!nextSpawnTime.TakeAndRepeat(spawnInterval)) return;
    try {
        ArmyManager::instance()->InstantiateGameObjectFromArmy(
            playerSide, *spawnArmyPrefab, ToWorld(spawnPosition), GetSpawnLevel(level));
        // Paid after the troop is made: if making it throws, the building keeps its health, but
        // the timer has already moved on to the next interval.
        Attacked(damagePerSpawn, false);
    } catch (const std::exception& error) {
        Log::Error("GenerateArmys:{}", error.what());
    }
}

}  // namespace zq::units
