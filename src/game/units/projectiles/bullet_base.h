#pragma once

#include "engine/core/decimal.h"
#include "engine/scene/component.h"
#include "game/framework/object_pooler.h"

namespace zq::audio {
struct AudioClip;
}

namespace zq::units {

/// Wants to hear when a projectile that it fired or dropped has arrived.
class IBulletHitTarget {
public:
    virtual void BulletHitTarget() = 0;

protected:
    ~IBulletHitTarget() = default;
};

/// Flies to a fixed point, bursts there, tells its receiver and goes back to its pool. It deals no
/// damage itself. The kinds differ in how they fly; only a `Bullet` arrives in the same step on
/// both phones, so the others are for show.
class BulletBase : public Component, public framework::IPooledObject {
public:
    static void Describe(Fields<BulletBase>& fields);

    /// A projectile of that template from the pool, not yet aimed.
    static BulletBase& Spawn(const Template& source, Vector3 position,
                             const Rotation& rotation = {});

    virtual void SetTargetPosition(Vector3 position);
    void SetTargetPosition(Vector3 position, Ref<IBulletHitTarget> receiver);
    /// For the unseen bullet of a shot: it sets off after the delay.
    void SetTargetPosition(Vector3 position, Ref<IBulletHitTarget> shooter, Decimal delayTime);
    /// The arrival; only the first call counts.
    void HitTarget();

    void OnObjectSpawn() override;
    void OnObjectInstantiate() override { instantiateFromPool = true; }

    float speed = 5;

protected:
    /// Within this distance of its point, a projectile has arrived.
    static constexpr float kArrivalDistance = 0.5f;

    virtual void AfterSetTargetPosition() {}
    virtual void Die();
    /// Back to the pool, or gone when it never came from one.
    void Vanish();

    Vector3 targetPosition;
    Decimal startMovingTime;

private:
    const Template* fireEffectPrefab = nullptr;
    const Template* damageEffectPrefab = nullptr;
    const audio::AudioClip* explosionAudioClip = nullptr;
    bool isHitTarget = false;
    bool instantiateFromPool = false;
    Ref<IBulletHitTarget> firedBy;
    Ref<IBulletHitTarget> army;
};

}  // namespace zq::units
