#pragma once

#include "game/units/projectiles/bullet_base.h"
#include "game/units/step/fixed_update_tick_manager.h"

namespace zq::units {

/// Flies straight, on the match clock and in decimal steps: the projectile that decides battles.
class Bullet final : public BulletBase, public IFixedUpdateTick {
public:
    /// A faster one could step over its point and never arrive.
    static constexpr float kTopSpeed = 25;

    /// Says so when the template is not one of a `Bullet`.
    static void ValidateSimulated(const Template* source, std::vector<std::string>& problems);

    void OnObjectSpawn() override;
    void FixedUpdateTick() override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    void OnCreate() override;
    void AfterSetTargetPosition() override;

    std::array<Decimal, 3> stride;  ///< Of one step, along x, y and z.
};

}  // namespace zq::units
