/*
 * Connects agents and obstacles to the Crowd, which does the walking in its fixed step: enabling a
 * component adds it and disabling removes it. Setting a destination only stores state for the
 * crowd to read, whereas Warp moves the object at once.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include "engine/navigation/crowd.h"
#include "engine/scene/register.h"

namespace zq::navigation {

REGISTER_COMPONENT(NavMeshAgent)
REGISTER_COMPONENT(NavMeshObstacle)

void NavMeshAgent::Describe(Fields<NavMeshAgent>& fields) {
    fields.Add("speed", &NavMeshAgent::speed);
    fields.Add("angularSpeed", &NavMeshAgent::angularSpeed);
    fields.Add("radius", &NavMeshAgent::radius);
    fields.Add("height", &NavMeshAgent::height);
    fields.Add("flies", &NavMeshAgent::flies);
}

void NavMeshAgent::SetDestination(Vector3 point) {
    destination = point;
    hasDestination = true;
}

void NavMeshAgent::Warp(Vector3 point) {
    // A flying agent ignores the surface, so its point is taken as it is, height included.
    Object().SetPosition(flies ? point : SamplePosition(point));
    // Keeps the jump from being drawn as a glide.
    Object().SkipInterpolation();
}

void NavMeshAgent::OnEnable() { GetSystem<Crowd>().Add(*this); }
void NavMeshAgent::OnDisable() { GetSystem<Crowd>().Remove(*this); }

void NavMeshObstacle::Describe(Fields<NavMeshObstacle>& fields) {
    fields.Add("radius", &NavMeshObstacle::radius).Shorthand();
}

void NavMeshObstacle::OnEnable() { GetSystem<Crowd>().Add(*this); }
void NavMeshObstacle::OnDisable() { GetSystem<Crowd>().Remove(*this); }

void SetMirrored(bool mirrored) { GetSystem<Crowd>().SetMirrored(mirrored); }

Vector3 SamplePosition(Vector3 point) { return GetSystem<Crowd>().Sample(point); }

}  // namespace zq::navigation
