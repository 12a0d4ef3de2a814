// The projectiles that fly in engine time. They are for the eye, and no battle depends on them.

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/register.h"
#include "game/units/effects/feedback.h"
#include "game/units/projectiles/bullet_base.h"

namespace zq::units {
namespace {

/// Flies straight at its point, frame by frame.
class Missile final : public BulletBase {
    void Update(float seconds) override {
        const float stride = speed * seconds;
        const bool arrives = Distance(Position(), targetPosition) <= stride;
        Object().SetPosition(MoveTowards(Position(), targetPosition, stride));
        if (arrives) HitTarget();
    }
};
REGISTER_COMPONENT(Missile, BulletBase)

/// A shell that the physics carries in a high arc to the ground under its point.
class ArtilleryBullet final : public BulletBase {
public:
    static void Describe(Fields<ArtilleryBullet>& fields) { fields.Needs<physics::Rigidbody>(); }

    void SetTargetPosition(Vector3 position) override {
        targetPosition = position.WithY(0);
        GetComponent<physics::Rigidbody>()->velocity = BallisticVel(targetPosition, kLaunchDegrees);
        landingCheck = InvokeRepeating(0.3f, 0.1f, [this] { CheckLanding(); });
    }

private:
    static constexpr float kLaunchDegrees = 60;

    /// Where no arc of that angle reaches the target, the shell just drops.
    Vector3 BallisticVel(Vector3 target, float degrees) const {
        const Vector3 way = target - Position();
        const float slope = SinDegrees(degrees) / CosDegrees(degrees);
        const float distance = way.WithY(0).Length();
        const float reach = std::max(0.0f, distance + way.y / slope);
        const float launchSpeed =
            std::sqrt(reach * physics::kGravity.Length() / SinDegrees(2 * degrees));
        return way.WithY(distance * slope).Normalized() * launchSpeed;
    }

    void CheckLanding() {
        if (Position().y >= 0) return;
        landingCheck.Stop();
        // By now it is under the ground, where no one would see it burst.
        Object().SetPosition(targetPosition);
        HitTarget();
    }

    Task landingCheck;
};
REGISTER_COMPONENT(ArtilleryBullet, BulletBase)

/// Hops toward the ground under its point, twenty times a second.
class Grenade final : public BulletBase {
public:
    static void Describe(Fields<Grenade>& fields) { fields.Add("model", &Grenade::model); }

    void SetTargetPosition(Vector3 position) override {
        targetPosition = position.WithY(0);
        Object().LookAt(targetPosition);
        launchPosition = Position();
        flightSeconds = 0;
        nextHopSeconds = kHopSeconds;
        if (model) model->SetLocalPosition({});
    }

private:
    static constexpr float kHopSeconds = 0.05f;
    static constexpr float kArcHeightPerDistance = 0.3f;

    void Update(float seconds) override {
        flightSeconds += seconds;
        for (; nextHopSeconds <= flightSeconds; nextHopSeconds += kHopSeconds) {
            Object().SetPosition(MoveTowards(Position(), targetPosition, speed * kHopSeconds));
            if (Distance(Position(), targetPosition) < kArrivalDistance) return HitTarget();
        }
        if (model) Glide();
    }

    /// The model glides in an arc above the hops.
    void Glide() {
        const float distance = Distance(launchPosition, targetPosition);
        const float part = flightSeconds * speed >= distance ? 1 : flightSeconds * speed / distance;
        const float lift = 4 * part * (1 - part) * distance * kArcHeightPerDistance;
        model->SetPosition(Lerp(launchPosition, targetPosition, part) + kUp * lift);
    }

    Ref<SceneObject> model;
    Vector3 launchPosition;
    float flightSeconds = 0;
    float nextHopSeconds = 0;
};
REGISTER_COMPONENT(Grenade, BulletBase)

/// A big missile that waits on its ramp, climbs straight up and then turns once toward its point.
class NukeLauncherBullet final : public BulletBase {
public:
    static void Describe(Fields<NukeLauncherBullet>& fields) {
        fields.Add("launchDelay", &NukeLauncherBullet::launchDelay);
        fields.Add("heatTime", &NukeLauncherBullet::heatTime);
        fields.Add("fireAudioDelay", &NukeLauncherBullet::fireAudioDelay);
        fields.Add("fireAudioClip", &NukeLauncherBullet::fireAudioClip);
    }

    void SetTargetPosition(Vector3 position) override {
        targetPosition = position.WithY(0);
        phase = Phase::Waiting;
        Invoke(launchDelay, [this] { Steer(Phase::Climbing, Position() + kUp); });
        Invoke(launchDelay + heatTime, [this] { Steer(Phase::Diving, targetPosition); });
        Invoke(fireAudioDelay, [this] { PlaySound(fireAudioClip); });
    }

private:
    enum class Phase { Waiting, Climbing, Diving };

    void Steer(Phase next, Vector3 point) {
        Object().LookAt(point);
        phase = next;
    }

    void Update(float seconds) override {
        if (phase == Phase::Climbing) Object().SetPosition(Position() + kUp * speed * seconds);
        if (phase != Phase::Diving) return;
        // Stopping on the point keeps a long frame from carrying it past.
        Object().SetPosition(MoveTowards(Position(), targetPosition, speed * seconds));
        if (Distance(Position(), targetPosition) < kArrivalDistance) HitTarget();
    }

    float launchDelay = 0.5f;
    float heatTime = 1.5f;
    float fireAudioDelay = 1;
    const audio::AudioClip* fireAudioClip = nullptr;
    Phase phase = Phase::Waiting;
};
REGISTER_COMPONENT(NukeLauncherBullet, BulletBase)

}  // namespace
}  // namespace zq::units
