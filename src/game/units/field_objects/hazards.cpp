// The field objects that hurt or stop enemies.

#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/scene/register.h"
#include "game/units/army/main_tower.h"
#include "game/units/army/move_attack_army.h"
#include "game/units/effects/feedback.h"
#include "game/units/field_objects/field_object.h"

namespace zq::units {
namespace {

/// Hurts the enemies in a box around it, every `fireRate` seconds.
class DamageBox : public FieldObject {
public:
    static void Describe(Fields<DamageBox>& fields) {
        fields.Add("minArea", &DamageBox::minArea).Required();
        fields.Add("maxArea", &DamageBox::maxArea).Required();
    }

protected:
    void FinishDeploy() override {
        FieldObject::FinishDeploy();
        // The first damage comes one full interval after the deploy.
        nextDamageTime.SetIn(fireRate);
    }

    void HurtWhenDue() {
        if (!nextDamageTime.TakeAndRepeat(fireRate)) return;
        // The corners are converted and the enemies searched anew for each hit, so whoever is in
        // the box at that moment is hurt, however long they have been there.
        for (ArmyBase* enemy : GetBeAttackableArmysInArea(ToWorld(minArea), ToWorld(maxArea))) {
            enemy->Attacked(damage);
        }
    }

private:
    Vector3 minArea;
    Vector3 maxArea;
    DueTime nextDamageTime;
};
REGISTER_COMPONENT(DamageBox, FieldObject)

/// A damage box that stays until it has worn out.
class BarbedWire final : public DamageBox {
public:
    static void Describe(Fields<BarbedWire>& fields) {
        fields.Add("damageSelfPerSecond", &BarbedWire::damageSelfPerSecond);
    }

private:
    void FixedUpdateTick() override {
        // Two separate timers: the wear comes once a second, the damage every `fireRate` seconds.
        WearOut(damageSelfPerSecond);
        HurtWhenDue();
    }

    float damageSelfPerSecond = 100;
};
REGISTER_COMPONENT(BarbedWire, DamageBox)

/// A damage box that rolls toward the enemy's end. Its simulated position stays behind.
class GiantBarrel final : public DamageBox {
    static constexpr float kLifeSeconds = 15;

    void StartUp() override {
        DamageBox::StartUp();
        // The life counts from start-up and not from the end of the deploy, so the time spent
        // deploying comes out of the 15 s.
        DestroyAfter(Object(), kLifeSeconds);
    }

    void FinishDeploy() override {
        DamageBox::FinishDeploy();
        // The animation is optional: a barrel without an animator rolls all the same.
        if (auto* animator = Object().GetComponentInChildren<animation::Animator>()) {
            animator->SetBool("Run", true);
        }
    }

    void FixedUpdateTick() override {
        // The damage comes before the move, so a hit is dealt from where the last step left the
        // barrel.
        HurtWhenDue();
        // Only the scene object is moved. A speed of 2 makes 0.08 a step, and so 2 units a second.
        if (!isIdle) Object().SetPosition(Position() + Object().Forward() * StepLength(moveSpeed));
    }
};
REGISTER_COMPONENT(GiantBarrel, DamageBox)

/// Burns its area every `fireRate` seconds, for a while.
class FlameBall final : public FieldObject {
public:
    static void Describe(Fields<FlameBall>& fields) {
        fields.Add("totalTreatTime", &FlameBall::totalTreatTime);
    }

private:
    void FinishDeploy() override {
        FieldObject::FinishDeploy();
        nextDamageTime.SetIn(fireRate);
        destroySelfTime.SetIn(totalTreatTime);
    }

    void FixedUpdateTick() override {
        // The end goes first, so a burn due in the same step is dropped. With a `fireRate` of 1
        // and the default 5.5 s, the area burns five times.
        if (destroySelfTime.Take()) return Destroy(Object());
        if (nextDamageTime.TakeAndRepeat(fireRate)) Explode(Position());
    }

    float totalTreatTime = 5.5f;
    DueTime nextDamageTime;
    DueTime destroySelfTime;
};
REGISTER_COMPONENT(FlameBall, FieldObject)

/// Stops the enemies that are in range at one moment; of a tower, its guards.
class Freeze final : public FieldObject {
public:
    static void Describe(Fields<Freeze>& fields) {
        fields.Add("startFreezeDelay", &Freeze::startFreezeDelay);
        fields.Add("freezeTime", &Freeze::freezeTime);
        fields.Add("freezeRange", &Freeze::freezeRange);
    }

private:
    void FinishDeploy() override {
        FieldObject::FinishDeploy();
        startFreezeTime.SetIn(startFreezeDelay);
        // Both times count from the end of the deploy, so the delay is part of `freezeTime`: with
        // the defaults, enemies are held from 0.5 s to 3 s, which is 2.5 s.
        finishFreezeTime.SetIn(freezeTime);
    }

    void FixedUpdateTick() override {
        if (startFreezeTime.Take()) {
            // The only search: an enemy that comes into range later walks on freely. The list is
            // complete before the first army is held.
            for (ArmyBase* enemy : GetOpponentArmysThatAroundMe(freezeRange)) Catch(*enemy);
            for (const Ref<ArmyBase>& army : frozen) army->Hold();
        }
        if (finishFreezeTime.Take()) {
            for (const Ref<ArmyBase>& army : frozen) {
                // Each caught army has to be released here, before the object goes, because the
                // list goes with it. Those destroyed while they were held read as empty.
                if (army) army->Release();
            }
            Destroy(Object());
        }
    }

    void Catch(ArmyBase& enemy) {
        // The tower itself is not put on the list, only those of its guards that are still there.
        if (const auto* tower = dynamic_cast<MainTower*>(&enemy)) {
            for (const Ref<MoveAttackArmy>& guard : tower->GetMainTowerArmys()) {
                if (guard) frozen.emplace_back(guard);
            }
        } else {
            frozen.emplace_back(enemy);
        }
    }

    float startFreezeDelay = 0.5f;
    float freezeTime = 3;
    float freezeRange = 2.5f;
    DueTime startFreezeTime;
    DueTime finishFreezeTime;
    std::vector<Ref<ArmyBase>> frozen;
};
REGISTER_COMPONENT(Freeze, FieldObject)

/// Explodes once, when an enemy steps into its range. Only its owner sees it.
class Landmine final : public FieldObject {
public:
    static void Describe(Fields<Landmine>& fields) {
        fields.Add("entity", &Landmine::entity).Required();
        fields.Add("damagePerSecond", &Landmine::damagePerSecond);
        fields.Add("explosionEffect", &Landmine::explosionEffect);
        fields.Add("explosionClip", &Landmine::explosionClip);
    }

private:
    static constexpr float kSecondsAfterExplosion = 5;

    void StartUp() override {
        const bool isSecret = playerSide == PlayerSide::player2;
        // Has to come before the base start-up to keep the countdown from showing, while the bar
        // and the model are hidden after it.
        if (isSecret) NotShowDeployCountDown();
        FieldObject::StartUp();
        if (isSecret) Conceal();
    }

    void FixedUpdateTick() override {
        // An idle mine neither looks for enemies nor wears out.
        if (isIdle) return;
        // The flag is tested first, so a mine that has gone off no longer searches for targets.
        if (!isExplored && getAttackTarget()) GoOff();
        WearOut(damagePerSecond);
    }

    void GoOff() {
        isExplored = true;
        // From here on its owner no longer sees the mine either.
        Conceal();
        SpawnPooled(explosionEffect, Position());
        PlaySound(explosionClip);
        Explode(Position());
        // The hidden object lingers for these seconds and goes on wearing out, so it may be gone
        // sooner.
        DestroyAfter(Object(), kSecondsAfterExplosion);
    }

    void Conceal() {
        DisableHealthBar();
        Hide(entity);
    }

    Ref<SceneObject> entity;
    float damagePerSecond = 50;
    const Template* explosionEffect = nullptr;
    const audio::AudioClip* explosionClip = nullptr;
    // Set by the explosion and not cleared again, which keeps it to one.
    bool isExplored = false;
};
REGISTER_COMPONENT(Landmine, FieldObject)

}  // namespace
}  // namespace zq::units
