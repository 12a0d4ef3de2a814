/*
 * Keeps a tower's guards and passes the match step on to them. StartUp settles the level first,
 * then places one guard per spawn point through ChangeArmys. AddGuard gives each guard the tower's
 * side and level and records it in spawnedArmys. FireOrSpawn and CheckAttackTargetAndMoveToard
 * walk that list, so a guard missing from it would get neither call from the tower.
 */
#include "game/units/army/main_tower.h"

#include "engine/scene/register.h"
#include "game/units/army/attack_only_army.h"
#include "game/units/bars/health_bar_with_one_canvas.h"
#include "game/units/bars/star_collector.h"
#include "game/units/effects/army_figure.h"

namespace zq::units {
namespace {

constexpr int kExtraGuardNumber = 2;

/// A tower's guard. Its range counts from the tower's edge, and it turns as a whole.
class MainTowerArmy final : public AttackOnlyArmy {
    void StartUp() override {
        // The range must grow before the base start-up runs. A guard with range 6 on a tower of
        // size 2 reaches 8; one with no tower above it keeps its own range.
        if (const auto* tower = Object().GetComponentInParent<MainTower>()) {
            attackRange += tower->size;
        }
        AttackOnlyArmy::StartUp();
    }

    void LookAtTarget(const ArmyBase& target) override { Watch(target.Position()); }
    /// With no one to shoot at, it watches the middle of the field.
    void Moving() override { Watch(Object().Forward()); }
    // The point is brought to the guard's own height, so the guard turns without tilting.
    void Watch(Vector3 point) { Object().LookAt(point.WithY(Position().y)); }
};
REGISTER_COMPONENT(MainTowerArmy, AttackOnlyArmy)

}  // namespace

REGISTER_COMPONENT(MainTower, ArmyBase)

void MainTower::Describe(Fields<MainTower>& fields) {
    fields.Add("armySpawnPoints", &MainTower::armySpawnPoints);
    fields.Add("extraArmyPoint", &MainTower::extraArmyPoint);
    fields.Add("towerArmyPrefab", &MainTower::towerArmyPrefab).Required();
    fields.Add("rubblePrefab", &MainTower::rubblePrefab);
}

void MainTower::StartUp() {
    // Must come before ChangeArmys, which hands this level on to the guards.
    level = Battlefield::Get().PlayerLevel(playerSide);
    ArmyBase::StartUp();
    if (healthBar) {
        healthBar->ShowCurrentHealth();
        if (playerSide == PlayerSide::player2) healthBar->ShowHealthBar();
    }
    ChangeArmys(*towerArmyPrefab);
}

void MainTower::ChangeArmys(const Template& guard) {
    // The list also holds a guard added by AddExtraArmy, so that one is removed too and is not put
    // back.
    for (const Ref<MoveAttackArmy>& old : spawnedArmys) {
        if (old) Destroy(old->Object());
    }
    spawnedArmys.clear();
    for (std::size_t i = 0; i < armySpawnPoints.size(); ++i) {
        AddGuard(guard, armySpawnPoints[i], int(i));
    }
}

void MainTower::AddExtraArmy(const Template& guard) {
    if (extraArmyPoint) AddGuard(guard, *extraArmyPoint, kExtraGuardNumber);
}

void MainTower::AddGuard(const Template& guard, Vector3 localPoint, int number) {
    SceneObject& object = Instantiate(guard, &Object());
    object.SetLocalPosition(localPoint);
    object.SetName(object.Name() + std::to_string(number));
    const Ref army(object.GetComponent<MoveAttackArmy>());
    army->playerSide = playerSide;
    army->SetLevel(level);
    spawnedArmys.push_back(army);
}

void MainTower::FireOrSpawn(Decimal clock) {
    for (const Ref<MoveAttackArmy>& guard : spawnedArmys) {
        if (guard && guard->IsAlive()) guard->FireOrSpawn(clock);
    }
}

void MainTower::CheckAttackTargetAndMoveToard() {
    for (const Ref<MoveAttackArmy>& guard : spawnedArmys) {
        if (guard) guard->CheckAttackTargetAndMoveToard();
    }
}

void MainTower::BeforeDie() {
    // The star comes before the rubble test, so a tower without a rubble template still gives one.
    if (StarCollector* stars = StarCollector::instance()) stars->SpawnStar(Position(), playerSide);
    if (!rubblePrefab) return;
    PaintForSide(Instantiate(*rubblePrefab, Position(), Object().GetRotation()), playerSide);
}

}  // namespace zq::units
