#pragma once

#include "engine/scene/component.h"

namespace zq::physics {

inline constexpr Vector3 kGravity{0, -9.81f, 0};

/// Throws its object along a parabola, one piece in every fixed step. Nothing stops it.
class Rigidbody final : public Component {
public:
    static void Describe(Fields<Rigidbody>& fields);

    Vector3 velocity;
    bool useGravity = true;
    bool facesVelocity = false;

private:
    void FixedUpdate() override;
};

}  // namespace zq::physics
