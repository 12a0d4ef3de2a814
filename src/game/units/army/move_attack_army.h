#pragma once

#include <optional>

#include "game/units/army/army_base.h"
#include "game/units/projectiles/bullet_base.h"

namespace zq::animation {
class Animator;
}
namespace zq::navigation {
class NavMeshAgent;
}

namespace zq::units {

class ModelAnimationHelper;

/// The army that walks toward the enemy, picks a target, stops and shoots on the match clock.
///
/// Its simulated position moves in straight lines while a navigation agent walks the shown one
/// round obstacles; position fixes pull the first toward the second. Likewise each shot is one
/// unseen bullet that deals the damage, and one shown bullet from each muzzle.
class MoveAttackArmy : public ArmyBase, public IBulletHitTarget {
public:
    static void Describe(Fields<MoveAttackArmy>& fields);

    void FinishDeploy() override;
    void StopArmy() override;
    void StartArmy() override;
    using ArmyBase::StopArmy;

    void FireOrSpawn(Decimal clock) override;
    void CheckAttackTargetAndMoveToard() override;
    void MoveRealPosition() override;
    void CheckDiffWithRealPosition() override;

    void Fire(Decimal clock);
    /// A position fix has fallen due.
    void ShiftRealPosition(Vector3 shift);
    /// The simulated bullet has arrived. It hits whoever is the target by now.
    void BulletHitTarget() override;
    /// The shown bullets of one shot.
    void InstantiateFakeBullet();

    void Validate(std::vector<std::string>& problems) const override;

    Ref<ArmyBase> attackTarget;
    bool isMoving = false;

protected:
    void StartUp() override;

    virtual bool MoveAttackArmyCheckAttackTargetInAttackRange(const ArmyBase* target) const {
        return CheckAttackTargetInAttackRange(target);
    }
    virtual ArmyBase* MoveAttackArmyGetAttackTarget() const { return getAttackTarget(); }
    virtual void LookAtTarget(const ArmyBase& target);
    virtual void BulletGenerate();
    virtual void Moving();
    virtual void AnimationMove();
    virtual void AnimationAttack();

    /// Turns `head` toward the point, for the eye only.
    void Aim(Vector3 point);

    Ref<animation::Animator> myAnimator;

private:
    void ChooseTarget();
    void StopMoving();
    void StartMoving();
    void FireShownBullet(Vector3 muzzle);

    Ref<SceneObject> head;
    Ref<SceneObject> firePosition;
    Ref<SceneObject> firePosition2;
    const Template* bulletPrefab = nullptr;
    const Template* realBulletPrefab = nullptr;
    float realBulletDelayTime = 0;
    const audio::AudioClip* gunFireClip = nullptr;
    float gunFireVolume = 1;
    Action fireAnimation;
    bool generateBulletFormAnimation = false;
    Ref<ModelAnimationHelper> modelAnimationHelper;

    Ref<navigation::NavMeshAgent> navMeshAgent;
    Vector3 attackTargetArmyCenterPosition;
    std::optional<Vector3> targetDestination;
    Decimal nextFireTime;
    float stepLength = 0;
    bool hasSendShiftRealPosition = false;
};

}  // namespace zq::units
