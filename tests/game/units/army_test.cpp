/*
 * Steps armies on a test Field and checks how they deploy, choose targets, move, shoot, spawn and
 * die, and what their health bars show. Field places armies for either side and advances the
 * simulation 25 steps a second, 0.04 s each; RunUntil returns the number of steps it took, so
 * durations are compared exactly. Damage is read as lost health through Lost. Bars, army lists and
 * stars are reached through shared managers, so counts there cover all armies on the field. Ref
 * handles turn empty once an object is destroyed, which is how removal is tested.
 */
#include <gmock/gmock.h>

#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "game/units/army/army_manager.h"
#include "game/units/army/spawn_army.h"
#include "game/units/bars/health_bar_manager.h"
#include "game/units/bars/health_bar_with_one_canvas.h"
#include "game/units/bars/star_collector.h"
#include "tests/game/units/field.h"

namespace zq::test {
namespace {

using namespace units;
using Transport = ArmyBase::Transport;
using TargetType = ArmyBase::TargetType;

// Counts the bars currently held by armies; one that has been given back to the manager is not
// included.
int BarsInUse() {
    return int(HealthBarManager::instance()
                   ->Object()
                   .GetComponentsInChildren<HealthBarWithOneCanvas>()
                   .size());
}

TEST(Army, StatsFollowTheLevelRule) {
    const struct {
        float stat;
        int level;
        float expected;
    } cases[] = {{500, 1, 500}, {500, 2, 540}, {500, 5, 660}, {500, 13, 980}, {45, 3, 52}};
    for (const auto& [stat, level, expected] : cases) {
        EXPECT_EQ(ArmyBase::AtLevel(stat, level), expected) << stat << " at " << level;
    }

    Field field;
    // A Dummy has 10000 health at level 1, so level 5 gives 10000 * 1.32.
    EXPECT_EQ(field.Place("Dummy", player1, {}, 5)->currentHealth, 13200);
}

TEST(Army, IsReadyWhenItsCountdownEnds) {
    // A countdown ends on a whole step, rounded up: 0.5 s is 12.5 steps and so takes 13. With no
    // deploy time the army is ready before the first step.
    for (const auto& [seconds, steps] : {std::pair{0.0f, 0}, {0.5f, 13}, {1.0f, 25}}) {
        Field field;
        const auto army = field.Place("Dummy", player1, {}, 1, [seconds = seconds](ArmyBase& made) {
            made.deployTime = seconds;
        });
        EXPECT_EQ(field.RunUntil([&] { return !army->isIdle; }), steps);
    }
}

TEST(Army, AShieldSwallowsAWholeBlow) {
    Field field;
    const auto army = field.Dummy(player1, {});
    army->EnableShield(100);
    // The shield of 100 absorbs all 150 and is then used up. The 50 beyond its strength is not
    // passed on, while the second blow lands in full.
    army->Attacked(150);
    EXPECT_EQ(Lost(army), 0);
    army->Attacked(150);
    EXPECT_EQ(Lost(army), 150);
}

TEST(Army, DiesOnceAndIsThenAliveForNoRule) {
    Field field;
    const auto victim = field.Dummy(player2, {0.5f, 0, 0});
    const auto truck = field.Place("TankerTruck", player1, {});
    ASSERT_EQ(BarsInUse(), 2);

    // The truck explodes when it dies. The victim losing exactly one helping of damage shows that
    // neither the second Die nor the later blow sets off another explosion, and healing must not
    // revive it.
    truck->Die();
    truck->Die();
    truck->Attacked(99999);
    truck->IncreaseHealth(999999);
    EXPECT_EQ(Lost(victim), truck->damage);
    EXPECT_FALSE(truck->IsAlive());
    EXPECT_EQ(victim->getAttackTarget(), nullptr);

    // Its bar went back once, so two new armies do not share one.
    for (int i = 0; i < 12; ++i) field.Dummy(player2, {9, 0, 0});
    // Twelve new dummies and the victim. Had the truck's bar been returned twice, two armies would
    // hold the same one and the count would be 12.
    EXPECT_EQ(BarsInUse(), 13);
    field.RunFor(2);
    // A dead army does not become ready, even when its countdown would have run out. The object
    // itself stays for a while after death and is gone about 3 seconds later.
    EXPECT_TRUE(truck->isIdle);
    field.RunFor(1.1f);
    EXPECT_FALSE(truck);
}

TEST(Army, ACountdownOutlivesARemovedArmy) {
    Field field;
    // Destroyed while its countdown is still pending; the following 2 seconds let that countdown
    // run out with no army left to act on.
    Destroy(field.Place("Tank", player1, {})->Object());
    field.RunFor(2);
    EXPECT_TRUE(ArmyContainer::Of(player1).Armies().empty());
    EXPECT_EQ(BarsInUse(), 0);
}

TEST(Army, GameOverStopsItForGoodAndClosesTheFactory) {
    Field field;
    const auto tank = field.Ready("Tank", player1, {});
    const auto runner = field.Ready("SuicideBomber", player1, {0, 0, 3});
    field.RunFor(1);
    // This stop would end after half a second, but the end of the match must override it. The
    // runner has no stop of its own, so it shows that the match alone halts an army.
    tank->StopArmy(0.5f);
    field.match.End();
    const Vector3 tankAt = tank->Position(), runnerAt = runner->Position();
    field.RunFor(2);

    EXPECT_TRUE(tank->isStop);
    EXPECT_EQ(tank->Position(), tankAt);
    EXPECT_EQ(runner->Position(), runnerAt);
    EXPECT_FALSE(field.Place("Tank", player1, {}));
    EXPECT_FALSE(HealthBarManager::instance()->Object().ActiveSelf());
}

TEST(Targets, TheTwoFiltersFollowTheirTables) {
    // Against a flyer, a soldier, a building, a marker and a ground vehicle.
    const struct {
        TargetType attacker;
        // One character per target, x for yes. The two filters differ on purpose: an Air attacker
        // picks a building to go for yet can hurt only the flyer, and a Vehicle attacker picks
        // vehicles alone but also damages soldiers and buildings.
        std::string_view picks, hurts;
    } cases[] = {{TargetType::Air, "x.x..", "x...."},
                 {TargetType::Ground, ".xx.x", ".xx.x"},
                 {TargetType::AirAndGround, "xxx.x", "xxx.x"},
                 {TargetType::Building, "..x..", ".xx.x"},
                 {TargetType::Vehicle, "....x", ".xx.x"}};
    Field field;
    const auto attacker = field.Dummy(player1, {});
    std::vector<Ref<ArmyBase>> targets;
    for (const int transport : {0, 1, 2, 3, 1}) {
        targets.push_back(field.Dummy(player2, {}, Transport(transport)));
    }
    // The last target is placed with the soldier's transport, so its type is the only thing that
    // sets it apart.
    targets.back()->type = ArmyBase::Type::Vehicle;

    for (const auto& [targetType, picks, hurts] : cases) {
        attacker->targetType = targetType;
        std::string picked, hurt;
        for (const auto& target : targets) {
            picked += attacker->IsMyTarget(*target) ? 'x' : '.';
            hurt += attacker->CanDamageIt(*target) ? 'x' : '.';
        }
        EXPECT_EQ(picked, picks) << NameOf(targetType);
        EXPECT_EQ(hurt, hurts) << NameOf(targetType);
    }
}

TEST(Targets, RangeReachesTheEdgeAndTheEarlierArmyWinsATie) {
    Field field;
    const auto attacker = field.Dummy(player1, {});
    const auto first = field.Dummy(player2, {0, 0, 5});
    const auto second = field.Dummy(player2, {5, 0, 0});
    // Both targets stand 5 away with size 1, so their edges are at 4. A range of exactly 4 reaches
    // them and 3.999 does not; in the tie the one placed first is chosen.
    first->size = second->size = 1;

    attacker->attackRange = 4;
    EXPECT_EQ(attacker->getAttackTarget(), first.Get());
    attacker->attackRange = 3.999f;
    EXPECT_EQ(attacker->getAttackTarget(), nullptr);
}

TEST(Targets, AnArmyKeepsItsLaneUntilItIsDeepInTheOtherHalf) {
    // ForSide mirrors the positions, so both sides are held to the same rule.
    for (const PlayerSide side : {player1, player2}) {
        Field field;
        field.BuildTowers();
        const auto walker = field.Dummy(side, ForSide(side, {3, 0, 0.5f}));
        walker->attackRange = 1;
        // At x = 3 exactly the walker has no target to move to; just past it, at 3.01, it heads
        // for the opposing tower. An enemy about 1.9 away, outside its attack range of 1, then
        // takes precedence over that tower.
        EXPECT_EQ(walker->getMoveTowardTarget(), nullptr);
        walker->realPosition = ForSide(side, {3.01f, 0, 0.5f});
        EXPECT_EQ(walker->getMoveTowardTarget(), field.Tower(Opposite(side), 2).Get());
        const auto near = field.Dummy(Opposite(side), ForSide(side, {1.1f, 0, 0.5f}));
        EXPECT_EQ(walker->getMoveTowardTarget(), near.Get());
    }
}

TEST(Targets, AChainOfExplosionsHitsEveryoneOnce) {
    Field field;
    const auto own = field.Place("TankerTruck", player1, {});
    const auto enemyTruck = field.Place("TankerTruck", player2, {0.5f, 0, 0});
    const auto secondOwn = field.Place("TankerTruck", player1, {1, 0, 0});
    const auto witness = field.Dummy(player2, {0.5f, 0, 0.5f});
    // With 1 health left, any explosion sets these two off. The chain runs own, enemyTruck,
    // secondOwn.
    enemyTruck->currentHealth = secondOwn->currentHealth = 1;

    own->Die();
    EXPECT_TRUE(secondOwn->isDied);
    // Only the two trucks of the other side hurt the witness, once each; the blast of enemyTruck
    // spares its own side.
    EXPECT_EQ(Lost(witness), 2 * own->damage);
}

TEST(Factory, NamesPlacesAndTurnsItsArmies) {
    Field field;
    field.BuildTowers();
    const auto flyer = field.Place("Apache", player2, {1, 0, 2});
    const auto marker = field.Place("Napalm", player1, {});

    // Both sides draw on one running number: the flyer of player2 gets 1 and the marker of player1
    // gets 2.
    EXPECT_EQ(flyer->Name(), "Apache#1");
    EXPECT_EQ(flyer->Position(), (Vector3{1, flyer->height, 2}));
    EXPECT_EQ(flyer->Object().Forward(), (Vector3{-1, 0, 0}));
    EXPECT_EQ(marker->Name(), "Napalm#2");
    EXPECT_EQ(ArmyContainer::Of(player1).Armies().size(), 3u);

    // An unknown name yields no army and exactly one logged error.
    EXPECT_EQ(ArmyManager::instance()->InstantiateArmy(player1, "Smith", 1, {}, true), nullptr);
    EXPECT_THAT(field.phone.TakeErrors(), testing::SizeIs(1));
}

TEST(MoveAttackArmy, WalksUpAndShootsAtItsRate) {
    Field field;
    const auto target = field.Dummy(player2, {8, 0, 0});
    const auto tank = field.Ready("Tank", player1, {});
    field.Step(10);
    EXPECT_NEAR(tank->realPosition.x, 10 * tank->moveSpeed * 0.04f, 1e-4);

    field.RunUntil([&] { return Lost(target) > 0; });
    EXPECT_NEAR(target->GetDistance(tank->realPosition), tank->attackRange, 0.15);
    EXPECT_EQ(Lost(target), tank->damage);
    // fireRate is the number of seconds between shots, rounded up to whole steps: 1.5 s would be
    // 37.5 steps, so 38.
    EXPECT_EQ(field.RunUntil([&] { return Lost(target) > tank->damage; }),
              std::ceil(tank->fireRate * 25));
}

TEST(MoveAttackArmy, TheBulletOfADeadShooterStillLands) {
    Field field;
    const auto target = field.Dummy(player2, {4, 0, 0});
    const auto shooter = field.Ready("RocketSolider", player1, {});
    // Two steps are enough to fire but not to hit, which the check for zero loss confirms. The
    // dead shooter's object outlasts the second that follows, so its damage can still be read at
    // the end.
    field.Step(2);
    shooter->Die();
    ASSERT_EQ(Lost(target), 0);
    field.RunFor(1);
    EXPECT_EQ(Lost(target), shooter->damage);
}

TEST(MoveAttackArmy, DriftIsFixedAxisByAxisAndOneFixAtATime) {
    const struct {
        Vector3 drift;
        std::optional<Vector3> shift;
    } cases[] = {{{0.25f, 0, 0.05f}, {{0.25f, 0, 0}}},
                 {{0.09f, 0, 0.09f}, std::nullopt},
                 {{7, 0, -7}, {{5, 0, -5}}}};
    for (const auto& [drift, shift] : cases) {
        Field field;
        field.match.measuresOpponent = false;
        const auto own = field.Place("Tank", player1, {});
        own->Object().SetPosition(drift);
        // This tank is 2 off its place as well, but with measuresOpponent off it must not produce
        // a fix.
        field.Place("Tank", player2, {30, 0, 0})->Object().SetPosition({32, 0, 0});
        // The drift lasts through all nine steps, yet no second fix may go out after the first.
        field.Step(9);

        ASSERT_EQ(field.match.fixes.size(), shift ? 1u : 0u);
        if (!shift) continue;
        EXPECT_EQ(field.match.fixes[0].armyName.Text(), own->Name());
        EXPECT_EQ(field.match.fixes[0].shift, *shift);
    }
}

TEST(MoveAttackArmy, ATesterSeesItsSimulatedPosition) {
    Field field;
    field.match.showsRealPositions = true;
    const auto tank = field.Ready("Tank", player1, {});
    field.Step(10);
    // The marker is a separate object at the scene root that bears the tank's name, and it has to
    // go when the tank dies.
    const Ref marker = SceneRoot().FindChild(tank->Name());
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->Position(), tank->realPosition);
    tank->Die();
    Settle();
    EXPECT_FALSE(marker);
}

TEST(BuildingArmy, WearsOutEvenWhileStopped) {
    Field field;
    const auto turret = field.Ready("Turret", player1, {});
    turret->StopArmy();
    // Wear is charged once every 25 steps, so 24 steps cost nothing and the next one takes a full
    // second's share. StopArmy does not suspend it.
    field.Step(24);
    EXPECT_EQ(Lost(turret), 0);
    field.Step();
    const float perSecond = Lost(turret);
    ASSERT_GT(perSecond, 0);
    // Enough for four more charges. Counting starts right after one, so death comes after exactly
    // 4 * 25 = 100 steps.
    turret->currentHealth = 4 * perSecond;
    EXPECT_EQ(field.RunUntil([&] { return turret->isDied; }), 100);
}

TEST(SpawnArmy, PaysForEachTroopWithItsHealth) {
    Field field;
    const auto camp = field.Place("SoldierCamp", player2, {}, 2, [](ArmyBase& army) {
        // The cast requires that SoldierCamp is built as a SpawnArmy. With a base of 3, this level
        // 2 camp sends out soldiers of level 5.
        static_cast<SpawnArmy&>(army).spawnArmyBaseLevel = 3;
    });
    const auto troops = [&] { return field.All(player2, "Soldier"); };

    EXPECT_EQ(field.RunUntil([&] { return troops().size() == 1; }), 25);
    const float price = Lost(camp);
    EXPECT_EQ(troops()[0]->level, 5);
    EXPECT_LT(troops()[0]->realPosition.x, 0);

    camp->StopArmy();
    // Leaves just enough to pay for one more soldier. Stopped or not, the camp still spawns it
    // after its usual interval and dies from the price.
    camp->currentHealth = price;
    EXPECT_EQ(field.RunUntil([&] { return troops().size() == 2; }),
              std::ceil(camp->GetSpawnInterval() * 25));
    EXPECT_TRUE(camp->isDied);
}

TEST(TeamArmy, PlacesAMemberEachStepAndGoes) {
    Field field;
    const auto shell = field.Place("KnifeMen", player1, {}, 4);
    const int count = shell->GetArmyCount();
    for (int members = 1; members <= count; ++members) {
        // The shell must last until its final member is placed, one per step, and is gone right
        // after that.
        ASSERT_TRUE(shell);
        field.Step();
        ASSERT_EQ(int(field.All(player1, "KnifeMan").size()), members);
    }
    EXPECT_FALSE(shell);
    EXPECT_EQ(field.All(player1, "KnifeMan").back()->level, 4);
}

TEST(MainTower, ItsGuardsShootAtItsLevelAndFallWithIt) {
    Field field;
    // Set before the tower is fetched, since its guards take their damage from this level.
    field.match.playerLevel = 7;
    const auto tower = field.Tower(player1, 0);
    const auto guards = tower->GetMainTowerArmys();
    const auto& plan = *Inspect(*tower->towerArmyPrefab).GetComponent<ArmyBase>();
    // The guards' reach is the prefab's range extended by the tower's size.
    EXPECT_EQ(guards[0]->attackRange, plan.attackRange + tower->size);

    const auto enemy = field.Dummy(player2, tower->Position() + Vector3{3, 0, 3});
    field.RunUntil([&] { return Lost(enemy) > 0; });
    tower->Attacked(99999);
    field.RunFor(4);

    // One shot from each guard at level 7 and no more: the tower falls after the first hit, and
    // its guards are removed with it instead of firing on for the next 4 seconds.
    EXPECT_EQ(Lost(enemy), float(guards.size()) * plan.GetDamage(7));
    EXPECT_FALSE(guards[0]);
    // The star is counted under the side whose tower fell.
    EXPECT_EQ(StarCollector::instance()->player1StarControll->starCount, 1);
    EXPECT_EQ(StarCollector::instance()->player2StarControll->starCount, 0);
}

TEST(HealthBar, GrowsWithTheArmysHealth) {
    // The bar widens more slowly as health rises: 15 more takes 500 health from 500 to 1000, but
    // 1000 health from 1000 to 2000.
    const std::pair<float, float> cases[] = {{500, 28},  {1000, 43},      {2000, 58},  {3000, 73},
                                             {6000, 98}, {10000, 110.5f}, {30000, 150}};
    for (const auto& [health, width] : cases) {
        EXPECT_FLOAT_EQ(HealthBarWithOneCanvas::WidthFor(health), width);
    }
}

TEST(HealthBar, ShowsFromTheFirstHitAndForgetsItsLastArmy) {
    Field field;
    // Collects the fill of each visible bar. An army that has not been hit contributes nothing, so
    // a field of unhurt armies gives an empty list.
    const auto fills = [] {
        std::vector<float> shown;
        const SceneObject& bars = HealthBarManager::instance()->Object();
        for (const ui::Image* image : bars.GetComponentsInChildren<ui::Image>()) {
            if (image->Name() == "Fill") shown.push_back(image->fillAmount);
        }
        return shown;
    };
    const auto dead = field.Dummy(player1, {});
    EXPECT_THAT(fills(), testing::IsEmpty());
    dead->Attacked(2500);
    // 2500 of the Dummy's 10000 health is gone, which leaves three quarters.
    EXPECT_THAT(fills(), testing::ElementsAre(0.75f));

    dead->Die();
    for (int i = 0; i < 10; ++i) field.Dummy(player1, {});
    // The dead army's bar may now serve one of the ten new dummies. A late blow must not draw on
    // it, and the old fill of 0.75 must not reappear there.
    dead->Attacked(1);
    EXPECT_THAT(fills(), testing::IsEmpty());
}

}  // namespace
}  // namespace zq::test
