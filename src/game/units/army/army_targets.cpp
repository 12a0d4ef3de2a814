// Whom an army may shoot, whom its area damage reaches, and where it walks.

#include <algorithm>

#include "game/units/army/army_base.h"
#include "game/units/army/army_container.h"
#include "game/units/army/main_tower.h"

namespace zq::units {
namespace {

/// An army turns toward an enemy this much beyond its attack range, within the two limits.
constexpr float kSightBeyondRange = 0.5f;
constexpr float kShortestSight = 2;
constexpr float kLongestSight = 4.5f;
/// This far into the enemy's half, an army leaves its lane for the nearest tower.
constexpr float kTowerHuntDepth = 3;

// The bounds may come in either order, and both count as inside.
bool IsBetween(float value, float bound, float otherBound) {
    return std::min(bound, otherBound) <= value && value <= std::max(bound, otherBound);
}

}  // namespace

ArmyContainer& ArmyBase::GetTargetParent(PlayerSide side) {
    return ArmyContainer::Of(Opposite(side));
}

// Air and Ground each rule out only the opposite transport, so both accept buildings. Vehicle asks
// for the type and not the transport, so a flying vehicle counts too.
bool ArmyBase::IsMyTarget(const ArmyBase& target) const {
    if (target.transport == Transport::NotAttacked) return false;
    switch (targetType) {
        case TargetType::Air:
            return target.transport != Transport::Ground;
        case TargetType::Ground:
            return target.transport != Transport::Air;
        case TargetType::Building:
            return target.transport == Transport::Building;
        case TargetType::Vehicle:
            return target.type == Type::Vehicle;
        case TargetType::AirAndGround:
            break;
    }
    return true;
}

// Apart from AirAndGround, all that matters is whether the target flies. Area damage of the
// Building and Vehicle kinds thus reaches everything that is not in the air, while the Air kind
// hurts flyers alone and no buildings.
bool ArmyBase::CanDamageIt(const ArmyBase& target) const {
    if (target.transport == Transport::NotAttacked) return false;
    if (targetType == TargetType::AirAndGround) return true;
    return (target.transport == Transport::Air) == (targetType == TargetType::Air);
}

// Distance runs to the enemy's edge, so one of size 2 whose centre is 5 away counts as 3. The
// strict comparison keeps the earlier army in container order on a tie. With no target the army
// stays null and the distance 1000, which is also the farthest that a search looks.
ArmyBase::Nearest ArmyBase::FindNearestTarget() const {
    Nearest nearest;
    for (ArmyBase* enemy : GetTargetParent(playerSide).Armies()) {
        const float distance = enemy->GetDistance(realPosition);
        if (distance < nearest.distance && enemy->IsAlive() && IsMyTarget(*enemy)) {
            nearest = {enemy, distance};
        }
    }
    return nearest;
}

ArmyBase* ArmyBase::getAttackTarget() const {
    const Nearest nearest = FindNearestTarget();
    return nearest.distance <= attackRange ? nearest.army : nullptr;
}

// Tests a target chosen earlier: null, dead or out of range all give false. It does not ask
// IsMyTarget again.
bool ArmyBase::CheckAttackTargetInAttackRange(const ArmyBase* target) const {
    return target && target->IsAlive() && target->GetDistance(realPosition) <= attackRange;
}

ArmyBase* ArmyBase::getMoveTowardTarget() const {
    // A rally point wins over enemies, however near they are.
    if (rallyingCall) return rallyingCall.Get();

    // An attack range of 1 gives 1.5, raised to 2; a range of 3 gives 3.5; a range of 10 is cut to
    // 4.5, so such an army shoots farther than it turns aside.
    const float sight = std::clamp(attackRange + kSightBeyondRange, kShortestSight, kLongestSight);
    if (const Nearest nearest = FindNearestTarget(); nearest.distance <= sight) return nearest.army;

    // At a depth of exactly 3 the army still keeps to its lane.
    if (ForSide(playerSide, realPosition).x <= kTowerHuntDepth) return nullptr;
    return FindClosestGameObject(Battlefield::Get().TowersOf(Opposite(playerSide)));
}

// Takes the nearest living tower without asking IsMyTarget, so an army also walks toward towers
// that it may not shoot.
ArmyBase* ArmyBase::FindClosestGameObject(const Towers& towers) const {
    Nearest nearest;
    for (const Ref<MainTower>& tower : towers) {
        if (!tower || !tower->IsAlive()) continue;
        const float distance = tower->GetDistance(realPosition);
        if (distance < nearest.distance) nearest = {tower.Get(), distance};
    }
    return nearest.army;
}

// The caller itself is among its own side's results when it is alive and in the container, because
// its distance to its own centre is minus its size.
ArmyList ArmyBase::ArmysAroundMe(PlayerSide side, float range) const {
    return ArmyContainer::Of(side).Select(
        [&](const ArmyBase& army) { return army.GetDistance(realPosition) <= range; });
}

ArmyList ArmyBase::GetMyArmysThatAroundMe(float range) const {
    return ArmysAroundMe(playerSide, range);
}

ArmyList ArmyBase::GetOpponentArmysThatAroundMe(float range) const {
    return ArmysAroundMe(Opposite(playerSide), range);
}

ArmyList ArmyBase::GetBeAttackableArmysInArea(Vector3 corner, Vector3 otherCorner) const {
    return GetTargetParent(playerSide).Select([&](const ArmyBase& enemy) {
        return IsMyTarget(enemy) && ArmyInThisArea(enemy, corner, otherCorner);
    });
}

// Tests the centre and not the edge, so size plays no part here, unlike in the range checks. The y
// is ignored.
bool ArmyBase::ArmyInThisArea(const ArmyBase& target, Vector3 corner, Vector3 otherCorner) {
    return IsBetween(target.realPosition.x, corner.x, otherCorner.x) &&
           IsBetween(target.realPosition.z, corner.z, otherCorner.z);
}

// The victims are collected first, because those that die leave the container.
template <class Filter>
void ArmyBase::DamageAround(Vector3 point, Filter isHurt) {
    const ArmyList victims = GetTargetParent(playerSide).Select([&](const ArmyBase& enemy) {
        return enemy.GetDistance(point) <= damageRange && isHurt(enemy);
    });
    // Each victim takes the full damage, wherever it stands in the circle. DamageTarget is
    // virtual, so an override changes area hits as well.
    for (ArmyBase* victim : victims) DamageTarget(*victim, damage);
}

void ArmyBase::Explode(Vector3 point) {
    DamageAround(point, [this](const ArmyBase& enemy) { return CanDamageIt(enemy); });
}

// Goes by the two transports alone: neither targetType nor CanDamageIt has a say.
void ArmyBase::Explode(Vector3 point, Transport first, Transport second) {
    DamageAround(point, [=](const ArmyBase& enemy) {
        return enemy.transport == first || enemy.transport == second;
    });
}

}  // namespace zq::units
