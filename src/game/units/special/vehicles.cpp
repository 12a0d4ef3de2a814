// The vehicles whose destruction is not the end of them.

#include "engine/scene/register.h"
#include "game/units/army/move_attack_army.h"
#include "game/units/special/crew_carrier.h"
#include "game/units/support/paratrooper.h"

namespace zq::units {
namespace {

/// When it is destroyed, its crew climbs out around the wreck, one step apart.
class APC : public CrewCarrier<MoveAttackArmy> {
public:
    static void Describe(Fields<APC>& fields) { DescribeCrew(fields); }

private:
    void BeforeDie() override {
        Decimal delay = MyTime::decimalFixedDeltaTime;
        for (const Vector3 offset : spawnPositions) {
            delay += MyTime::decimalFixedDeltaTime;
            const Vector3 place = realPosition + ForSide(playerSide, offset);
            Battlefield::Get().QueueMember(playerSide, spawnTroop->name, level, place, delay);
        }
    }
};
REGISTER_COMPONENT(APC, MoveAttackArmy)

/// The same rule, in a dummy that passes for a heavy tank.
class FakeHeavyTank final : public APC {};
REGISTER_COMPONENT(FakeHeavyTank, APC)

/// A helicopter whose pilot bails out when it is shot down.
class CopterParatrooper final : public MoveAttackArmy {
public:
    static void Describe(Fields<CopterParatrooper>& fields) {
        fields.Add("spawnArmyPrefab", &CopterParatrooper::spawnArmyPrefab).Required();
    }

private:
    void BeforeDie() override {
        Paratrooper::Drop(*spawnArmyPrefab, Position().WithY(0), playerSide, level);
    }

    const Template* spawnArmyPrefab = nullptr;
};
REGISTER_COMPONENT(CopterParatrooper, MoveAttackArmy)

/// Blows up instead of shooting, and also when it is destroyed on the way.
class TankerTruck final : public MoveAttackArmy {
    void BulletGenerate() override { Die(); }
    void BeforeDie() override { Explode(realPosition); }
};
REGISTER_COMPONENT(TankerTruck, MoveAttackArmy)

}  // namespace
}  // namespace zq::units
