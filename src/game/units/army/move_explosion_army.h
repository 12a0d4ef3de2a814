#pragma once

#include "engine/physics/collider.h"
#include "game/units/army/army_base.h"

namespace zq::animation {
class Animator;
}
namespace zq::navigation {
class NavMeshAgent;
}

namespace zq::units {

/// A runner: it races over the navigation mesh and explodes against the first enemy building that
/// it touches. It runs on the engine's fixed step, and its simulated position stays where it began.
class MoveExplosionArmy : public ArmyBase, public physics::ITriggerListener {
public:
    static void Describe(Fields<MoveExplosionArmy>& fields);

    void StopArmy() override;
    using ArmyBase::StopArmy;
    void FixedUpdate() override;
    /// Explodes and dies; nothing happens to one that is dead.
    void HitTarget(ArmyBase& building);

protected:
    void StartUp() override;
    virtual void SelfExplode(ArmyBase& building);
    /// Multiplies its speed after that many seconds.
    void SpeedUpAfter(float seconds, float factor);

private:
    void OnTriggerEnter(physics::Collider& other) override;

    Ref<animation::Animator> myAnimator;
    Ref<navigation::NavMeshAgent> navMeshAgent;
};

}  // namespace zq::units
