#include "engine/physics/rigidbody.h"

#include "engine/scene/register.h"

namespace zq::physics {

REGISTER_COMPONENT(Rigidbody)

void Rigidbody::Describe(Fields<Rigidbody>& fields) {
    fields.Add("velocity", &Rigidbody::velocity);
    fields.Add("useGravity", &Rigidbody::useGravity);
    fields.Add("facesVelocity", &Rigidbody::facesVelocity);
}

// Moving at the step's mean velocity keeps the body on the true parabola, so it lands where aimed.
void Rigidbody::FixedUpdate() {
    const Vector3 gain = useGravity ? kGravity * Time::kFixedSeconds : Vector3{};
    Object().SetPosition(Position() + (velocity + gain / 2) * Time::kFixedSeconds);
    velocity += gain;
    if (facesVelocity && velocity != Vector3{}) Object().SetRotation(Rotation::Facing(velocity));
}

}  // namespace zq::physics
