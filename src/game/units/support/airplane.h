#pragma once

#include "game/units/step/fixed_update_tick_manager.h"

namespace zq::units {

class SupportArmy;

/// The carrier of a support action. It crosses the field along its marker's row on the match clock,
/// and sets the marker off as it passes.
class Airplane final : public Component, public IFixedUpdateTick {
public:
    static void Describe(Fields<Airplane>& fields);

    void SetTargetPosition(Vector3 position, SupportArmy& marker);
    void SetFlyFromRight() { flyFromLeft = false; }
    /// Puts it at its end of the field and lets it fly.
    void Inite();
    void StopAirPlane() { isStop = true; }
    void HitTarget();

    void FixedUpdateTick() override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    void Start() override;

    float moveSpeed = 10;
    Vector3 targetPosition;
    bool flyFromLeft = true;
    bool isHitTarget = false;
    bool isStop = false;
    Ref<SupportArmy> supportArmy;
};

}  // namespace zq::units
