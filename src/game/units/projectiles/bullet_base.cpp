/*
 * Holds what all projectiles share: spawning from the pool, aiming, the one arrival and the way
 * out. A subclass moves the object and calls HitTarget, which tells the listeners and then leads
 * through Die to Vanish.
 */
#include "game/units/projectiles/bullet_base.h"

#include "engine/audio/audio.h"
#include "engine/scene/register.h"
#include "game/units/battlefield.h"
#include "game/units/effects/feedback.h"

namespace zq::units {

REGISTER_COMPONENT(BulletBase)

void BulletBase::Describe(Fields<BulletBase>& fields) {
    fields.Add("speed", &BulletBase::speed);
    fields.Add("fireEffectPrefab", &BulletBase::fireEffectPrefab);
    fields.Add("damageEffectPrefab", &BulletBase::damageEffectPrefab);
    fields.Add("explosionAudioClip", &BulletBase::explosionAudioClip);
}

BulletBase& BulletBase::Spawn(const Template& source, Vector3 position, const Rotation& rotation) {
    return *Ref(SpawnPooled(&source, position, rotation)->GetComponent<BulletBase>());
}

// Clears what the last flight left behind; otherwise a reused projectile would ignore its arrival
// or report to old listeners.
void BulletBase::OnObjectSpawn() {
    startMovingTime = 0;
    isHitTarget = false;
    firedBy = nullptr;
    army = nullptr;
}

void BulletBase::SetTargetPosition(Vector3 position) {
    targetPosition = position;
    Object().LookAt(position);
    SpawnPooled(fireEffectPrefab, Position(), Object().GetRotation());
    // Comes after LookAt, because an override may read the new facing, as Bullet does for its
    // stride.
    AfterSetTargetPosition();
}

void BulletBase::SetTargetPosition(Vector3 position, Ref<IBulletHitTarget> receiver) {
    SetTargetPosition(position);
    army = receiver;
}

void BulletBase::SetTargetPosition(Vector3 position, Ref<IBulletHitTarget> shooter,
                                   Decimal delayTime) {
    SetTargetPosition(position);
    firedBy = shooter;
    // Aimed at clock 12 with a delay of 0.5, it holds 12.5. This only notes the time; the subclass
    // that moves the object has to wait for it.
    startMovingTime = MatchClock() + delayTime;
}

void BulletBase::HitTarget() {
    if (isHitTarget) return;
    // Set before the listeners run, so a call back into HitTarget from one of them ends at once.
    isHitTarget = true;
    PlaySound(explosionAudioClip);
    if (firedBy) firedBy->BulletHitTarget();
    if (army) army->BulletHitTarget();
    Die();
}

void BulletBase::Die() {
    SpawnPooled(damageEffectPrefab, Position());
    Vanish();
}

void BulletBase::Vanish() {
    if (instantiateFromPool) {
        Object().SetActive(false);
    } else {
        Destroy(Object());
    }
}

}  // namespace zq::units
