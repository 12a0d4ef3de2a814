// The aircraft that cross the field by themselves and deliver something at the drop point. They
// move on the engine's fixed step; player2's make the mirror image of player1's run.

#include "engine/audio/audio.h"
#include "engine/scene/register.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_manager.h"
#include "game/units/effects/feedback.h"

namespace zq::units {
namespace {

/// Falls straight at its point and tells whoever dropped it.
class Bomb final : public Component {
public:
    static void Describe(Fields<Bomb>& fields) {
        fields.Add("speed", &Bomb::speed);
        fields.Add("explosionEffect", &Bomb::explosionEffect);
        fields.Add("explosionClip", &Bomb::explosionClip);
    }

    void SetTargetPosition(Vector3 position) {
        targetPosition = position;
        Object().LookAt(position);
    }

    Event<> hitTargetEvent;

private:
    void FixedUpdate() override {
        const float stride = StepLength(speed);
        if (Distance(Position(), targetPosition) <= stride) return HitTarget();
        Object().SetPosition(MoveTowards(Position(), targetPosition, stride));
    }

    void HitTarget() {
        SpawnPooled(explosionEffect, targetPosition);
        PlaySound(explosionClip);
        hitTargetEvent.Raise();
        Destroy(Object());
    }

    float speed = 10;
    const Template* explosionEffect = nullptr;
    const audio::AudioClip* explosionClip = nullptr;
    Vector3 targetPosition;
};
REGISTER_COMPONENT(Bomb)

/// Flies along the drop point's row and fires once as it passes. Its simulated position stays at
/// the drop point.
class BomberArmy : public ArmyBase {
public:
    static void Describe(Fields<BomberArmy>& fields) {
        fields.Add("flySpeed", &BomberArmy::flySpeed);
        fields.Add("flyHeight", &BomberArmy::flyHeight);
        fields.Add("startX", &BomberArmy::startX);
        fields.Add("endX", &BomberArmy::endX);
        fields.Add("attackCircle", &BomberArmy::attackCircle);
    }

protected:
    virtual void Fire() = 0;

    Vector3 targetPosition;

private:
    /// It fires this far before the drop point.
    static constexpr float kLead = 1;

    void StartUp() override {
        ArmyBase::StartUp();
        targetPosition = Position();
        if (attackCircle) attackCircle->SetParent(nullptr);
        Show(attackCircle, playerSide == PlayerSide::player1);
        const float row = ForSide(playerSide, targetPosition).z;
        Object().SetPosition(ForSide(playerSide, {startX, flyHeight, row}));
    }

    /// Only the mark: the aircraft comes from afar.
    void BecomePreview() override {
        ArmyBase::BecomePreview();
        for (const auto& child : Object().Children()) child->SetActive(attackCircle == &*child);
    }

    void FixedUpdate() override {
        if (isStop) return;
        Vector3 position = ForSide(playerSide, Position());
        position.x += StepLength(flySpeed);
        Object().SetPosition(ForSide(playerSide, position));

        if (!isFired && position.x >= ForSide(playerSide, targetPosition).x - kLead) {
            isFired = true;
            Hide(attackCircle);
            Fire();
        }
        if (position.x > endX) Destroy(Object());
    }

    void OnDestroy() override {
        Destroy(attackCircle);
        ArmyBase::OnDestroy();
    }

    float flySpeed = 40;
    float flyHeight = 5;
    float startX = -40;
    float endX = 100;
    Ref<SceneObject> attackCircle;  ///< Stays on the drop point.
    bool isFired = false;
};
REGISTER_COMPONENT(BomberArmy, ArmyBase)

/// Drops one bomb.
class Bomber final : public BomberArmy {
public:
    static void Describe(Fields<Bomber>& fields) {
        fields.Add("bombPrefab", &Bomber::bombPrefab).Required();
    }

private:
    void Fire() override {
        const Ref bomb(Instantiate(*bombPrefab, Position(), Rotation{}).GetComponent<Bomb>());
        bomb->hitTargetEvent.Subscribe(*this, &Bomber::HitTarget);
        bomb->SetTargetPosition(targetPosition);
    }

    void HitTarget() {
        if (!isGameOver) Explode(targetPosition);
    }

    const Template* bombPrefab = nullptr;
};
REGISTER_COMPONENT(Bomber, BomberArmy)

/// Lands three soldiers in a row.
class TransportAircraft final : public BomberArmy {
public:
    static void Describe(Fields<TransportAircraft>& fields) {
        fields.Add("soldierPrefab", &TransportAircraft::soldierPrefab).Required();
    }

private:
    void Fire() override {
        for (const float ahead : {0.0f, 1.0f, -1.0f}) {
            const Vector3 place = targetPosition + ForSide(playerSide, {ahead, 0, 0});
            ArmyManager::instance()->InstantiateGameObjectFromArmy(playerSide, *soldierPrefab,
                                                                   place, level);
        }
    }

    const Template* soldierPrefab = nullptr;
};
REGISTER_COMPONENT(TransportAircraft, BomberArmy)

}  // namespace
}  // namespace zq::units
