/*
 * Flies a plane along x in its marker's row, one stride per simulation step, and notifies the
 * marker once on reaching it. SetTargetPosition, and SetFlyFromRight where it applies, must
 * precede Inite, which reads the row and the side and then registers the tick. The plane is
 * removed after a fixed time, whether or not it has arrived.
 */
#include "game/units/support/airplane.h"

#include "engine/scene/register.h"
#include "game/units/effects/army_figure.h"
#include "game/units/effects/feedback.h"
#include "game/units/support/support_army.h"

namespace zq::units {
namespace {

constexpr float kEntryDistance = 30;
constexpr float kFarthestMarker = 12;
/// The marker is set off this far ahead of the plane.
constexpr float kLead = 1;
constexpr float kLifeSeconds = 5;

}  // namespace

REGISTER_COMPONENT(Airplane)

void Airplane::Describe(Fields<Airplane>& fields) { fields.Add("moveSpeed", &Airplane::moveSpeed); }

void Airplane::Validate(std::vector<std::string>& problems) const {
    // The default speed of 10 covers 50 units, enough for the 42 needed; a speed below 8.4 is
    // reported.
    if (moveSpeed * kLifeSeconds < kEntryDistance + kFarthestMarker) {
        problems.push_back("at this speed it is removed before it reaches the far end");
    }
}

void Airplane::SetTargetPosition(Vector3 position, SupportArmy& marker) {
    targetPosition = position;
    supportArmy = marker;
    PaintForSide(Object(), marker.playerSide);
}

void Airplane::Inite() {
    const float x = flyFromLeft ? -kEntryDistance : kEntryDistance;
    Object().SetPosition({x, Position().y, targetPosition.z});
    if (!flyFromLeft) Object().SetRotation(FacingOf(PlayerSide::player2));
    FixedUpdateTickManager::instance()->AddTickObject(*this);
}

void Airplane::Start() {
    PlayOwnSound(Object());
    DestroyAfter(Object(), kLifeSeconds);
}

void Airplane::FixedUpdateTick() {
    if (isStop) return;
    const Decimal stride = Decimal(moveSpeed) * MyTime::decimalFixedDeltaTime;
    Vector3 position = Position();
    position.x = (Decimal(position.x) + (flyFromLeft ? stride : -stride)).ToFloat();
    Object().SetPosition(position);

    const float x = position.x;
    // From the left, a marker at x = 4 is set off from x = 3 onwards. The test stays true in later
    // steps, so isHitTarget keeps it to one hit.
    if (flyFromLeft ? x >= targetPosition.x - kLead : x <= targetPosition.x + kLead) HitTarget();
}

void Airplane::HitTarget() {
    if (isHitTarget) return;
    isHitTarget = true;
    if (supportArmy) supportArmy->HitTargetEvent();
}

}  // namespace zq::units
