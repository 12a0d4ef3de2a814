// The runners that do more than explode.

#include "engine/scene/register.h"
#include "game/units/army/army_manager.h"
#include "game/units/army/move_explosion_army.h"
#include "game/units/special/crew_carrier.h"

namespace zq::units {
namespace {

class SuicideBomber final : public MoveExplosionArmy {};
REGISTER_COMPONENT(SuicideBomber, MoveExplosionArmy)

/// Gathers speed once it is under way.
class Seeker final : public MoveExplosionArmy {
    void StartUp() override {
        MoveExplosionArmy::StartUp();
        SpeedUpAfter(1, 1.2f);
    }
};
REGISTER_COMPONENT(Seeker, MoveExplosionArmy)

/// Rams one building. However it ends, its crew jumps out a moment later.
class AssaultJeep final : public CrewCarrier<MoveExplosionArmy> {
public:
    static void Describe(Fields<AssaultJeep>& fields) { DescribeCrew(fields); }

private:
    static constexpr float kSecondsUntilCrew = 0.4f;
    static constexpr float kSecondsUntilRemoved = 2;

    void StartUp() override {
        MoveExplosionArmy::StartUp();
        SpeedUpAfter(2, 1.8f);
    }

    void SelfExplode(ArmyBase& building) override { building.Attacked(damage); }

    void Perish() override {
        ShowDeath();
        LeaveField();
        Invoke(kSecondsUntilCrew, &AssaultJeep::SpawnArmy);
        DestroyAfter(Object(), kSecondsUntilRemoved);
    }

    void SpawnArmy() {
        for (const Vector3 seat : spawnPositions) {
            ArmyManager::instance()->InstantiateGameObjectFromArmy(playerSide, *spawnTroop,
                                                                   ToWorld(seat), level);
        }
    }
};
REGISTER_COMPONENT(AssaultJeep, MoveExplosionArmy)

}  // namespace
}  // namespace zq::units
