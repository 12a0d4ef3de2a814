/*
 * Turns one squad card into several armies: SpawnArmy queues a member for each spawn position,
 * while BecomePreview builds the members as children of the shell.
 */
#include "game/units/army/team_army.h"

#include "engine/scene/register.h"

namespace zq::units {

REGISTER_COMPONENT(TeamArmy, ArmyBase)

void TeamArmy::Describe(Fields<TeamArmy>& fields) {
    fields.Add("spawnPositions", &TeamArmy::spawnPositions).Required();
    fields.Add("smallSolider", &TeamArmy::smallSolider).Required();
}

void TeamArmy::SpawnArmy() {
    Decimal delay;
    for (const Vector3 place : spawnPositions) {
        // Added before queueing, so three members get delays of one, two and three steps. The
        // shell is then destroyed after the last of these delays.
        delay += MyTime::decimalFixedDeltaTime;
        Battlefield::Get().QueueMember(playerSide, smallSolider->name, level, ToWorld(place),
                                       delay);
    }
    DestroyAfter(Object(), delay.ToFloat());
}

void TeamArmy::StartUp() {
    ArmyBase::StartUp();
    DisableHealthBar();
}

void TeamArmy::BecomePreview() {
    ArmyBase::BecomePreview();
    for (const Vector3 place : spawnPositions) {
        ArmyBase& member = *Instantiate(*smallSolider, &Object()).GetComponent<ArmyBase>();
        member.BecomePreview();
        member.Object().SetLocalPosition(place.WithY(member.height));
    }
}

}  // namespace zq::units
