#pragma once

#include "game/units/army/army_base.h"
#include "game/units/projectiles/bullet_base.h"

namespace zq::units {

class Airplane;

/// The marker of a support action. It calls a carrier plane, and acts when that passes over it.
class SupportArmy : public ArmyBase, public IBulletHitTarget {
public:
    static void Describe(Fields<SupportArmy>& fields);

    /// A plane has reached the marker.
    void HitTargetEvent();
    void BulletHitTarget() override;
    void StopArmy() override;
    using ArmyBase::StopArmy;

protected:
    void StartUp() override;
    /// The action itself.
    virtual void HitTarget() {}
    void SendAirplane();
    /// Where what a plane drops on the marker starts to fall.
    Vector3 DropPoint() const { return Position().WithY(5); }

private:
    const Template* airplanePrefab = nullptr;
    Ref<SceneObject> attackCircle;
    std::vector<Ref<Airplane>> airplanes;
};

}  // namespace zq::units
