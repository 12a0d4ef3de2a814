/*
 * Carries a bullet from spawn to arrival in fixed ticks. OnObjectSpawn enters it for ticking,
 * aiming it works out one stride, and each tick adds that stride until the point is near enough
 * for HitTarget.
 */
#include "game/units/projectiles/bullet.h"

#include "engine/scene/register.h"
#include "game/units/battlefield.h"

namespace zq::units {

REGISTER_COMPONENT(Bullet, BulletBase)

void Bullet::ValidateSimulated(const Template* source, std::vector<std::string>& problems) {
    if (!source || !Inspect(*source).GetComponent<Bullet>()) {
        problems.push_back("the projectile that deals the damage must be a Bullet");
    }
}

void Bullet::Validate(std::vector<std::string>& problems) const {
    if (speed <= 0 || speed > kTopSpeed) problems.push_back("at this speed it may never arrive");
}

// The clock stops at game over, which would leave it hanging in the air.
void Bullet::OnCreate() {
    Battlefield::Get().OnGameOver().Subscribe(*this, [this] { Vanish(); });
}

void Bullet::OnObjectSpawn() {
    BulletBase::OnObjectSpawn();
    FixedUpdateTickManager::instance()->AddTickObject(*this);
}

void Bullet::AfterSetTargetPosition() {
    const Vector3 facing = Object().Forward();
    // Worked out only here, so a later change of speed or facing does not bend the flight until
    // the bullet is aimed again.
    const Decimal length = Decimal(speed) * MyTime::decimalFixedDeltaTime;
    stride = {Decimal(facing.x) * length, Decimal(facing.y) * length, Decimal(facing.z) * length};
}

void Bullet::FixedUpdateTick() {
    if (MatchClock() < startMovingTime) return;
    const Vector3 position = Position();
    // Tested before the move: a bullet whose stride brings it within 0.5 of its point bursts on
    // the following tick.
    if (Distance(position, targetPosition) <= kArrivalDistance) return HitTarget();

    // Each sum is made in Decimal, and only its result becomes a float again.
    const auto advance = [](float from, Decimal by) { return (Decimal(from) + by).ToFloat(); };
    Object().SetPosition({advance(position.x, stride[0]), advance(position.y, stride[1]),
                          advance(position.z, stride[2])});
}

}  // namespace zq::units
