// The support actions that drop a canister, which acts on the armies around the marker.

#include "engine/scene/register.h"
#include "game/units/army/army_container.h"
#include "game/units/support/support_army.h"

namespace zq::units {
namespace {

/// The canister falls for the eye; it acts a fixed time after the plane has passed.
class CanisterDrop : public SupportArmy {
public:
    static void Describe(Fields<CanisterDrop>& fields) {
        fields.Add("bomb", &CanisterDrop::bomb).Required();
        fields.Add("bombHitDelay", &CanisterDrop::bombHitDelay);
    }

protected:
    virtual void BombHit() = 0;

    /// Goes by where the armies are shown, from centre to centre.
    ArmyList ArmiesInReach(PlayerSide side) const {
        return ArmyContainer::Of(side).Select([this](const ArmyBase& army) {
            return Distance(army.Position(), Position()) <= damageRange;
        });
    }

private:
    void HitTarget() override {
        BulletBase::Spawn(*bomb, DropPoint()).SetTargetPosition(Position());
        Invoke(bombHitDelay, &CanisterDrop::BombHit);
    }

    const Template* bomb = nullptr;
    float bombHitDelay = 0.5f;
};
REGISTER_COMPONENT(CanisterDrop, SupportArmy)

/// Stops every enemy in reach for a while.
class EMP final : public CanisterDrop {
    static constexpr float kStopSeconds = 5;

    void BombHit() override {
        for (ArmyBase* enemy : ArmiesInReach(Opposite(playerSide))) enemy->StopArmy(kStopSeconds);
    }
};
REGISTER_COMPONENT(EMP, CanisterDrop)

/// Adds a share of their current health to the own armies in reach.
class HealPotion final : public CanisterDrop {
    void BombHit() override {
        for (ArmyBase* army : ArmiesInReach(playerSide)) army->HealthUp(float(level + 5) / 100);
    }
};
REGISTER_COMPONENT(HealPotion, CanisterDrop)

/// Bursts, and changes no army. No card uses it.
class RagePotion final : public CanisterDrop {
    void BombHit() override {}
};
REGISTER_COMPONENT(RagePotion, CanisterDrop)

}  // namespace
}  // namespace zq::units
