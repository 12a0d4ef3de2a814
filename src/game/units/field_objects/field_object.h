#pragma once

#include "game/units/army/army_base.h"
#include "game/units/step/due_time.h"
#include "game/units/step/fixed_update_tick_manager.h"

namespace zq::units {

/// An army that neither walks nor shoots but acts on its surroundings, step by step, for a limited
/// time from the end of its deploy.
class FieldObject : public ArmyBase, public IFixedUpdateTick {
public:
    static void Describe(Fields<FieldObject>& fields);

    void FinishDeploy() override;
    void FixedUpdateTick() override {}

protected:
    void StartUp() override;
    bool StartsWhenStopped() const override { return true; }
    /// Takes `amount` of its own health once a second.
    void WearOut(float amount);
    void DamageMyself(float amount) { Attacked(amount, false); }

private:
    Ref<SceneObject> iconEffect;  ///< Shown while it acts.
    DueTime nextDamageSelfTime;
};

}  // namespace zq::units
