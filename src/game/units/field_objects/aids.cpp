// The field objects that help their own side.

#include "engine/scene/register.h"
#include "game/units/effects/feedback.h"
#include "game/units/field_objects/field_object.h"

namespace zq::units {
namespace {

void Spin(const Ref<SceneObject>& part, float degrees) {
    // A template may leave the part out; then nothing turns.
    if (!part) return;
    // Going through the facing keeps thousands of small turns from skewing the axes.
    part->SetLocalRotation(
        Rotation::Facing(Rotation::Yaw(degrees) * part->LocalRotation().forward));
}

/// Heals the own armies in range twice a second, for a while.
class HpUp final : public FieldObject {
public:
    static void Describe(Fields<HpUp>& fields) {
        fields.Add("increaseHP", &HpUp::increaseHP);
        fields.Add("treatInterval", &HpUp::treatInterval);
        fields.Add("totalTreatTime", &HpUp::totalTreatTime);
        fields.Add("treatRange", &HpUp::treatRange);
    }

private:
    void FinishDeploy() override {
        FieldObject::FinishDeploy();
        // Both times count from the end of the deploy, so the first heal comes one interval later
        // and not at once.
        nextTreatTime.SetIn(treatInterval);
        destroySelfTime.SetIn(totalTreatTime);
    }

    void FixedUpdateTick() override {
        // The end is checked before the heal, so a heal that falls due in the last step is
        // dropped. With the defaults, a tenth heal would be due no earlier than the end at 5 s,
        // which leaves nine at most.
        if (destroySelfTime.Take()) return Destroy(Object());
        if (!nextTreatTime.TakeAndRepeat(treatInterval)) return;
        // The range is searched anew for each heal: troops that walk in later are healed too, and
        // those that have left are not.
        for (ArmyBase* army : GetMyArmysThatAroundMe(treatRange)) {
            // At level 3, each heal gives 10 + 6 = 16.
            army->IncreaseHealth(increaseHP + float(2 * level));
        }
    }

    float increaseHP = 10;
    float treatInterval = 0.5f;
    float totalTreatTime = 5;
    float treatRange = 2.5f;
    DueTime nextTreatTime;
    DueTime destroySelfTime;
};
REGISTER_COMPONENT(HpUp, FieldObject)

/// Gives its player an energy point every few seconds, until it has worn out.
class PowerGenerator final : public FieldObject {
public:
    static void Describe(Fields<PowerGenerator>& fields) {
        fields.Add("damageSelfPerSecond", &PowerGenerator::damageSelfPerSecond);
        fields.Add("spawnEnergyInterval", &PowerGenerator::spawnEnergyInterval);
        fields.Add("currentRotationSpeed", &PowerGenerator::currentRotationSpeed);
        fields.Add("outerBlade", &PowerGenerator::outerBlade);
        fields.Add("innerBlade", &PowerGenerator::innerBlade);
        fields.Add("energyEffect", &PowerGenerator::energyEffect);
    }

private:
    void FinishDeploy() override {
        FieldObject::FinishDeploy();
        // The first point comes after a full interval, not on landing.
        nextSpawnEnergyTime.SetIn(spawnEnergyInterval);
    }

    void FixedUpdateTick() override {
        // Wear and energy run on separate timers. With the defaults, a generator pays 300 health
        // in the 3 s before each point, so its health sets how many points it can yield.
        WearOut(damageSelfPerSecond);
        if (!nextSpawnEnergyTime.TakeAndRepeat(spawnEnergyInterval)) return;
        SpawnPooled(energyEffect, GetCenterPosition());
        Battlefield::Get().AddEnergyPoint(playerSide);
    }

    // The blades turn by frame time and in opposite directions. This is for show: the energy
    // depends on the simulation steps alone.
    void Update(float seconds) override {
        Spin(outerBlade, currentRotationSpeed * seconds);
        Spin(innerBlade, -currentRotationSpeed * seconds);
    }

    float damageSelfPerSecond = 100;
    float spawnEnergyInterval = 3;
    float currentRotationSpeed = 0;  ///< Degrees a second.
    Ref<SceneObject> outerBlade;
    Ref<SceneObject> innerBlade;
    const Template* energyEffect = nullptr;
    DueTime nextSpawnEnergyTime;
};
REGISTER_COMPONENT(PowerGenerator, FieldObject)

/// Calls the own troops that are in range when it is ready, and holds them until it dies.
class RallyingCall final : public FieldObject {
public:
    static void Describe(Fields<RallyingCall>& fields) {
        fields.Add("damageSelfPerSecond", &RallyingCall::damageSelfPerSecond);
        fields.Add("rallyingRange", &RallyingCall::rallyingRange);
        fields.Add("radarRotationSpeed", &RallyingCall::radarRotationSpeed);
        fields.Add("radar", &RallyingCall::radar);
    }

private:
    void FinishDeploy() override {
        FieldObject::FinishDeploy();
        Log::Info("Rallying:{}", Name());
        // The range is searched once, when the deploy ends; troops that come near later are not
        // called.
        for (ArmyBase* army : GetMyArmysThatAroundMe(rallyingRange)) {
            // Buildings cannot follow a call.
            if (army->transport == Transport::Building) continue;
            army->SetRallyingCallGameObject(this);
            // Kept so that BeforeDie reaches the same troops again, wherever they are by then.
            rallingArmys.emplace_back(army);
        }
    }

    void FixedUpdateTick() override { WearOut(damageSelfPerSecond); }

    void BeforeDie() override {
        for (const Ref<ArmyBase>& army : rallingArmys) {
            // A troop that has been destroyed in the meantime reads as empty and is passed over.
            if (army) army->LeaveRallyingCall(*this);
        }
    }

    void Update(float seconds) override {
        // The radar stands still while the object is idle.
        if (!isIdle) Spin(radar, -radarRotationSpeed * seconds);
    }

    float damageSelfPerSecond = 100;
    float rallyingRange = 4;
    float radarRotationSpeed = 0;  ///< Degrees a second.
    Ref<SceneObject> radar;
    std::vector<Ref<ArmyBase>> rallingArmys;
};
REGISTER_COMPONENT(RallyingCall, FieldObject)

/// Gives a shield to each own troop in range, once.
class Shield final : public FieldObject {
public:
    static void Describe(Fields<Shield>& fields) {
        fields.Add("shieldRange", &Shield::shieldRange);
        fields.Add("givedShieldHealth", &Shield::givedShieldHealth);
    }

private:
    void FinishDeploy() override {
        FieldObject::FinishDeploy();
        // All shields are given in this one pass. The object stays for another second, but troops
        // that enter its range in that time get none.
        for (ArmyBase* army : GetMyArmysThatAroundMe(shieldRange)) {
            if (army->transport == Transport::Building) continue;
            // At level 4 the shield has 100 + 20 = 120 health.
            army->EnableShield(givedShieldHealth + float(5 * level));
        }
        DestroyAfter(Object(), 1);
    }

    float shieldRange = 3;
    float givedShieldHealth = 100;
};
REGISTER_COMPONENT(Shield, FieldObject)

/// A decoy: it does nothing but stand there for a while and draw fire.
class Smoke final : public FieldObject {
public:
    static void Describe(Fields<Smoke>& fields) {
        fields.Add("smokeDuration", &Smoke::smokeDuration);
    }

private:
    void FinishDeploy() override {
        FieldObject::FinishDeploy();
        // Counted from the end of the deploy. Each level adds a tenth of a second, so level 5
        // stands for 5.5 s.
        DestroyAfter(Object(), smokeDuration + 0.1f * float(level));
    }

    float smokeDuration = 5;
};
REGISTER_COMPONENT(Smoke, FieldObject)

}  // namespace
}  // namespace zq::units
