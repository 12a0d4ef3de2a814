#pragma once

#include "engine/scene/component.h"

namespace zq::units {

/// Sits on a unit's model and passes on the moment at which its animation fires the gun.
class ModelAnimationHelper final : public Component {
public:
    static void Describe(Fields<ModelAnimationHelper>& fields);

    void GenerateBullet() { generateBulletDelegate.Raise(); }

    Event<> generateBulletDelegate;
};

}  // namespace zq::units
