// The troops and vehicles that have a rule of their own.

#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "tests/game/units/field.h"

namespace zq::test {
namespace {

using namespace units;

// The wound is 5 points, and the first change after it has to come on step 25, one second at 25
// steps a second. The loss must then be exactly 0, so a heal that stops short of the maximum
// fails.
TEST(Medic, HealsHimselfUpToHisMaximum) {
    Field field;
    const auto medic = field.Ready("Medic", player1, {});
    medic->Attacked(5);
    EXPECT_EQ(field.RunUntil([&] { return Lost(medic) != 5; }), 25);
    EXPECT_EQ(Lost(medic), 0);
}

TEST(PowerUpMan, HisBonusDoesNotPileUpAndEndsWithHim) {
    Field field;
    const auto near = field.Dummy(player1, {1, 0, 0});
    const auto far = field.Dummy(player1, {-9, 0, 0});
    const float damage = near->damage;
    const auto man = field.Ready("PowerUpMan", player1, {});
    // Two seconds give a repeated pulse time to multiply again: 1.1 twice would be 1.21 and fail.
    // The dummy 9 units away shows that the bonus has a limited reach.
    field.RunFor(2);
    EXPECT_EQ(near->damage, damage * 1.1f);
    EXPECT_EQ(far->damage, damage);

    man->Die();
    field.RunFor(1);
    EXPECT_EQ(near->damage, damage);
}

TEST(PowerUpMan, TwoOfThemRaiseTwiceAndLeaveNothingBehind) {
    Field field;
    const auto near = field.Dummy(player1, {0, 0, 1});
    const float damage = near->damage;
    // With no deploy time and no speed, both men act at once and stay where they are, with the
    // dummy between them.
    const auto standing = [](ArmyBase& army) {
        army.deployTime = 0;
        army.moveSpeed = 0;
    };
    const auto first = field.Place("PowerUpMan", player1, {}, 1, standing);
    field.RunFor(0.2f);  // So that the two pulse at different steps.
    const auto second = field.Place("PowerUpMan", player1, {0, 0, 2}, 1, standing);
    field.RunFor(2);
    // The bonuses of different men multiply, giving 1.21 and not 1.2. The product is written as
    // two factors because the floats are compared exactly.
    EXPECT_EQ(near->damage, damage * 1.1f * 1.1f);

    // The first man dies while the second is still at work, so only one factor may be taken back.
    // After the second death the damage has to equal the starting number, without even a rounding
    // error left over.
    first->Die();
    field.RunFor(1);
    EXPECT_EQ(near->damage, damage * 1.1f);
    second->Die();
    field.RunFor(1);
    EXPECT_EQ(near->damage, damage);
}

TEST(RobotMachineGun, ItsGunsRattleForAMomentAfterAShot) {
    Field field;
    const auto target = field.Dummy(player2, {2, 0, 0});
    const auto robot = field.Ready("RobotMachineGun", player1, {});
    const auto* gun =
        robot->Object().FindChild("Body/Look/Muzzle2/Rattle")->GetComponent<animation::Animator>();
    field.RunUntil([&] { return gun->IsActiveAndEnabled(); });
    // The target dies as soon as the rattle has begun, so that no further shot at it can start the
    // rattle again. What is counted is the tail after the shot, 13 steps or 0.52 s.
    target->Die();
    EXPECT_EQ(field.RunUntil([&] { return !gun->IsActiveAndEnabled(); }), 13);
}

TEST(BuildingArmyCollision, NotesBuildingsAndNothingElse) {
    Field field;
    field.Ready("Turret", player1, {});
    field.Place("SuicideBomber", player1, {0.5f, 0, 0});
    field.Step(2);
    EXPECT_FALSE(field.phone.Log().Contains("TriggerEnter:"));

    const auto camp = field.Place("SoldierCamp", player1, {0, 0, 1});
    field.Step(2);
    EXPECT_TRUE(field.phone.Log().Contains("TriggerEnter:" + camp->Name()));
    camp->Object().SetPosition({0, 0, 5});
    field.Step(2);
    EXPECT_TRUE(field.phone.Log().Contains("OnTriggerExit:" + camp->Name()));
}

TEST(APC, ItsCrewClimbsOutInItsOwnersFrame) {
    for (const PlayerSide side : {player1, player2}) {
        Field field;
        const Vector3 wreck{2, 0, 1};
        field.Place("APC", side, wreck, 4)->Attacked(99999);
        field.Step();
        EXPECT_TRUE(field.All(side, "Soldier").empty());
        field.Step(5);

        const auto crew = field.All(side, "Soldier");
        ASSERT_EQ(crew.size(), 5u);
        // ForSide converts the offset for the player who owns the vehicle, so the same numbers
        // serve both sides. The crew also takes over the vehicle's level, 4.
        EXPECT_EQ(crew[1]->realPosition, wreck + ForSide(side, {0, 0, 0.7f}));
        EXPECT_EQ(crew[2]->realPosition, wreck + ForSide(side, {0.7f, 0, 0}));
        EXPECT_EQ(crew[4]->level, 4);
    }
}

TEST(CopterParatrooper, ItsPilotLandsBelowIt) {
    Field field;
    field.Place("AssaultChopper", player2, {3, 0, 1})->Die();
    // 38 steps are 1.52 s. The further second below would reveal a second pilot.
    EXPECT_EQ(field.RunUntil([&] { return !field.All(player2, "Soldier").empty(); }), 38);
    EXPECT_EQ(field.All(player2, "Soldier").at(0)->realPosition, (Vector3{3, 0, 1}));
    field.RunFor(1);
    EXPECT_EQ(field.All(player2, "Soldier").size(), 1u);
}

TEST(TankerTruck, BlowsUpInsteadOfShooting) {
    Field field;
    const auto target = field.Dummy(player2, {3, 0, 0});
    const auto truck = field.Ready("TankerTruck", player1, {});
    field.RunUntil([&] { return truck->isDied; });
    field.RunFor(2.5f);
    // An exact match leaves room for one blast and nothing else: a single shot on the way would
    // add to the loss.
    EXPECT_EQ(Lost(target), truck->damage);
}

TEST(FlameTrooper, ShootsFromHisAnimationAndOnlyAtATarget) {
    Field field;
    const auto first = field.Dummy(player2, {1, 0, 0});
    const auto trooper = field.Ready("FlameTrooper", player1, {});
    field.RunUntil([&] { return Lost(first) > 0; });
    EXPECT_EQ(Lost(first), trooper->damage);

    // This one is gone between the start of the animation and its event.
    first->Die();
    const auto second = field.Dummy(player2, {9, 0, 0});
    field.Ready("FlameTrooper", player1, {8, 0, 0});
    field.Step();
    second->Die();
    field.Step(2);
    // The third dummy arrives half a unit from the trooper, when the attack on the second has
    // already begun. An event that fired without its target would hurt the newcomer within the
    // eight steps.
    const auto third = field.Dummy(player2, {8.5f, 0, 0});
    field.Step(8);
    EXPECT_EQ(Lost(third), 0);
}

TEST(Runners, PassTroopsAndOwnBuildingsAndExplodeOnAnEnemyOne) {
    for (const char* name : {"SuicideBomber", "Seeker"}) {
        Field field;
        const auto tower = field.Tower(player2, 2);
        field.Ready("PowerGenerator", player1, {-1, 0, 3.5f});
        const auto passed = field.Dummy(player2, {2, 0, 3.5f});
        const auto beside = field.Dummy(player2, {5.2f, 0, 3.5f});
        const auto flyer = field.Dummy(player2, {5.2f, 0, 3.5f}, ArmyBase::Transport::Air);
        const auto runner = field.Ready(name, player1, {-4, 0, 3.5f});
        field.RunUntil([&] { return runner->isDied; });

        EXPECT_EQ(Lost(tower), runner->damage) << name;
        // The blast hits the ground troop beside the tower with full damage, but neither the flyer
        // at the same spot nor the dummy that was passed at x 2.
        EXPECT_EQ(Lost(beside), runner->damage) << name;
        EXPECT_EQ(Lost(passed) + Lost(flyer), 0) << name;
    }
}

TEST(Runners, MeetATowerFromAnyRowOfAnyArena) {
    for (const char* arena : {"WarZone1", "WarZone2", "WarZone3", "WarZone4"}) {
        Field field;
        field.phone.Spawn(arena).SetActive(true);
        // With tower 0 gone, the runner has to find its way to tower 1 or 2.
        field.Tower(player2, 0)->Die();
        for (const char* name : {"SuicideBomber", "AssaultJeep"}) {
            for (float row = -6; row <= 6; row += 0.5f) {
                // An arena sees 50 runs, 25 rows for each of two cards, so the towers are refilled
                // before each run and outlast the hits.
                for (const int index : {1, 2}) field.Tower(player2, index)->currentHealth = 99999;
                const auto runner = field.Ready(name, player1, {-3, 0, row});
                EXPECT_TRUE(field.phone.RunUntil([&] { return runner->isDied; }, 15))
                    << name << " in " << arena << " from z " << row;
                Destroy(runner->Object());
            }
        }
    }
}

TEST(AssaultJeep, DamagesOnlyTheBuildingThatItTouchedAndLeavesAtOnce) {
    Field field;
    const auto tower = field.Tower(player2, 2);
    const auto beside = field.Dummy(player2, {5, 0, 3.5f});
    const auto jeep = field.Ready("AssaultJeep", player1, {-4, 0, 3.5f}, 3);
    field.RunUntil([&] { return jeep->isDied; });

    EXPECT_EQ(Lost(tower), jeep->damage);
    EXPECT_EQ(Lost(beside), 0);
    EXPECT_TRUE(field.All(player1, "AssaultJeep").empty());
    // The jeep is gone in the step of its death, and its passengers follow 10 steps, or 0.4 s,
    // later with the jeep's level.
    EXPECT_EQ(field.RunUntil([&] { return !field.All(player1, "Soldier").empty(); }), 10);
    EXPECT_EQ(int(field.All(player1, "Soldier").size()), jeep->GetSpawnCount());
    EXPECT_EQ(field.All(player1, "Soldier")[0]->level, 3);
}

}  // namespace
}  // namespace zq::test
