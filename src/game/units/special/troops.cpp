// The troops and turrets that add one rule, or one sight, to moving and shooting.

#include "engine/animation/animator.h"
#include "engine/render/particle_system.h"
#include "engine/scene/register.h"
#include "game/units/army/attack_only_army.h"
#include "game/units/effects/feedback.h"

namespace zq::units {
namespace {

/// Heals itself once a second.
class Medic final : public MoveAttackArmy, public IFixedUpdateTick {
public:
    static void Describe(Fields<Medic>& fields) {
        fields.Add("increaseHP", &Medic::increaseHP);
        fields.Add("healEffect", &Medic::healEffect);
    }

private:
    void StartUp() override {
        MoveAttackArmy::StartUp();
        FixedUpdateTickManager::instance()->AddTickObject(*this);
    }

    void FinishDeploy() override {
        nextTreatTime.SetIn(1);
        MoveAttackArmy::FinishDeploy();
    }

    void FixedUpdateTick() override {
        if (!nextTreatTime.TakeAndRepeat(1)) return;
        if (currentHealth < health) SpawnPooled(healEffect, Position());
        IncreaseHealth(increaseHP);
    }

    float increaseHP = 10;
    const Template* healEffect = nullptr;
    DueTime nextTreatTime;
};
REGISTER_COMPONENT(Medic, MoveAttackArmy)

/// Raises the damage of the own armies around him, himself included, for as long as he lives.
class PowerUpMan final : public MoveAttackArmy, public IFixedUpdateTick {
public:
    static void Describe(Fields<PowerUpMan>& fields) {
        fields.Add("powerUpRange", &PowerUpMan::powerUpRange);
    }

private:
    static constexpr float kSecondsBetweenPulses = 0.5f;
    /// Room for the densest crowd, so that no pulse allocates within the simulation step.
    static constexpr std::size_t kMostNeighbours = 256;

    void StartUp() override {
        powerUpArmys.reserve(kMostNeighbours);
        MoveAttackArmy::StartUp();
        FixedUpdateTickManager::instance()->AddTickObject(*this);
    }

    void FinishDeploy() override {
        nextDetectTime.SetIn(kSecondsBetweenPulses);
        MoveAttackArmy::FinishDeploy();
    }

    void FixedUpdateTick() override {
        if (!nextDetectTime.TakeAndRepeat(kSecondsBetweenPulses)) return;
        WithdrawBonuses();
        for (ArmyBase* army : GetMyArmysThatAroundMe(powerUpRange)) {
            army->EnablePowerUp();
            powerUpArmys.emplace_back(army);
        }
    }

    void BeforeDie() override { WithdrawBonuses(); }

    void WithdrawBonuses() {
        for (const Ref<ArmyBase>& army : powerUpArmys) {
            if (army && army->IsAlive()) army->DisablePowerUp();
        }
        powerUpArmys.clear();
    }

    float powerUpRange = 3;
    DueTime nextDetectTime;
    std::vector<Ref<ArmyBase>> powerUpArmys;
};
REGISTER_COMPONENT(PowerUpMan, MoveAttackArmy)

/// The match clock only starts his attack animation; an event of that animation fires the shot.
class FlameTrooper final : public MoveAttackArmy {
public:
    static void Describe(Fields<FlameTrooper>& fields) {
        fields.Action("FireFlame", &FlameTrooper::FireFlame);
    }

    void FireFlame() { MoveAttackArmy::BulletGenerate(); }

private:
    void BulletGenerate() override {}
};
REGISTER_COMPONENT(FlameTrooper, MoveAttackArmy)

/// Passes the moment of the shot from an animation below a flame trooper on to him.
class FlameTrooperModle final : public Component {
public:
    static void Describe(Fields<FlameTrooperModle>& fields) {
        fields.Add("flameTrooper", &FlameTrooperModle::flameTrooper).Required();
        fields.Action("FireFlame", &FlameTrooperModle::FireFlame);
    }

private:
    void FireFlame() { flameTrooper->FireFlame(); }

    Ref<FlameTrooper> flameTrooper;
};
REGISTER_COMPONENT(FlameTrooperModle)

/// Sits on a model with two guns, and switches their rattle on and off.
class RobotMachineGunFirAnimationControl final : public Component {
public:
    using Control = RobotMachineGunFirAnimationControl;

    static void Describe(Fields<Control>& fields) {
        fields.Add("gun1Animator", &Control::gun1Animator).Required();
        fields.Add("gun2Animator", &Control::gun2Animator).Required();
        fields.Action("StartFire", &Control::StartFire);
        fields.Action("StopFire", &Control::StopFire);
    }

    void StartFire() { SwitchGuns(true); }
    void StopFire() { SwitchGuns(false); }

private:
    void SwitchGuns(bool on) {
        gun1Animator->Object().SetActive(on);
        gun2Animator->Object().SetActive(on);
    }

    Ref<animation::Animator> gun1Animator;
    Ref<animation::Animator> gun2Animator;
};
REGISTER_COMPONENT(RobotMachineGunFirAnimationControl)

/// Its guns rattle for a moment at each shot.
class RobotMachineGun final : public MoveAttackArmy {
public:
    static void Describe(Fields<RobotMachineGun>& fields) {
        fields.Add("guns", &RobotMachineGun::guns).Required();
    }

private:
    static constexpr float kRattleSeconds = 0.5f;

    void AnimationAttack() override {
        MoveAttackArmy::AnimationAttack();
        guns->StartFire();
        rattleEnd.Stop();
        rattleEnd = Invoke(kRattleSeconds, [this] { guns->StopFire(); });
    }

    Ref<RobotMachineGunFirAnimationControl> guns;
    Task rattleEnd;
};
REGISTER_COMPONENT(RobotMachineGun, MoveAttackArmy)

/// A turret that holds an arc of lightning on its target. The damage is that of any turret.
class LighteningTurret final : public BuildingArmy {
public:
    static void Describe(Fields<LighteningTurret>& fields) {
        fields.Add("muzzelFlash", &LighteningTurret::muzzelFlash).Required();
    }

private:
    static constexpr float kSparkSpeed = 15;

    void FixedUpdate() override {
        if (!attackTarget || isStop) {
            if (muzzelFlash->IsPlaying()) muzzelFlash->Stop();
            return;
        }
        const Vector3 target = attackTarget->GetCenterPosition();
        muzzelFlash->Object().LookAt(target);
        muzzelFlash->startLifetime = Distance(Position(), target) / kSparkSpeed;
        if (!muzzelFlash->IsPlaying()) muzzelFlash->Play();
    }

    Ref<render::ParticleSystem> muzzelFlash;
};
REGISTER_COMPONENT(LighteningTurret, BuildingArmy)

// These have no rule of their own: their templates' weapons make them what they are.

class KnifeMan final : public MoveAttackArmy {};
REGISTER_COMPONENT(KnifeMan, MoveAttackArmy)

class Grenadier final : public MoveAttackArmy {};
REGISTER_COMPONENT(Grenadier, MoveAttackArmy)

class TheSledgehammer final : public MoveAttackArmy {};
REGISTER_COMPONENT(TheSledgehammer, MoveAttackArmy)

class Artillery final : public BuildingArmy {};
REGISTER_COMPONENT(Artillery, BuildingArmy)

}  // namespace
}  // namespace zq::units
