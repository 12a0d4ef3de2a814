// The support actions that deal damage.

#include "engine/audio/audio.h"
#include "engine/scene/register.h"
#include "game/units/effects/feedback.h"
#include "game/units/projectiles/bullet.h"
#include "game/units/step/due_time.h"
#include "game/units/support/support_army.h"

namespace zq::units {
namespace {

// Only this tag earns the reduced damage; any other building takes the full amount.
bool IsMainTower(const ArmyBase& army) { return army.Object().Tag() == "MainTower"; }

/// A strafing run: a hail of bullets for the eye, and one area hit that towers take half of.
class AirSupport final : public SupportArmy, public IFixedUpdateTick {
public:
    static void Describe(Fields<AirSupport>& fields) {
        fields.Add("firePositions", &AirSupport::firePositions);
        fields.Add("bulletPrefab", &AirSupport::bulletPrefab).Required();
        fields.Add("airSupportClip", &AirSupport::airSupportClip);
    }

private:
    static constexpr float kSecondsToDamage = 0.3f;
    static constexpr float kTowerShare = 0.5f;

    void StartUp() override {
        // Registering before the base sends the plane puts the marker ahead of that plane in the
        // tick order.
        FixedUpdateTickManager::instance()->AddTickObject(*this);
        SupportArmy::StartUp();
    }

    void HitTarget() override {
        // The bullets are given nobody to report to, so the damage does not depend on them: it
        // comes from damageTime, 0.3 seconds later on the match clock.
        Invoke(0.01f, &AirSupport::GenerateBullets);
        damageTime.SetIn(kSecondsToDamage);
        PlaySound(airSupportClip);
    }

    void GenerateBullets() {
        for (const Vector3 point : firePositions) {
            const Vector3 start = ToWorld(point);
            // Each bullet falls straight down from its fire position to the ground below.
            BulletBase::Spawn(*bulletPrefab, start).SetTargetPosition(start.WithY(0));
        }
    }

    void FixedUpdateTick() override {
        // Not due until HitTarget has set it, and Take clears it, so one pass gives one explosion.
        if (damageTime.Take()) Explode(Position());
    }

    void DamageTarget(ArmyBase& target, float amount) override {
        target.Attacked(IsMainTower(target) ? amount * kTowerShare : amount);
    }

    std::vector<Vector3> firePositions;
    const Template* bulletPrefab = nullptr;
    const audio::AudioClip* airSupportClip = nullptr;
    DueTime damageTime;
};
REGISTER_COMPONENT(AirSupport, SupportArmy)

/// One big bomb, of which towers take only a share.
class BombingRaid final : public SupportArmy {
public:
    static void Describe(Fields<BombingRaid>& fields) {
        fields.Add("bombPrefab", &BombingRaid::bombPrefab).Required();
        fields.Add("bombAudioClip", &BombingRaid::bombAudioClip);
        fields.Add("mainTowerDamagePercent", &BombingRaid::mainTowerDamagePercent);
    }

private:
    void Validate(std::vector<std::string>& problems) const override {
        // The damage of this action waits for the bomb's own report, so the bomb's template is
        // checked here.
        Bullet::ValidateSimulated(bombPrefab, problems);
    }

    void HitTarget() override {
        // Passes the marker along as the one to notify on impact, tied to its life, so that the
        // bomb can tell when the marker is gone.
        BulletBase::Spawn(*bombPrefab, DropPoint()).SetTargetPosition(Position(), {this, Life()});
    }

    // The sound and the damage both wait for the bomb to land, not for the plane to pass.
    void BulletHitTarget() override {
        PlaySound(bombAudioClip);
        Explode(Position());
    }

    void DamageTarget(ArmyBase& target, float amount) override {
        target.Attacked(IsMainTower(target) ? mainTowerDamagePercent * amount : amount);
    }

    const Template* bombPrefab = nullptr;
    const audio::AudioClip* bombAudioClip = nullptr;
    // A fraction, not a number out of a hundred: at 0.3, a hit of 200 costs a main tower 60.
    float mainTowerDamagePercent = 0.3f;
};
REGISTER_COMPONENT(BombingRaid, SupportArmy)

/// A field of fire. When its plane passes over, it burns everything around the marker in waves.
class Napalm final : public SupportArmy {
public:
    static void Describe(Fields<Napalm>& fields) { fields.Add("fireEffect", &Napalm::fireEffect); }

private:
    static constexpr int kWaves = 10;
    static constexpr float kSecondsBetweenWaves = 0.5f;

    void HitTarget() override {
        Show(fireEffect);
        StartRoutine(Burn());
    }

    Routine Burn() {
        // The first wave burns at once and the tenth after 4.5 seconds. The marker then goes at 5
        // seconds, ahead of the removal that HitTargetEvent schedules. The end of the game is
        // checked before each wave and cuts the fire short.
        for (int wave = 0; wave < kWaves && !isGameOver; ++wave) {
            Explode(Position());
            co_await Seconds(kSecondsBetweenWaves);
        }
        Destroy(Object());
    }

    Ref<SceneObject> fireEffect;
};
REGISTER_COMPONENT(Napalm, SupportArmy)

}  // namespace
}  // namespace zq::units
