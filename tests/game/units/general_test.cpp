/*
 * Plays generals through stretches of match time and checks what they send or strengthen. Where
 * troops are expected, an Arrivals hears of each army the factory makes, records when, where and
 * for whom it came, and destroys it at once. The other tests place units or read towers, and
 * compare health, guards or queued fixes.
 */
#include <gmock/gmock.h>

#include "game/units/army/army_manager.h"
#include "tests/game/units/field.h"

namespace zq::test {
namespace {

using namespace units;
using testing::ElementsAre;

/// Notes what the factory makes, and takes it off the field before it can fight.
struct Arrivals {
    // The handler holds a pointer to this object, so an Arrivals must not be copied or moved, and
    // must last for as long as steps still run.
    explicit Arrivals(Field& field) {
        ArmyManager::instance()->instantiateArmyDelegate.Subscribe(
            field.match, [this](ArmyBase& army) {
                const int second = MatchClock().ToInt();
                // Armies made in the same second share one entry here but each add a place: three
                // troops in second 60 give one entry in seconds and three in places.
                if (seconds.empty() || seconds.back() != second) seconds.push_back(second);
                places.push_back(army.Position().WithY(0));
                sides.push_back(army.playerSide);
                level = army.level;
                Destroy(army.Object());
            });
    }

    std::vector<int> seconds;
    std::vector<Vector3> places;
    std::vector<PlayerSide> sides;
    int level = 0;
};

TEST(Generals, SendTheTroopsOfTheirCardsOnTimeAndMirrored) {
    const struct {
        std::string name;
        std::vector<int> seconds;
    } cases[] = {{"Anderson", {60, 120}},     {"Martin", {60, 120}},         {"Smith", {60, 120}},
                 {"Thompson", {0, 60}},       {"Nelson", {30, 60, 90, 120}}, {"Wilson", {0}},
                 {"Scott", {30, 60, 90, 120}}};
    for (const auto& [name, seconds] : cases) {
        std::vector<Vector3> places[2];
        for (const PlayerSide side : {player1, player2}) {
            Field field;
            field.BuildTowers();
            const Arrivals arrivals(field);
            const auto general = field.General(name, side, 4);
            // Runs five seconds past the last expected wave, so that an extra one just after it
            // would be noticed.
            field.RunFor(125);

            EXPECT_EQ(arrivals.seconds, seconds) << name;
            EXPECT_EQ(arrivals.places.size(), seconds.size() * general->spawnCount) << name;
            EXPECT_EQ(arrivals.level, 4 + general->spawnArmyBaseLevel) << name;
            for (const Vector3 place : arrivals.places) {
                // ForSide turns player2's places into player1's view, so the two lists must agree
                // in order as well as in value.
                places[int(side)].push_back(ForSide(side, place));
            }
        }
        EXPECT_EQ(places[0], places[1]) << name;
    }
}

TEST(Generals, TheRoomMastersGeneralActsFirstAndLanesAlternate) {
    Field field;
    field.match.masterSide = player2;
    const Arrivals arrivals(field);
    field.General("Anderson", player1);
    field.General("Anderson", player2);
    field.RunFor(121);

    // Player1's general was made first, yet player2, as the master side, has to lead in both
    // waves. Entries 1 and 3 are player1's own, and their opposite z puts them in different lanes.
    ASSERT_THAT(arrivals.sides, ElementsAre(player2, player1, player2, player1));
    EXPECT_EQ(arrivals.places[1].z, -arrivals.places[3].z);
}

TEST(Generals, ScottFallsBackOnTheTowersThatAreLeft) {
    Field field;
    const Vector3 beside{-2, 0, 0};
    const Vector3 lane = field.Tower(player2, 2)->Position() + beside;
    const Vector3 centre = field.Tower(player2, 1)->Position() + beside;
    const Arrivals arrivals(field);
    field.General("Scott", player1);

    // Scott sends at 30 and 60. At 30 tower 0 is gone, so the other lane is chosen; before 60 that
    // tower falls too, and the centre is left.
    field.Tower(player2, 0)->Die();
    field.RunFor(31);
    field.Tower(player2, 2)->Die();
    field.RunFor(30);
    EXPECT_THAT(arrivals.places, ElementsAre(lane, centre));
}

TEST(Generals, MartinezAnswersEachFallBelowAThird) {
    Field field;
    const auto tower = field.Tower(player2, 0);
    tower->currentHealth = 1000;
    const Arrivals arrivals(field);
    field.General("Martinez", player1);

    // Each value holds for five seconds, from 0, 5, 10 and 15 on, and the four drops bring only
    // two arrivals.
    for (const float health : {331.0f, 320.0f, 106.0f, 105.0f}) {
        tower->currentHealth = health;
        field.RunFor(5);
    }
    EXPECT_THAT(arrivals.seconds, ElementsAre(10, 20));
    // The product is positive only if both z have the same sign, which means the same half of the
    // field.
    EXPECT_GT(arrivals.places.at(0).z * tower->Position().z, 0) << "not in that tower's lane";
}

TEST(Generals, JacksonArmoursHisOwnGroundVehiclesOnly) {
    Field field;
    field.General("Jackson", player1, 3);
    // Lost is health minus currentHealth, so -160 means 160 points above the unit's own health.
    EXPECT_EQ(Lost(field.Place("Tank", player1, {})), -160);
    EXPECT_EQ(Lost(field.Place("Tank", player2, {})), 0);
    EXPECT_EQ(Lost(field.Place("Apache", player1, {})), 0);
    EXPECT_EQ(Lost(field.Place("Sniper", player1, {})), 0);
}

TEST(Generals, AVehicleWithABonusIsNotMeasuredBeforeItHasStarted) {
    Field field;
    field.General("Jackson", player1);
    field.Step(2);
    field.match.QueueMember(player1, "Tank", 1, {}, 0);
    field.Step();
    // Makes sure that the tank was made in that single step; without it, the empty list of fixes
    // would prove nothing.
    ASSERT_EQ(field.All(player1, "Tank").size(), 1u);
    EXPECT_TRUE(field.match.fixes.empty());
}

TEST(Generals, ThreeOfThemFortifyTheirOwnTowers) {
    Field field;
    field.BuildTowers();
    const auto guardsOf = [&](PlayerSide side, int index) {
        std::vector<std::string> names;
        for (const auto& guard : field.Tower(side, index)->GetMainTowerArmys()) {
            names.push_back(guard->Name());
        }
        return names;
    };
    field.General("Robinson", player2, 5);
    field.General("Thomas", player2);
    field.General("William", player1);

    EXPECT_EQ(Lost(field.Tower(player2, 1)), -350);
    EXPECT_EQ(Lost(field.Tower(player1, 1)), 0);
    // The numbers run on across templates within a tower: player1's sniper guard follows two
    // others and gets 2, while each tower's list starts again at 0.
    EXPECT_THAT(guardsOf(player2, 2), ElementsAre("TowerRocketGuard#0", "TowerRocketGuard#1"));
    EXPECT_THAT(guardsOf(player2, 1), ElementsAre("TowerGuard#0", "TowerGuard#1"));
    EXPECT_THAT(guardsOf(player1, 1),
                ElementsAre("TowerGuard#0", "TowerGuard#1", "TowerSniperGuard#2"));
}

}  // namespace
}  // namespace zq::test
