/*
 * Steers a runner by its navigation agent and blows it up on contact. Each FixedUpdate renews the
 * destination from getMoveTowardTarget, and OnTriggerEnter filters what it touches down to enemy
 * buildings. HitTarget then explodes through the virtual SelfExplode before it calls Die.
 */
#include "game/units/army/move_explosion_army.h"

#include "engine/animation/animator.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/register.h"

namespace zq::units {
namespace {

constexpr Vector3 kStraightAhead{10, 0, 0};
/// This close to its target it ducks, to slip under whatever stands in the way.
constexpr float kDuckingDistance = 5;
constexpr float kDuckedHeight = 0.2f;

}  // namespace

REGISTER_COMPONENT(MoveExplosionArmy, ArmyBase)

void MoveExplosionArmy::Describe(Fields<MoveExplosionArmy>& fields) {
    fields.Add("myAnimator", &MoveExplosionArmy::myAnimator);
    fields.Needs<navigation::NavMeshAgent>();
}

void MoveExplosionArmy::StartUp() {
    navMeshAgent = GetComponent<navigation::NavMeshAgent>();
    navMeshAgent->speed = moveSpeed;
    ArmyBase::StartUp();
}

void MoveExplosionArmy::SpeedUpAfter(float seconds, float factor) {
    // Multiplies the agent's speed at that moment and leaves moveSpeed alone. Two calls with
    // factor 2 make a runner of speed 4 run at 16.
    Invoke(seconds, [this, factor] { navMeshAgent->speed *= factor; });
}

void MoveExplosionArmy::StopArmy() {
    ArmyBase::StopArmy();
    // The agent is unknown until StartUp has looked it up, so a stop before then skips it.
    if (navMeshAgent) navMeshAgent->Stop();
    if (myAnimator) myAnimator->SetBool("Run", false);
}

void MoveExplosionArmy::FixedUpdate() {
    if (isStop || isIdle) return;
    if (myAnimator) myAnimator->SetBool("Run", true);
    navMeshAgent->Resume();

    const ArmyBase* goal = getMoveTowardTarget();
    if (!goal)
        return navMeshAgent->SetDestination(Position() + ForSide(playerSide, kStraightAhead));
    const bool isNear = Distance(Position(), goal->Position()) < kDuckingDistance;
    // Set on every step, so the runner rises again if its goal changes to a distant one. At
    // exactly 5 it still stands upright.
    navMeshAgent->height = isNear ? kDuckedHeight : 1;
    navMeshAgent->SetDestination(goal->Position());
}

void MoveExplosionArmy::OnTriggerEnter(physics::Collider& other) {
    ArmyBase* touched = other.GetComponent<ArmyBase>();
    if (touched && touched->playerSide != playerSide && touched->transport == Transport::Building) {
        HitTarget(*touched);
    }
}

void MoveExplosionArmy::HitTarget(ArmyBase& building) {
    // Touching a second building after death must not set off another explosion.
    if (!IsAlive() || isGameOver) return;
    SelfExplode(building);
    Die();
}

void MoveExplosionArmy::SelfExplode(ArmyBase& /*building*/) {
    Explode(Position(), Transport::Building, Transport::Ground);
}

}  // namespace zq::units
