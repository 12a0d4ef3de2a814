// Support actions, timed field objects and the runs of aircraft.

#include <gmock/gmock.h>

#include "tests/game/units/field.h"

namespace zq::test {
namespace {

using namespace units;
using testing::ElementsAre;
using Transport = ArmyBase::Transport;

/// The steps, within that many seconds, at which the army's health changed.
std::vector<int> StepsOfChange(Field& field, const Ref<ArmyBase>& army, float seconds) {
    std::vector<int> steps;
    // Steps count from 1 and 25 make a second, so a returned 25 means one second after the call.
    // The last step is included: 6 seconds cover steps 1 to 150.
    for (int step = 1; float(step) <= seconds * 25; ++step) {
        const float before = army->currentHealth;
        field.Step();
        // Damage and healing both count as a change, and two hits within one step count once. The
        // army is read after each step, so it has to exist for the whole run.
        if (army->currentHealth != before) steps.push_back(step);
    }
    return steps;
}

std::vector<Vector3> PlacesOf(const std::vector<ArmyBase*>& armies) {
    std::vector<Vector3> places;
    for (const ArmyBase* army : armies) places.push_back(army->realPosition);
    return places;
}

TEST(Strikes, HitAsOftenAsTheyShouldAndSpareTowersTheirShare) {
    const struct {
        std::string card;
        std::size_t hits;
        float towerShare;
    } cases[] = {{"AirSupport", 1, 0.5f}, {"Nuke", 1, 0.3f}, {"Bomber", 1, 1}, {"Napalm", 10, 1}};
    for (const auto& [card, hits, towerShare] : cases) {
        Field field;
        const auto tower = field.Tower(player2, 0);
        const auto unit = field.Dummy(player2, tower->Position());
        const auto farAway = field.Dummy(player2, {0, 0, 5});
        const auto marker = field.Place(card, player1, tower->Position());
        // Copied now, because the marker has to be gone by the end of the twelve seconds.
        const float damage = marker->damage;

        EXPECT_EQ(StepsOfChange(field, unit, 12).size(), hits) << card;
        EXPECT_EQ(Lost(unit), float(hits) * damage) << card;
        EXPECT_FLOAT_EQ(Lost(tower), Lost(unit) * towerShare) << card;
        EXPECT_EQ(Lost(farAway), 0) << card;
        EXPECT_FALSE(marker) << card;
    }
}

TEST(Strikes, NoneHurtsAfterGameOver) {
    for (const char* card : {"AirSupport", "Nuke", "Bomber", "Napalm"}) {
        for (const float seconds : {0.5f, 1.6f}) {
            Field field;
            const auto unit = field.Dummy(player2, {});
            field.Place(card, player1, {});
            field.RunFor(seconds);
            field.match.End();
            // By 0.5 or 1.6 s a strike may have landed already, so the later loss is compared with
            // this one and not with 0.
            const float lost = Lost(unit);
            field.RunFor(6);
            EXPECT_EQ(Lost(unit), lost) << card;
        }
    }
}

TEST(Canisters, AnEmpStopsEnemiesForFiveSeconds) {
    Field field;
    const auto enemy = field.Dummy(player2, {1, 0, 0});
    const auto own = field.Dummy(player1, {1, 0, 0});
    field.Place("EMP", player1, {});
    field.RunUntil([&] { return enemy->isStop; });
    EXPECT_FALSE(own->isStop);
    // 125 steps are 5 s at 25 steps a second.
    EXPECT_EQ(field.RunUntil([&] { return !enemy->isStop; }), 125);
}

TEST(Canisters, StopsThatOverlapEndWithTheLastOfThem) {
    Field field;
    const auto enemy = field.Dummy(player2, {1, 0, 0});
    field.Place("EMP", player1, {});
    field.RunUntil([&] { return enemy->isStop; });
    // After 3 of its 5 seconds the pulse has 50 steps left. The count below must be larger, so the
    // end of the pulse may not free an enemy whom the freeze still holds.
    field.RunFor(3);
    // It holds the enemy from 0.52 s on, for longer than the pulse's last two seconds.
    const auto freeze = field.Ready("Freeze", player1, {1, 0, 0});
    EXPECT_GT(field.RunUntil([&] { return !enemy->isStop; }), 50);
    EXPECT_FALSE(freeze) << "the enemy is free only when the freeze ends";
}

TEST(Canisters, AHealPotionAddsAShareOfTheCurrentHealth) {
    Field field;
    const auto hurt = field.Dummy(player1, {1, 0, 0});
    const auto enemy = field.Dummy(player2, {1, 0, 0});
    // Both sides start from the same health, so 3300 against 3000 shows that the heal adds 10% of
    // what was left and passes over the enemy.
    hurt->currentHealth = enemy->currentHealth = 3000;
    field.Place("HealPotion", player1, {}, 5);
    EXPECT_EQ(enemy->getAttackTarget(), hurt.Get()) << "the marker is no target";
    field.RunFor(10);
    EXPECT_EQ(hurt->currentHealth, 3300);
    EXPECT_EQ(enemy->currentHealth, 3000);
}

TEST(Airdrops, OneWaveLandsAboveTheCardsLevelAndThreeAtIt) {
    const struct {
        std::string card;
        // Both cards are played at level 2: the soldiers of the single wave come at level 5, those
        // of the three waves at level 2.
        int waves, level;
    } cases[] = {{"Paratroopers", 1, 5}, {"ParatrooperSquad", 3, 2}};
    for (const auto& [card, waves, level] : cases) {
        Field field;
        const auto marker = field.Place(card, player2, {}, 2);
        const int perWave = marker->GetSpawnCount();
        const float health = marker->currentHealth;
        field.RunFor(7);
        EXPECT_EQ(marker->currentHealth, health) << "it started up more than once";
        field.RunFor(8);

        const auto soldiers = field.All(player2, "Soldier");
        // Fifteen seconds in total leave time for three waves, and an extra wave would break the
        // exact count.
        ASSERT_EQ(int(soldiers.size()), waves * perWave) << card;
        EXPECT_EQ(soldiers.back()->level, level) << card;
    }
}

TEST(Transports, UnloadOnceAndMirroredForTheOpponent) {
    for (const PlayerSide side : {player1, player2}) {
        Field field;
        const auto at = [&](float x, float z) { return ForSide(side, {x, 0, z}); };
        field.Place("TransportAircraft", side, at(3, -1));
        field.RunUntil([&] { return !field.All(side, "Soldier").empty(); });
        // ElementsAre fixes number, order and places at once: the first soldier at the point where
        // the card was played, then one a unit to either side of it in the owner's frame.
        EXPECT_THAT(PlacesOf(field.All(side, "Soldier")),
                    ElementsAre(at(3, -1), at(4, -1), at(2, -1)));

        // At 25 steps a second, a speed of 12.5 is half a unit a step.
        field.Place("Portal", side, at(5, 2), 1, [](ArmyBase& army) { army.moveSpeed = 12.5f; });
        field.Step(5);
        EXPECT_THAT(PlacesOf(field.All(side, "PortalTrooper")),
                    ElementsAre(at(5.5f, 2), at(7.5f, 2), at(5.5f, 0), at(7.5f, 0)));
    }
}

TEST(FieldObjects, AFlameBallBurnsOnTheMatchClock) {
    Field field;
    const auto enemy = field.Dummy(player2, {1, 0, 0});
    const auto ball = field.Ready("FlameBall", player1, {});
    // Five burns, one second apart. The run goes on to step 150, so a sixth burn would be listed
    // too.
    EXPECT_THAT(StepsOfChange(field, enemy, 6), ElementsAre(25, 50, 75, 100, 125));
    EXPECT_FALSE(ball);
}

TEST(FieldObjects, AHealFieldPulsesNineTimes) {
    Field field;
    const auto own = field.Dummy(player1, {1, 0, 0});
    // An almost dead dummy has room for nine heals. At full health a pulse would change nothing
    // and be missing from the list, where the pulses lie 13 steps, or 0.52 s, apart.
    own->currentHealth = 1;
    field.Ready("HpUp", player1, {});
    EXPECT_THAT(StepsOfChange(field, own, 6), ElementsAre(13, 26, 39, 52, 65, 78, 91, 104, 117));
}

TEST(FieldObjects, WireHurtsWhatStandsInItsBoxUntilItWearsOut) {
    Field field;
    const auto inside = field.Dummy(player1, {0.5f, 0, 1.5f});
    // The box is longer along z than along x: a dummy 1.5 away along z is inside, one 1.5 away
    // along x is not.
    const auto ahead = field.Dummy(player1, {1.5f, 0, 0.5f});
    const auto above = field.Dummy(player1, {}, Transport::Air);
    const auto wire = field.Ready("BarbedWire", player2, {});
    // With one point of health the wire wears out within the first second, so the loss must not
    // grow in the two seconds after it.
    wire->currentHealth = 1;
    field.RunFor(1);
    const float lost = Lost(inside);
    field.RunFor(2);

    EXPECT_GT(lost, 0);
    EXPECT_EQ(Lost(inside), lost);
    EXPECT_EQ(Lost(ahead) + Lost(above), 0);
}

TEST(FieldObjects, ABarrelRollsOverItsRow) {
    Field field;
    // Player 2's barrel rolls towards negative x, and a dummy half a unit beside its line still
    // counts as standing in its row.
    const auto ahead = field.Dummy(player1, {-6, 0, 0.5f});
    const auto behind = field.Dummy(player1, {3, 0, 0});
    const auto barrel = field.Place("BombBarrel", player2, {});
    EXPECT_EQ(field.RunUntil([&] { return !barrel; }), 15 * 25);
    EXPECT_GT(Lost(ahead), 0);
    EXPECT_EQ(Lost(behind), 0);
}

TEST(FieldObjects, AFreezeHoldsGuardsAndSkipsThoseWhoAreGone) {
    Field field;
    const auto tower = field.Tower(player2, 0);
    const auto guard = tower->GetMainTowerArmys()[0];
    const auto doomed = field.Dummy(player2, tower->Position());
    const auto freeze = field.Ready("Freeze", player1, tower->Position());

    EXPECT_EQ(field.RunUntil([&] { return guard->isStop; }), 13);
    EXPECT_TRUE(doomed->isStop);
    EXPECT_FALSE(tower->isStop);
    // The dummy disappears while it is frozen, so the freeze ends with one of those it stopped
    // already gone and still has to release the guard.
    Destroy(doomed->Object());
    const auto late = field.Dummy(player2, tower->Position());
    field.Step(5);
    EXPECT_FALSE(late->isStop);
    field.RunUntil([&] { return !freeze; });
    EXPECT_FALSE(guard->isStop);
}

TEST(FieldObjects, AMineIsSecretAndGoesOffOnce) {
    Field field;
    const auto isSeen = [](const Ref<ArmyBase>& mine) {
        return mine->Object().FindChild("Entity")->ActiveSelf();
    };
    EXPECT_TRUE(isSeen(field.Place("Landmine", player1, {9, 0, 0})));
    const auto mine = field.Place("Landmine", player2, {});
    // Player 1 sees his own mine, while the entity of player 2's mine is switched off.
    EXPECT_FALSE(isSeen(mine));

    const auto walker = field.Dummy(player1, {0.3f, 0, 0});
    // The blast comes at step 25, and the list runs to step 175, so a second one would show.
    EXPECT_THAT(StepsOfChange(field, walker, 7), ElementsAre(25));
    EXPECT_FALSE(mine);
}

TEST(FieldObjects, OnlyTheOwnGeneratorGivesEnergy) {
    Field field;
    field.Ready("PowerGenerator", player2, {5, 0, 0});
    field.RunFor(10);
    EXPECT_EQ(field.match.energy, 0);
    field.Ready("PowerGenerator", player1, {-5, 0, 0});
    field.RunFor(10);
    // Player 2's generator is still in the field during these ten seconds, so the 2 also shows
    // that it adds nothing.
    EXPECT_EQ(field.match.energy, 2) << "the card's text promises one every 5 s";
}

TEST(FieldObjects, ARallyPointHoldsTroopsUntilItDies) {
    Field field;
    const auto troop = field.Dummy(player1, {1, 0, 0});
    const auto gone = field.Dummy(player1, {1, 0, 1});
    const auto building = field.Dummy(player1, {0, 0, 1}, Transport::Building);
    const auto rally = field.Ready("RallyingCall", player1, {});
    const auto late = field.Dummy(player1, {-1, 0, 0});

    EXPECT_EQ(troop->getMoveTowardTarget(), rally.Get());
    EXPECT_EQ(building->getMoveTowardTarget(), nullptr);
    EXPECT_EQ(late->getMoveTowardTarget(), nullptr);
    // Destroyed while the rally point holds it, so that letting the troops go has to cope with a
    // missing one.
    Destroy(gone->Object());
    field.RunUntil([&] { return rally->isDied; });
    EXPECT_EQ(troop->getMoveTowardTarget(), nullptr);
}

TEST(FieldObjects, ATroopFollowsTheLatestRallyPointUntilThatOneFalls) {
    Field field;
    const auto troop = field.Dummy(player1, {1, 0, 0});
    const auto first = field.Ready("RallyingCall", player1, {});
    const auto second = field.Ready("RallyingCall", player1, {2, 0, 0});
    EXPECT_EQ(troop->getMoveTowardTarget(), second.Get());

    // The first point drew the troop as well, but its end may not free a troop that follows the
    // second by now.
    first->Die();
    EXPECT_EQ(troop->getMoveTowardTarget(), second.Get());
    second->Die();
    EXPECT_EQ(troop->getMoveTowardTarget(), nullptr);
}

TEST(FieldObjects, AShieldWithoutDeployTimeReachesTheTroopsAroundIt) {
    Field field;
    const auto troop = field.Dummy(player1, {1, 0, 0});
    const auto building = field.Dummy(player1, {1, 0, 0}, Transport::Building);
    field.Ready("Shield", player1, {}, 1);
    const float atLevel1 = troop->shieldHealth;
    field.Ready("Shield", player1, {}, 4);

    EXPECT_GT(atLevel1, 0);
    // Only the difference between the two readings is fixed: after the level 4 shield the troop
    // has 15 more than after the level 1 shield.
    EXPECT_EQ(troop->shieldHealth, atLevel1 + 15);
    EXPECT_FALSE(building->isShield);
}

TEST(FieldObjects, SmokeDrawsTheFireOfEveryKindOfGun) {
    Field field;
    const auto smoke = field.Ready("Smoke", player1, {});
    for (const char* card : {"Tank", "MissileTurret", "IronGiant"}) {
        EXPECT_EQ(field.Place(card, player2, {1, 0, 0})->getAttackTarget(), smoke.Get()) << card;
    }
}

}  // namespace
}  // namespace zq::test
