/*
 * Runs an army in two layers: realPosition and the simulated bullets on one side, the agent,
 * animator and shown bullets on the other. CheckAttackTargetAndMoveToard picks a target and then
 * either halts the army or sets targetDestination. MoveRealPosition steps realPosition toward that
 * point while isMoving holds. CheckDiffWithRealPosition compares the two positions and asks the
 * battlefield for a fix, which ShiftRealPosition applies. FireOrSpawn shoots at the chosen target
 * once nextFireTime is reached.
 */
#include "game/units/army/move_attack_army.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/register.h"
#include "game/units/effects/army_figure.h"
#include "game/units/effects/feedback.h"
#include "game/units/effects/model_animation_helper.h"
#include "game/units/projectiles/bullet.h"

namespace zq::units {
namespace {

constexpr Vector3 kStraightAhead{10, 0, 0};
constexpr float kSmallestFix = 0.1f;
constexpr float kLargestFix = 5;

float FixFor(float drift) {
    // A drift of 0.05 gives 0, 2 gives 2 and -7 gives -5: trifles are ignored, and a large gap
    // needs more than one fix.
    return std::abs(drift) < kSmallestFix ? 0 : std::clamp(drift, -kLargestFix, kLargestFix);
}

}  // namespace

REGISTER_COMPONENT(MoveAttackArmy, ArmyBase)

void MoveAttackArmy::Describe(Fields<MoveAttackArmy>& fields) {
    fields.Add("head", &MoveAttackArmy::head);
    fields.Add("myAnimator", &MoveAttackArmy::myAnimator);
    fields.Add("firePosition", &MoveAttackArmy::firePosition);
    fields.Add("firePosition2", &MoveAttackArmy::firePosition2);
    fields.Add("bulletPrefab", &MoveAttackArmy::bulletPrefab);
    fields.Add("realBulletPrefab", &MoveAttackArmy::realBulletPrefab);
    fields.Add("realBulletDelayTime", &MoveAttackArmy::realBulletDelayTime);
    fields.Add("gunFireClip", &MoveAttackArmy::gunFireClip);
    fields.Add("gunFireVolume", &MoveAttackArmy::gunFireVolume);
    fields.Add("fireAnimation", &MoveAttackArmy::fireAnimation);
    fields.Add("generateBulletFormAnimation", &MoveAttackArmy::generateBulletFormAnimation);
    fields.Add("modelAnimationHelper", &MoveAttackArmy::modelAnimationHelper);
}

void MoveAttackArmy::Validate(std::vector<std::string>& problems) const {
    // Checks the template that BulletGenerate will pick, by the same fallback.
    Bullet::ValidateSimulated(realBulletPrefab ? realBulletPrefab : bulletPrefab, problems);
}

void MoveAttackArmy::StartUp() {
    // The step length and the agent's speed are both taken from moveSpeed during start-up, so a
    // later change to moveSpeed alone reaches neither walk.
    stepLength = StepLength(moveSpeed);
    navMeshAgent = GetComponent<navigation::NavMeshAgent>();
    ArmyBase::StartUp();
    if (modelAnimationHelper) {
        modelAnimationHelper->generateBulletDelegate.Subscribe(
            *this, &MoveAttackArmy::InstantiateFakeBullet);
    }
    if (navMeshAgent) {
        navMeshAgent->Warp(Position());
        navMeshAgent->speed = moveSpeed;
    }
}

void MoveAttackArmy::FinishDeploy() {
    ArmyBase::FinishDeploy();
    CheckAttackTargetAndMoveToard();
}

void MoveAttackArmy::StopArmy() {
    ArmyBase::StopArmy();
    StopMoving();
}

void MoveAttackArmy::StartArmy() {
    ArmyBase::StartArmy();
    // Read after the base call, so an army that is still stopped at this point stays where it is.
    if (!isStop) StartMoving();
}

void MoveAttackArmy::CheckAttackTargetAndMoveToard() {
    // Comes before the idle test, so that an army both stopped and idle is still halted.
    if (isStop) return StopMoving();
    if (isIdle || !IsAlive()) return;
    try {
        ChooseTarget();
        if (attackTarget) {
            StopMoving();
            LookAtTarget(*attackTarget);
        } else {
            StartMoving();
            Moving();
        }
    } catch (const std::exception& error) {
        Log::Error("CheckAttackTargetAndMoveToard:{}", error.what());
    }
}

void MoveAttackArmy::ChooseTarget() {
    // The present target is kept while it passes the range check, so the army does not switch
    // merely because another enemy has come closer.
    if (MoveAttackArmyCheckAttackTargetInAttackRange(attackTarget.Get())) return;
    attackTarget = MoveAttackArmyGetAttackTarget();
    if (attackTarget) attackTargetArmyCenterPosition = attackTarget->GetCenterPosition();
}

void MoveAttackArmy::StopMoving() {
    if (isDied) return;
    if (myAnimator) myAnimator->SetBool("Run", false);
    if (navMeshAgent) navMeshAgent->Stop();
    isMoving = false;
}

void MoveAttackArmy::StartMoving() {
    if (isDied) return;
    AnimationMove();
    if (navMeshAgent) navMeshAgent->Resume();
    isMoving = true;
}

void MoveAttackArmy::Moving() {
    const ArmyBase* goal = getMoveTowardTarget();
    // Without a goal the point lies ten units ahead of realPosition, seen from this side. It is
    // worked out afresh on each call, so it moves on with the army.
    const Vector3 destination = goal ? goal->realPosition.WithY(Position().y)
                                     : realPosition + ForSide(playerSide, kStraightAhead);
    targetDestination = destination;
    if (navMeshAgent) {
        navMeshAgent->SetDestination(destination);
        if (figure && head) figure->Turn(*head, std::nullopt);
    } else {
        Aim(destination);
        // With no agent to walk it, the shown object takes the same step length as realPosition.
        Object().SetPosition(MoveTowards(Position(), destination, stepLength));
    }
}

void MoveAttackArmy::MoveRealPosition() {
    if (!targetDestination || !isMoving) return;
    realPosition = MoveTowards(realPosition, targetDestination->WithY(realPosition.y), stepLength);
    if (realPositionGo) realPositionGo->SetPosition(realPosition);
}

void MoveAttackArmy::CheckDiffWithRealPosition() {
    // While a fix is pending no other is measured; otherwise the same drift would be corrected
    // twice.
    if (moveSpeed <= 0 || hasSendShiftRealPosition || !IsAlive()) return;
    Battlefield& field = Battlefield::Get();
    const Vector3 drift = Position() - realPosition;
    const Vector3 shift{FixFor(drift.x), 0, FixFor(drift.z)};
    if (shift == Vector3{}) return;
    // A side that does not measure only notes its drift. The flag stays down, since no fix is
    // scheduled on this path.
    if (!field.MeasuresDrift(playerSide)) return field.NoteDrift(Name(), shift);
    hasSendShiftRealPosition = true;
    field.ScheduleFix(Name(), shift);
}

void MoveAttackArmy::ShiftRealPosition(Vector3 shift) {
    realPosition += shift;
    // Lets CheckDiffWithRealPosition measure again, now against the corrected position.
    hasSendShiftRealPosition = false;
}

void MoveAttackArmy::FireOrSpawn(Decimal clock) {
    if (attackTarget && attackTarget->IsAlive() && clock >= nextFireTime) Fire(clock);
}

void MoveAttackArmy::Fire(Decimal clock) {
    // Returns before nextFireTime changes, so a held army loses no shot time by the attempt.
    if (isStop || isIdle) return;
    // Counts from the actual shot, not from when it was due: with a fireRate of 2, a shot due at
    // 10 but fired at 10.5 puts the next at 12.5.
    nextFireTime = clock + Decimal(fireRate);
    if (figure) figure->FinishTurn();
    AnimationAttack();
    BulletGenerate();
}

void MoveAttackArmy::BulletGenerate() {
    if (!attackTarget) return;
    // Stored because the model's animation may call InstantiateFakeBullet later, when the target
    // may be gone.
    attackTargetArmyCenterPosition = attackTarget->GetCenterPosition();
    if (Object().Tag() == "Test") {
        Log::Info("========================= {} -> {}", Name(), attackTarget->Name());
    }
    const Template* simulated = realBulletPrefab ? realBulletPrefab : bulletPrefab;
    if (!simulated) return Log::Error("No bulletPrefab:{}", Name());

    // The simulated bullet flies between simulated positions at height zero, while the shown ones
    // fly from the muzzles to the target's centre.
    BulletBase::Spawn(*simulated, realPosition.WithY(0), Object().GetRotation())
        .SetTargetPosition(attackTarget->realPosition.WithY(0), {this, Life()},
                           Decimal(realBulletDelayTime));
    if (!generateBulletFormAnimation) InstantiateFakeBullet();
}

void MoveAttackArmy::InstantiateFakeBullet() {
    FireShownBullet(firePosition ? firePosition->Position() : GetCenterPosition());
    if (firePosition2) FireShownBullet(firePosition2->Position());
}

void MoveAttackArmy::FireShownBullet(Vector3 muzzle) {
    // Played before the template test, so an army with only a realBulletPrefab is still heard. Two
    // muzzles play the clip twice.
    PlaySound(gunFireClip, gunFireVolume);
    if (!bulletPrefab) return;
    BulletBase::Spawn(*bulletPrefab, muzzle, Object().GetRotation())
        .SetTargetPosition(attackTargetArmyCenterPosition);
}

void MoveAttackArmy::BulletHitTarget() {
    if (!attackTarget) return;
    if (damageRange > 0) {
        // The blast is centred on where the target stands now, not on the point the bullet was
        // aimed at.
        Explode(attackTarget->realPosition);
    } else {
        DamageTarget(*attackTarget, damage);
    }
}

void MoveAttackArmy::LookAtTarget(const ArmyBase& target) {
    if (head) Aim(target.GetCenterPosition().WithY(head->Position().y));
}

void MoveAttackArmy::Aim(Vector3 point) {
    if (figure && head) figure->Turn(*head, point);
}

void MoveAttackArmy::AnimationMove() {
    if (myAnimator) myAnimator->SetBool("Run", true);
}

void MoveAttackArmy::AnimationAttack() {
    if (myAnimator) myAnimator->SetTrigger("Shoot");
    fireAnimation();
}

}  // namespace zq::units
