/*
 * Runs battles on a simulated phone and checks the rules that both phones must follow alike: the
 * stepping clock, the order in which armies spawn, and which deploys and position fixes of the
 * opponent are let in. A test calls Begin, advances to a point on the battle clock and feeds
 * GameManager what the other phone would have sent. The outcome is read from the made list, the
 * log lines and the messages that the RecordingLink kept. The clock moves in steps of 0.04 s, and
 * what is due between two steps happens on the later one.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "game/data/application_model.h"
#include "game/framework/date_time_util.h"
#include "game/match/army_time_manager.h"
#include "game/match/fix_position_manager.h"
#include "game/match/game_card.h"
#include "game/match/game_card_manager.h"
#include "game/match/game_manager.h"
#include "game/match/input_check.h"
#include "game/match/spend_card_energy_manager.h"
#include "game/units/army/army_manager.h"
#include "game/units/army/main_tower.h"
#include "tests/game/match/battle.h"

namespace zq::match {
namespace {

using data::ApplicationModel;
using test::Battle;
using testing::ElementsAre;
using enum units::PlayerSide;

// The battle is optional because a test may have to set up the link before Begin makes it. Members
// are destroyed from the last to the first, so the kept references and the battle go before the
// link and the phone.
class Simulation : public testing::Test {
protected:
    struct Made {
        Ref<units::ArmyBase> army;
        std::string name;
        Vector3 place;
        Decimal clock;
    };

    // Subscribes only once the battle exists, so its towers, which already stand by then, are not
    // in made. The indexes that the tests use rely on that.
    void Begin(const test::BattleOptions& options = {}) {
        battle.emplace(phone, options);
        units::ArmyManager::instance()->instantiateArmyDelegate.Subscribe(
            phone.app, [this](units::ArmyBase& army) {
                made.push_back({army, army.Name(), army.Position().WithY(0), battle->Clock()});
            });
    }
    // Counts the kept log lines that hold the text anywhere in them, whatever else they say. A
    // line counts once however often the text occurs in it.
    int Warnings(std::string_view text) {
        return int(std::ranges::count_if(phone.Log().lines, [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    static GameManager& Game() { return *GameManager::instance(); }

    test::TestApp phone;
    test::RecordingLink link{phone};
    std::optional<Battle> battle;
    std::vector<Made> made;
};

TEST_F(Simulation, TheClockWaitsForTheAgreedInstantAndThenRunsTwoSteps) {
    // The start is 2000 ms away, so at 1.8 s nothing has moved, and the wait that follows lasts
    // until 2.2 s at most. The first advance is 0.08, two steps at once.
    Begin({.prepare = [] {
        ApplicationModel::instance()->startGameTime =
            framework::DateTimeUtil::GetTimeStamp() + 2000;
    }});
    phone.RunFor(1.8f);
    EXPECT_EQ(battle->Clock(), 0);
    EXPECT_EQ(battle->player.TextOf("LoadingPage/Progress"), "95%");

    ASSERT_TRUE(phone.RunUntil([&] { return battle->Clock() > 0; }, 0.4f));
    EXPECT_EQ(battle->Clock(), Decimal(8, 2));
    EXPECT_FALSE(battle->player.Sees("LoadingPage"));
    EXPECT_EQ(battle->player.TextOf("VersusPage/Opponent/Details/Name"), "Grace");
}

// Four frames after the small request gain 4 * 0.08 = 0.32, so each of them runs at the limit for
// a frame. At that limit 300 frames would gain 24, but they gain 22, so the huge request was cut
// down and had run out by then.
TEST_F(Simulation, ACatchUpRunsExtraStepsBitByBitButNeverMoreThanTenSeconds) {
    Begin();
    battle->RunUntilClock(1);
    // The second outlasts the intro, and goes on in whole engine steps.
    for (const auto& [request, frames, gain] :
         {std::tuple{3, 4, Decimal(32, 2)}, {1 << 30, 300, Decimal(2200, 2)}}) {
        const Decimal before = battle->Clock();
        ArmyTimeManager::instance()->SetFixedUpdateExtraExecuteTimes(request);
        for (int frame = 0; frame < frames; ++frame) {
            const Decimal last = battle->Clock();
            phone.RunFrame();
            ASSERT_LE(battle->Clock() - last, Decimal(8, 2)) << frame;
        }
        EXPECT_EQ(battle->Clock() - before, gain);
    }
}

TEST_F(Simulation, PlayStartsAfterTheSameStepEvenInTheMiddleOfACatchUp) {
    Begin();
    std::vector<Decimal> starts;
    Game().startGameDelegate.Subscribe(phone.app, [&] { starts.push_back(battle->Clock()); });
    // About 35 steps lie between 1 s and the start of play at 2.4 s, so the sixty extra ones are
    // not used up when it comes. The list also shows that the event is raised only once.
    battle->RunUntilClock(1);
    ArmyTimeManager::instance()->SetFixedUpdateExtraExecuteTimes(60);
    battle->RunUntilPlay();

    EXPECT_THAT(starts, ElementsAre(Decimal(24, 1)));
    EXPECT_EQ(data::UserInfoData::medal(), 1000 - GameManager::kStake);
}

TEST_F(Simulation, TheGuestsPhoneMakesTheMastersTowersFirstAndKeepsItsRole) {
    // The role has to be set before Begin, and the change after it must no longer matter.
    link.isMaster = false;
    Begin();
    link.isMaster = true;

    EXPECT_EQ(Game().SidesInOrder().front(), player2);
    // A smaller id means made earlier. Tower 2 of the master's side is held against tower 0 of the
    // guest's, so the two sides are not made in turns.
    EXPECT_LT(battle->Tower(player2, 2).Object().Id(), battle->Tower(player1, 0).Object().Id());
    // This phone's own side has the negative x as a guest too; the opponent's tower is the same
    // point with x and z negated.
    EXPECT_EQ(battle->Tower(player1, 0).GetRealPosition(), (Vector3{-6.5f, 0, 3.5f}));
    EXPECT_EQ(battle->Tower(player2, 0).GetRealPosition(), (Vector3{6.5f, 0, -3.5f}));
}

TEST_F(Simulation, ADeployIsPutOffFurtherOnASlowLine) {
    Begin();
    battle->RunUntilClock(10);
    // The latency counts at the moment of each send, so it is set anew before the second one.
    link.latency = Decimal(5, 1);
    Game().SendDeployArmyToOpponent("Sniper", 2, {-3, 0, 1});
    link.latency = Decimal(8, 1);
    Game().SendDeployArmyToOpponent("Sniper", 2, {-3, 0, -1});
    battle->RunUntilClock(12);

    ASSERT_EQ(made.size(), 2u);
    EXPECT_FLOAT_EQ(link.deploys.at(0).timeAfterStart, 11.1f);
    // 11.1 lies between the steps at 11.08 and 11.12, and 11.5 between those at 11.48 and 11.52.
    EXPECT_EQ(made[0].clock, Decimal(1112, 2));
    EXPECT_FLOAT_EQ(link.deploys.at(1).timeAfterStart, 11.5f);
    EXPECT_EQ(made[1].clock, Decimal(1152, 2));
}

TEST_F(Simulation, WhatIsDueInOneStepSpawnsMastersCardsThenGuestsThenMembers) {
    link.isMaster = false;
    Begin();
    battle->RunUntilClock(4);
    // All four fall due on the step at 5.12, so their times do not decide the order. LightTank is
    // due at 5.09 and the Tank at 5.11, yet the Tank was received first and spawns first. The
    // Medic was queued before the others and still comes last.
    Game().SendTestData(player1, "Medic", 1, {-2, 0, 0}, Decimal(51, 1), -1, false);
    Game().SendDeployArmyToOpponent("Sniper", 1, {-3, 0, 1});
    Game().DelopyOpponentArmyFromServer({"Tank", 0, {-3, 0, 1}, 5.11f});
    Game().DelopyOpponentArmyFromServer({"LightTank", 1, {-3, 0, -1}, 5.09f});
    battle->RunUntilClock(6);

    std::vector<std::string> names;
    for (const Made& each : made) names.push_back(each.name);
    EXPECT_THAT(names, ElementsAre("Tank#1", "LightTank#2", "Sniper#3", "Medic#4"));
    // The point {-3, 0, 1} was sent in the opponent's view and is turned round here, and the level
    // 0 that came with it is raised to 1.
    EXPECT_EQ(made.at(0).place, (Vector3{3, 0, -1}));
    EXPECT_EQ(made.at(0).army->level, 1);
}

TEST_F(Simulation, AnOpponentsArmyStaysOutOfGuardedLanes) {
    Begin();
    // Opens the lane at negative z; tower 0 still guards the one at positive z.
    battle->Fell(player1, 2);
    // The points are already in this phone's view, and x is where the army ends up. In a guarded
    // lane -0.6 is pushed back to the middle line at 0, while -0.59 is near enough to stay. In the
    // open lane -8 is held at -6, and -4 is left as it is. Napalm is not held back.
    const struct {
        const char* card;
        Vector3 sent;
        float x;
    } cases[] = {
        {"Sniper", {-0.6f, 0, 2}, 0},
        {"Sniper", {-0.59f, 0, 2}, -0.59f},
        // The line between the lanes is guarded while either lane's tower stands.
        {"Sniper", {-8, 0, 0}, 0},
        {"Sniper", {-8, 0, -3}, -6},
        {"Sniper", {-4, 0, -3}, -4},
        {"Napalm", {-8, 0, 2}, -8},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Game().GetFixArmyDeployPositionDepenceOnMainTower(each.card, each.sent).x, each.x)
            << each.card << " at " << each.sent.x << ", " << each.sent.z;
    }
}

TEST_F(Simulation, ACardThatOvertakesTheFallOfItsLanesTowerIsNotMoved) {
    Begin();
    // Both cards arrive before the tower falls and are due after it, and the lane is judged when
    // they fall due. {4, 0, 3} turns into {-4, 0, -3}, in the lane just opened, and stays. {4, 0,
    // -3} turns into the guarded lane and is moved to x = 0.
    Game().DelopyOpponentArmyFromServer({"Sniper", 1, {4, 0, 3}, 1});
    Game().DelopyOpponentArmyFromServer({"Sniper", 1, {4, 0, -3}, 1});
    battle->Fell(player1, 2);
    battle->RunUntilClock(1);

    EXPECT_EQ(made.at(0).place, (Vector3{-4, 0, -3}));
    EXPECT_EQ(made.at(1).place, (Vector3{0, 0, 3}));
}

// As a replay takes the room master's input, which the other phone checked against its towers.
TEST_F(Simulation, ARelayedInputOfThisPhonesSideIsCheckedAsTheOtherPhoneChecksIt) {
    Begin();
    battle->Fell(player2, 0);
    // These points are in this phone's own view, so they are not turned round. The fallen tower
    // stood at z = -3.5, so x = 8 is held at 6 in that lane and at 0 in the other. The input with
    // NaN makes no army.
    Game().DeployRelayed(player1, {"Sniper", 1, {8, 0, 3}, 1});
    Game().DeployRelayed(player1, {"Sniper", 1, {8, 0, -3}, 1});
    Game().DeployRelayed(player1, {"Sniper", 1, {NAN, 0, 0}, 1});
    battle->RunUntilClock(1);
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made.at(0).place, (Vector3{0, 0, 3}));
    EXPECT_EQ(made.at(1).place, (Vector3{6, 0, -3}));

    units::ArmyBase& mine = *made.at(0).army;
    units::ArmyBase& theirs = battle->Place("Sniper", player2, {3, 0, 0});
    // Play starts only at 2.4 s, so no army walks before the check at 1.52 s and a change of
    // position can only come from a fix.
    const Vector3 at = mine.GetRealPosition();
    // As a replay measures the drift of the armies whose phones send their fixes.
    Game().Inputs().NoteDrift(mine.Name(), {0.5f, 0, 1}, 0);
    const FixPositionData fixes[] = {{mine.Name(), {0.5f, 0, 1}, 1.5f},
                                     {theirs.Name(), {1, 0, 0}, 1.5f}};
    // A fix that came from player1 moves player1's army, and leaves the other one alone though the
    // same list names it.
    Game().FixRelayed(player1, fixes);
    battle->RunUntilClock(Decimal(152, 2));
    EXPECT_EQ(mine.GetRealPosition(), (at + Vector3{0.5f, 0, 1}));
    EXPECT_EQ(theirs.GetRealPosition(), (Vector3{3, 0, 0}));
}

TEST_F(Simulation, AnOpponentsCardFallsDueOnlyWithTheEnergyThatItsSideCanHaveHad) {
    Begin();
    battle->RunUntilClock(3);
    // Sniper costs 4. Seven points when play starts pay for one card, and the leeway for a second.
    const float playFrom = Game().firstInputTime.ToFloat();
    // A refused card is not charged. Those at 1.6 and 1.7 spend 8, and the one at 1.8 would make
    // it 12 and is refused, so the sum is still 8 when the card at 10.1 raises it to 12. The next
    // would make it 16: refused at 10.2, it is let in at 10.3 thanks to the aids.
    const struct {
        float sincePlay;
        int aids;  ///< Given to the opponent before it.
        bool isLetIn;
    } cases[] = {
        {1.6f, 0, true},
        {1.7f, 0, true},
        {1.8f, 0, false},
        // A point each three seconds: three more, paid a second or more before.
        {9.9f, 0, false},
        {10.1f, 0, true},
        // A power generator's points count too.
        {10.2f, 0, false},
        {10.3f, 4, true},
    };
    int letIn = 0;
    for (const auto& each : cases) {
        for (int aid = 0; aid < each.aids; ++aid) Game().Inputs().NoteAid(player2, 5);
        const float due = playFrom + each.sincePlay;
        Game().DelopyOpponentArmyFromServer({"Sniper", 1, {4, 0, 3}, due});
        // One step past the due time, so that the card has been made or refused before the count.
        battle->RunUntilClock(Decimal(due) + Decimal(4, 2));
        letIn += each.isLetIn;
        EXPECT_EQ(
            std::ranges::count(made, player2, [](const Made& m) { return m.army->playerSide; }),
            letIn)
            << "due " << each.sincePlay << " s after play began";
    }
    EXPECT_EQ(Warnings("energy at most"), std::ssize(cases) - letIn);
}

TEST_F(Simulation, AnOpponentsCardDueBeforeItsLastPromiseIsDropped) {
    Begin();
    battle->RunUntilClock(3);
    // The last argument is the promise, here 5, and a card due at exactly that time keeps it. The
    // dropped Sniper uses up no number, so the Tank is still #1.
    Game().DelopyOpponentArmyFromServer({"Sniper", 1, {4, 0, 3}, 4.9f}, Decimal(5));
    Game().DelopyOpponentArmyFromServer({"Tank", 1, {4, 0, -3}, 5.0f}, Decimal(5));
    battle->RunUntilClock(6);

    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].name, "Tank#1");
    EXPECT_EQ(Warnings("before its sender's promise"), 1);
}

TEST_F(Simulation, WithTheSeatsRecordsBothHandsFollowOneShuffleAndTheRecordedLevels) {
    data::BattleRecords records{.seed = 11};
    for (const char* name :
         {"Soldiers", "Grenadier", "Sergeant", "Captains", "KnifeMen", "Sniper", "Medic", "Tank"}) {
        records.seats[0].deck.push_back({name, 2});
        records.seats[1].deck.push_back({name, 3});
    }
    Begin({.prepare = [&] {
        ApplicationModel& model = *ApplicationModel::instance();
        model.battleRecords = records;
        // With each card at a cost of 1, a lack of energy does not get in the way of the checks on
        // deck, hand and level.
        for (const data::RecordedCard& card : records.seats[0].deck) {
            model.GetCardByName(card.name)->energyCosts = 1;
        }
    }});
    battle->RunUntilClock(3);

    const std::vector<data::RecordedCard> mine = DeckInPlayOrder(records, 0);
    std::vector<std::string> hand;
    std::vector<int> levels;
    for (const Ref<GameCard>& slot : GameCardManager::instance()->Hand()) {
        hand.push_back(slot->GetCard().name);
        levels.push_back(slot->GetCard().level);
    }
    EXPECT_THAT(hand, ElementsAre(mine[0].name, mine[1].name, mine[2].name, mine[3].name));
    // A recorded level is one lower than the level in play: the 2 of this seat shows as 3, and the
    // 3 of the other seat is played as 4.
    EXPECT_THAT(levels, testing::Each(3));

    const std::vector<data::RecordedCard> theirs = DeckInPlayOrder(records, 1);
    ASSERT_NE(theirs, mine);
    // The hand is the first four cards in play order. Playing theirs[0] brings in theirs[4], so
    // theirs[5] is still out of the hand when it is tried. The 3 of the second case is the
    // recorded number itself, not the level in play, and is refused.
    const struct {
        std::string card;
        int level;
        std::string_view fault;
    } cases[] = {
        {theirs[0].name, 4, ""},
        {theirs[1].name, 3, "its level is not the recorded one"},
        {"Napalm", 1, "its card is not in its deck"},
        {theirs[5].name, 4, "its card is not in its hand"},
        // It came into the hand in place of the card played.
        {theirs[4].name, 4, ""},
    };
    float due = 4;
    for (const auto& each : cases) {
        const std::size_t before = made.size();
        Game().DelopyOpponentArmyFromServer({each.card, each.level, {4, 0, 3}, due});
        battle->RunUntilClock(Decimal(due += 0.5f));
        EXPECT_EQ(made.size() > before, each.fault.empty()) << each.card;
        if (!each.fault.empty()) {
            EXPECT_EQ(Warnings(each.fault), 1) << each.card;
        }
    }
}

// The back-end holds no deck for a seat that never chose one: its own phone then deals nothing.
TEST_F(Simulation, ASeatWhoseRecordsHoldNoDeckPlaysNoCard) {
    // Only seat 0 gets a deck. The empty one of seat 1 has to mean that no card is allowed, not
    // that there is nothing to check against.
    data::BattleRecords records{.seed = 5};
    for (const char* name : {"Soldiers", "Grenadier", "Sergeant", "Captains"}) {
        records.seats[0].deck.push_back({name, 2});
    }
    Begin({.prepare = [&] { ApplicationModel::instance()->battleRecords = records; }});
    battle->RunUntilClock(3);
    Game().DelopyOpponentArmyFromServer({"Sniper", 100, {4, 0, 3}, 4});
    battle->RunUntilClock(5);

    EXPECT_TRUE(made.empty());
    EXPECT_EQ(Warnings("its card is not in its deck"), 1);
}

TEST_F(Simulation, AnAbsurdDeployIsDroppedWithOneLine) {
    Begin();
    const DeployArmyPayload deploys[] = {
        {"Nothing", 1, {}, 2},       {"Smith", 1, {}, 2},           {"CenterTower", 1, {}, 2},
        {"Sniper", 1 << 30, {}, 2},  {"Sniper", 1, {NAN, 0, 0}, 2}, {"Sniper", 1, {0, 0, 1e9f}, 2},
        {"Sniper", 1, {}, INFINITY}, {"Sniper", 1, {}, NAN},        {"Sniper", 1, {}, -1e30f},
    };
    // No frame runs between these calls and the checks, so each deploy must be thrown out on
    // arrival. A NaN compares false with any bound, so asking only whether a value is too small or
    // too large would let it through.
    for (const DeployArmyPayload& deploy : deploys) Game().DelopyOpponentArmyFromServer(deploy);

    EXPECT_TRUE(Game().DeployInfos().empty());
    EXPECT_EQ(Warnings("Dropped a deploy"), std::ssize(deploys));
}

TEST_F(Simulation, AnOpponentsFixMovesOnlyItsOwnMovingArmiesAndOnlyALittle) {
    Begin();
    units::ArmyBase& mine = battle->Place("Sniper", player1, {-3, 0, 0});
    units::ArmyBase& theirs = battle->Place("Sniper", player2, {3, 0, 0});
    units::ArmyBase& turret = battle->Place("Turret", player2, {3, 0, 4});
    // What this phone measured of the opponent's army, as the opponent's phone did.
    Game().Inputs().NoteDrift(theirs.Name(), {-0.25f, 0, 1.5f}, Decimal(4, 1));
    // The first entry is the measured drift seen from the other side, so its x and z have the
    // opposite signs; it takes the army from {3, 0, 0} to {2.75, 0, 1.5}. The other seven move
    // nothing, and six of them are logged as dropped.
    const FixPositionData fixes[] = {
        {theirs.Name(), {0.25f, 0, -1.5f}, 1.5f},
        {"Gone#99", {1, 0, 0}, 1.5f},
        {mine.Name(), {1, 0, 0}, 1.5f},
        {turret.Name(), {1, 0, 0}, 1.5f},
        {theirs.Name(), {5.1f, 0, 0}, 1.5f},
        {theirs.Name(), {0, 0, NAN}, 1.5f},
        {theirs.Name(), {1, 0, 0}, 1e20f},
        // Measured by nobody: once a fix is in, the next must be measured anew.
        {theirs.Name(), {0.25f, 0, -1.5f}, 1.5f},
    };
    Game().FixRealPositionDataFromServer(fixes);
    battle->RunUntilClock(Decimal(148, 2));
    EXPECT_EQ(theirs.GetRealPosition(), (Vector3{3, 0, 0}));
    battle->RunUntilClock(Decimal(152, 2));

    EXPECT_EQ(theirs.GetRealPosition(), (Vector3{2.75f, 0, 1.5f}));
    EXPECT_EQ(mine.GetRealPosition(), (Vector3{-3, 0, 0}));
    EXPECT_EQ(turret.GetRealPosition(), (Vector3{3, 0, 4}));
    EXPECT_EQ(Warnings("Dropped a position fix"), 6);
}

TEST_F(Simulation, FixesLeaveInOrderInMessagesOfFive) {
    Begin();
    for (int i = 0; i < 11; ++i) {
        // The names are numbers, so they show the order: 0 to 4 fill the first message, 5 to 9 the
        // second, and 10 goes alone.
        FixPositionManager::instance()->SaveFixPositionData(std::to_string(i), {}, 1);
    }
    phone.RunFor(0.2f);

    using testing::SizeIs;
    ASSERT_THAT(link.fixMessages, ElementsAre(SizeIs(5), SizeIs(5), SizeIs(1)));
    EXPECT_EQ(link.fixMessages[1][0].armyName, "5");
}

TEST_F(Simulation, AnArmyThatWalksRoundAnObstacleIsFixedOnBothPhones) {
    Begin({.warZone = 2});
    // No fix is saved by hand here; it has to come from the tank's own walk, which must take it
    // from z = 0.3 to beyond 1.
    units::ArmyBase& tank = battle->Place("Tank", player1, {-3, 0, 0.3f});
    battle->RunUntilClock(8);

    ASSERT_FALSE(link.fixMessages.empty());
    EXPECT_EQ(link.fixMessages[0][0].armyName, tank.Name());
    EXPECT_GT(tank.GetRealPosition().z, 1);
}

TEST_F(Simulation, ATesterHearsOfADeployThatCameLate) {
    Begin({.prepare = [] { data::UserInfoData::isTester() = true; }});
    std::vector<std::string> lines;
    Game().OnLateEntry.Subscribe(phone.app,
                                 [&](const std::string& line) { lines.push_back(line); });
    // Both deploys are carried out on the step at 1.44. The Sniper is 1.44 - 1.1 = 0.34 late and
    // is reported, while the Tank is a single step behind and is not.
    battle->RunUntilClock(Decimal(14, 1));
    Game().DelopyOpponentArmyFromServer({"Sniper", 1, {}, 1.1f});
    Game().DelopyOpponentArmyFromServer({"Tank", 1, {}, 1.4f});
    phone.RunFrame();

    EXPECT_THAT(lines, ElementsAre("D_Sniper_T:0.34"));
}

TEST_F(Simulation, SpendingRaisesItsEventsOncePerCardAndCarriesTheRestOver) {
    Begin();
    SpendCardEnergyManager& spending = *SpendCardEnergyManager::instance();
    std::string heard;
    spending.Of(player2).OnSpendSixEnergy.Subscribe(phone.app, [&] { heard += "e"; });
    spending.Of(player2).OnSpendEightCard.Subscribe(phone.app, [&] { heard += "C"; });
    ApplicationModel::instance()->GetCardByName("Tank")->energyCosts = 5;
    ApplicationModel::instance()->GetCardByName("Sniper")->energyCosts = 1;

    // A dot closes each round. The Tank's 5 points raise the energy event, and what is left of
    // them lets the Sniper's single point raise it again, which the later Snipers do not manage.
    // player1 spends 5 in each round too, which would show among player2's events if the sides
    // shared a count.
    for (const char* name : {"Tank", "Sniper", "NoCard", "Sniper", "Sniper"}) {
        spending.RecordSpendCardEnergy(player1, "Tank");
        spending.RecordSpendCardEnergy(player2, name);
        heard += ".";
    }
    EXPECT_EQ(heard, "e.e...C.");
}

}  // namespace
}  // namespace zq::match
