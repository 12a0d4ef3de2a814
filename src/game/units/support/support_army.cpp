/*
 * Takes a support action from marker to effect: StartUp sends a plane, the plane calls
 * HitTargetEvent on arrival, and that runs the HitTarget of the concrete action. The planes are
 * remembered so that stopping the marker stops them too.
 */
#include "game/units/support/support_army.h"

#include "engine/scene/register.h"
#include "game/units/effects/feedback.h"
#include "game/units/support/airplane.h"

namespace zq::units {
namespace {
// Must outlast whatever HitTarget sets going, such as a falling bomb or planes still to come,
// since these need the marker.
constexpr float kSecondsAfterHit = 8;
}  // namespace

REGISTER_COMPONENT(SupportArmy, ArmyBase)

void SupportArmy::Describe(Fields<SupportArmy>& fields) {
    fields.Add("airplanePrefab", &SupportArmy::airplanePrefab).Required();
    fields.Add("attackCircle", &SupportArmy::attackCircle);
}

void SupportArmy::StartUp() {
    canBeAttacked = false;
    ArmyBase::StartUp();
    DisableHealthBar();
    if (playerSide == PlayerSide::player2) Hide(attackCircle);
    SendAirplane();
}

void SupportArmy::SendAirplane() {
    if (isGameOver) return;
    const Ref airplane(Instantiate(*airplanePrefab).GetComponent<Airplane>());
    airplane->SetTargetPosition(Position(), *this);
    if (playerSide == PlayerSide::player2) airplane->SetFlyFromRight();
    airplane->Inite();
    airplanes.push_back(airplane);
}

void SupportArmy::StopArmy() {
    ArmyBase::StopArmy();
    for (const Ref<Airplane>& airplane : airplanes) {
        // Planes remove themselves after their flight, so an entry may be empty by now.
        if (airplane) airplane->StopAirPlane();
    }
}

void SupportArmy::HitTargetEvent() {
    Hide(attackCircle);
    HitTarget();
    DestroyAfter(Object(), kSecondsAfterHit);
}

void SupportArmy::BulletHitTarget() { Log::Info("SupportArmy: HitTarget"); }

}  // namespace zq::units
