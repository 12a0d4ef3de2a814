/*
 * Turns a placed transport into soldiers of its own side and level. The first fixed step that is
 * not stopped rolls it forward and calls Die; the unloading itself sits in Perish.
 */
#include "engine/scene/register.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_manager.h"
#include "game/units/effects/army_figure.h"
#include "game/units/effects/feedback.h"

namespace zq::units {
namespace {

/// A ground transport. It is placed on its drop point, so it rolls for one step, unloads four
/// soldiers and is gone.
class TransportArmy final : public ArmyBase {
public:
    static void Describe(Fields<TransportArmy>& fields) {
        // Required, since GenerateArmys dereferences it without a check, while the effect may stay
        // unset.
        fields.Add("soldierPrefab", &TransportArmy::soldierPrefab).Required();
        fields.Add("unloadEffect", &TransportArmy::unloadEffect);
    }

    // Taken from the seats, so the count and the soldiers unloaded stay equal when a seat is
    // added.
    int GetArmyCount() const override { return int(std::size(kSeats)); }

private:
    // Offsets as player1 sees them: from (10, 0, 4), its last seat lands a soldier at (12, 0, 2).
    static constexpr Vector3 kSeats[] = {{0, 0, 0}, {2, 0, 0}, {0, 0, -2}, {2, 0, -2}};

    void FixedUpdate() override {
        if (isStop) return;
        Object().SetPosition(Position() + ForSide(playerSide, {StepLength(moveSpeed), 0, 0}));
        Die();
    }

    void Perish() override { GenerateArmys(); }

    void GenerateArmys() {
        for (const Vector3 seat : kSeats) {
            ArmyManager::instance()->InstantiateGameObjectFromArmy(
                playerSide, *soldierPrefab, Position() + ForSide(playerSide, seat), level);
        }
        if (SceneObject* effect = SpawnPooled(unloadEffect, Position(), Object().GetRotation())) {
            PaintForSide(*effect, playerSide);
        }
        LeaveField();
        // Comes last because the seats and the effect are placed by this object's position.
        Destroy(Object());
    }

    const Template* soldierPrefab = nullptr;
    const Template* unloadEffect = nullptr;
};
REGISTER_COMPONENT(TransportArmy, ArmyBase)

}  // namespace
}  // namespace zq::units
