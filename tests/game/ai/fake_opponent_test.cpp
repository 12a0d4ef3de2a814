/*
 * Tests the computer-run opponent: which card it plays and where, how fast it moves and gains
 * energy, how it answers emoji, and whether whole battles end and can be replayed. Single
 * decisions are tried in a Sandbox, where the test deals the hand and asks for each move. Pace,
 * speech and outcome are watched in a FakeBattle, which has to run until the cards are dealt
 * before they can be read. A replay rebuilds an ended battle from its log, and its outcome is
 * compared with what the log claims. Chance comes from given seeds, so a failure can be repeated.
 */
#include "game/ai/fake_opponent.h"

#include <gmock/gmock.h>

#include <set>

#include "engine/core/random.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/ui/image.h"
#include "game/ai/fake_card_manager.h"
#include "game/ai/fake_decks.h"
#include "game/ai/fake_energy_manager.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/framework/localization_manager.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/match/game_result_manager.h"
#include "game/net/battle_replay.h"
#include "game/net/photon_manager.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_container.h"
#include "platform/headless/simulated_server.h"
#include "tests/game/match/battle.h"
#include "tools/duel/judgement.h"
#include "tools/duel/phone_pair.h"

namespace zq::ai {
namespace {

using data::ApplicationModel;
using match::GameManager;
using match::GameOverManager;
using test::Battle;
using test::TestApp;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::Ge;
using testing::Le;
using enum units::PlayerSide;

using Names = std::vector<std::string>;

template <class T>
T& Companion() {
    // The opponent's parts sit on the same object as FakeOpponent. Both the instance and the
    // component must exist, so a battle has to be set up first.
    return *FakeOpponent::instance()->GetComponent<T>();
}

Names NamesOf(const std::vector<data::Card>& cards) {
    Names names;
    for (const data::Card& card : cards) names.push_back(card.name);
    return names;
}

/// A quiet battle in which the test deals the opponent's hand and asks for each move itself.
struct Sandbox {
    explicit Sandbox(int warZone = 1) : battle(phone, {.warZone = warZone}) {
        // Switches on the rule that the sniper case needs, so the case does not hang on how the
        // flag is set otherwise.
        chain.isBomberToDestroySniper = true;
    }

    void Deal(const Names& deck) {
        // Replaces the hand by copies of the model's cards. A test may therefore change the cost
        // of a dealt card without changing the card itself. A name that the model does not know
        // must not be passed, as the result is used unchecked.
        Companion<FakeCardManager>().cards.clear();
        for (const std::string& name : deck) {
            Companion<FakeCardManager>().cards.push_back(
                *ApplicationModel::instance()->GetArmyCard(name));
        }
    }

    // The order of the members matters: the battle runs on the phone, and the chain takes its
    // companions from the opponent, which the battle has to have brought along.
    TestApp phone;
    Battle battle;
    Random chance{7};
    DeployFakeArmy1 chain{Companion<FakeCardManager>(), Companion<WarState>(), 1000, chance};
};

struct Crowd {
    int count;
    const char* name;
    float health;
    Vector3 place;
};

struct Move {
    const char* rule;
    Names hand;
    std::vector<Crowd> playerArmies;
    const char* card;
    /// Where it may land. The lane is open to chance where the rule draws a tower.
    float fromX, toX, fromZ, toZ;
};

// The opponent's tower 0 stands at (6.5, 0, -3.5), and the player's at (-6.5, 0, 3.5).
constexpr Vector3 kAtItsTower{5, 0, -3.5f};
// At x = 1 it stands on the opponent's half, which begins just above 0, and its 1000 health makes
// it count as a giant.
const Crowd kGiantAcross{1, "Tank", 1000, {1, 0, 0}};
// Three are what it takes for a tower to count as guarded, and from here they are near enough to
// both lanes, so no lane is left to attack.
const Crowd kGuardsOfBothLanes{3, "Sergeant", 100, {-5, 0, 0}};

TEST(FakeOpponent, TheFirstRuleThatFindsItsCardAndItsTargetDeploys) {
    // Most hands hold another card that the right rule must pass over. The health in the sniper
    // cases marks a border: at 650 it is bombed, two units ahead of its place at x = -4, and at
    // 649 it is left alone and the lane is attacked. Likewise five sergeants call for AirSupport
    // and four for a Bomber, each one unit in front of them, at x = 4.
    const Move moves[] = {
        {"bombs a sniper",
         {"Soldiers", "Bomber"},
         {{1, "Sniper", 650, {-4, 0, 1}}},
         "Bomber",
         -2,
         -2,
         1,
         1},
        {"strafes a swarm",
         {"Bomber", "AirSupport"},
         {{5, "Sergeant", 300, kAtItsTower}},
         "AirSupport",
         4,
         4,
         -3.5f,
         -3.5f},
        {"bombs a smaller crowd",
         {"AirSupport", "Bomber"},
         {{4, "Sergeant", 300, kAtItsTower}},
         "Bomber",
         4,
         4,
         -3.5f,
         -3.5f},
        {"meets a giant", {"Sniper", "RobotEmok"}, {kGiantAcross}, "RobotEmok", 2, 2, 0, 0},
        {"builds in its way",
         {"Sniper", "CannonTurret"},
         {kGiantAcross},
         "CannonTurret",
         2.5f,
         3.5f,
         -1,
         1},
        {"snipes it", {"RobotCreeps", "Sniper"}, {kGiantAcross}, "Sniper", 6, 6, 0, 0},
        {"swarms it", {"CreepSquad", "RobotCreeps"}, {kGiantAcross}, "RobotCreeps", 1, 1, 0, 0},
        {"defends a tower",
         {"Tank", "Apache", "Soldiers"},
         {{2, "Sergeant", 100, kAtItsTower}},
         "Apache",
         4.5f,
         8.5f,
         -5.5f,
         -1.5f},
        {"drops on a lone tower",
         {"Tank", "Paratroopers"},
         {},
         "Paratroopers",
         -4.5f,
         -4.5f,
         3.5f,
         3.5f},
        {"builds a camp", {"Tank", "SoldierCamp"}, {}, "SoldierCamp", 5.3f, 9.5f, -5.5f, 5.5f},
        {"attacks a lone lane",
         {"Bomber", "Tank"},
         {{1, "Sniper", 649, {-4, 0, 1}}},
         "Tank",
         -1.5f,
         2.5f,
         -5.5f,
         4.5f},
        {"gathers at home",
         {"CreepSquad", "Tank"},
         {kGuardsOfBothLanes},
         "Tank",
         3.5f,
         9.5f,
         -5.5f,
         5.5f},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.rule);
        // Made afresh for every case, because deployments pile up in the game manager and energy
        // is spent.
        Sandbox box;
        for (const auto& [count, name, health, place] : move.playerArmies) {
            for (int i = 0; i < count; ++i)
                box.battle.Place(name, player1, place).currentHealth = health;
        }
        box.Deal(move.hand);

        EXPECT_TRUE(box.chain.DeployArmy());

        ASSERT_EQ(GameManager::instance()->DeployInfos().size(), 1u);
        const GameManager::DeployInfo& deploy = GameManager::instance()->DeployInfos().front();
        EXPECT_EQ(deploy.armyName, move.card);
        EXPECT_EQ(deploy.playerSide, player2);
        // The army is to appear one second after the decision.
        EXPECT_EQ(deploy.timeAfterStart, box.battle.Clock() + 1);
        EXPECT_THAT(deploy.position.x, AllOf(Ge(move.fromX), Le(move.toX)));
        EXPECT_THAT(deploy.position.z, AllOf(Ge(move.fromZ), Le(move.toZ)));
    }
}

/// So many of the player's armies, all at one point in front of a tower, that far from it.
void Gather(Battle& battle, int count, float health, const units::ArmyBase& tower, float distance) {
    const Vector3 centre = tower.Position();
    for (int i = 0; i < count; ++i) {
        units::ArmyBase& army = battle.Place("Sergeant", player1, centre);
        army.size = 0.5f;  // So that 5 comes out as exactly 5.
        army.realPosition = centre;
        // Moves the army from the tower towards the middle of the field, on whichever side the
        // tower stands, since the sign of centre.x is taken over. Its own size is added because
        // GetDistance() leaves it out: for a tower at 6.5 and a distance of 4.99, x becomes 6.5 -
        // 5.49 = 1.01.
        army.realPosition.x -= std::copysign(distance + army.size, centre.x);
        army.currentHealth = health;
        ASSERT_FLOAT_EQ(army.GetDistance(centre), distance);
    }
}

TEST(FakeOpponent, ItsReadingOfTheFieldDrawsItsLinesWhereTheRulesDo) {
    using Query = std::function<WarState::Army(const WarState&)>;
    const Query light = &WarState::LightArmysAroundMainTower;
    const Query heavy = &WarState::HeavyArmysAroundMainTower;
    const Query any = [](const WarState& state) { return state.ArmysAroundMainTower(); };
    // Hides the Crowd declared further up for the rest of this test.
    struct Crowd {
        const char* what;
        int count;
        float health, distance;
        Query query;
        bool isFound;
    };
    // Each border is tried from both sides. A swarm is at least five with at most 300 health, a
    // heavy group at least two with at least 300, and a health of exactly 300 serves for both. The
    // distance must be below 5.
    for (const auto& [what, count, health, distance, query, isFound] : {
             Crowd{"five at 300 are a swarm", 5, 300, 1, light, true},
             {"four are none", 4, 300, 1, light, false},
             {"nor are five at 301", 5, 301, 1, light, false},
             {"two at 300 are heavy", 2, 300, 1, heavy, true},
             {"two at 1000 too", 2, 1000, 1, heavy, true},
             {"two at 299 are not", 2, 299, 1, heavy, false},
             {"just within five", 2, 100, 4.99f, any, true},
             {"five is too far", 2, 100, 5, any, false},
         }) {
        SCOPED_TRACE(what);
        Sandbox box;
        Gather(box.battle, count, health, box.battle.Tower(player2, 0), distance);
        // The query names the threatened tower itself, or gives null if there is none.
        EXPECT_EQ(query(Companion<WarState>()), isFound ? &box.battle.Tower(player2, 0) : nullptr);
    }

    // At a distance of 7.9 two armies do not guard a tower yet, and three do.
    for (const auto& [guards, isGuarded] : {std::pair{2, false}, {3, true}}) {
        Sandbox box;
        Gather(box.battle, guards, 100, box.battle.Tower(player1, 0), 7.9f);
        EXPECT_EQ(Companion<WarState>().HasArmyAroundOpponentMainTower(0), isGuarded) << guards;
    }

    // The middle line itself does not belong to the opponent's half.
    for (const auto& [x, isAcross] : {std::pair{0.0f, false}, {0.01f, true}}) {
        Sandbox box;
        units::ArmyBase& giant = box.battle.Place("Tank", player1, {x, 0, 0});
        giant.currentHealth = 1000;
        // Has more health than the giant but stands on the player's half, so it must not be
        // picked, nor be given when there is no giant across.
        box.battle.Place("Tank", player1, {-3, 0, 0}).currentHealth = 5000;
        EXPECT_EQ(Companion<WarState>().HightHPArmyInMyArea(), isAcross ? &giant : nullptr) << x;
    }

    Sandbox box;
    box.battle.Fell(player1, 0);
    for (const int index : {0, 1, 2}) box.battle.Fell(player2, index);
    // A fallen tower stands in the field for a moment longer.
    EXPECT_NE(Companion<WarState>().GetOpponentMainTower(0), nullptr);
    EXPECT_TRUE(box.battle.phone.RunUntil(
        [] { return !Companion<WarState>().GetOpponentMainTower(0); }, 4));
    // A tower that is gone counts as guarded, which keeps the opponent from attacking an empty
    // lane.
    EXPECT_TRUE(Companion<WarState>().HasArmyAroundOpponentMainTower(0));
    // With its three towers down there is none to draw, and the answer is null.
    EXPECT_EQ(Companion<WarState>().GetMainTowerNotBeDestroy(box.chance), nullptr);
}

TEST(FakeOpponent, ItPlaysOnlyFromItsHandAndWhatItCanPay) {
    Sandbox box;
    box.Deal({"HeavyTank", "Bomber", "LightTank", "Tank", "Soldiers"});

    EXPECT_TRUE(box.chain.DeployArmy());
    // The card that was played goes to the end of the list, and the others close up in their
    // order. HeavyTank and Bomber stood before it and were passed over.
    EXPECT_THAT(NamesOf(Companion<FakeCardManager>().cards),
                ElementsAre("HeavyTank", "Bomber", "Tank", "Soldiers", "LightTank"));
    EXPECT_EQ(Companion<FakeEnergyManager>().GetCurrentEnergyPoint(), 1);

    // Only one point of energy is left, so the second call must add no deployment.
    box.chain.DeployArmy();
    EXPECT_EQ(GameManager::instance()->DeployInfos().size(), 1u);
}

TEST(FakeOpponent, ItKeepsOffTheArenasObstaclesAndItsOwnTowers) {
    Sandbox box(2);
    // A point within the obstacle is moved to x = 2. The edge lies between z = 1.6 and 1.7, and
    // along x between 1 and 1.6; points beyond it keep their x.
    EXPECT_EQ(box.chain.FixPositionBaseOnWarZone({1, 0, 1.6f}).x, 2);
    EXPECT_EQ(box.chain.FixPositionBaseOnWarZone({1, 0, 1.7f}).x, 1);
    EXPECT_EQ(box.chain.FixPositionBaseOnWarZone({1.6f, 0, 0}).x, 1.6f);
    EXPECT_EQ(box.chain.FixPositionBaseOnWarZone({0, 0, 5}).x, 0);
    // Changes only the chain's idea of the arena, while the battle goes on in zone 2. That is
    // enough, as the correction is asked for directly.
    box.chain.battleWarZone = 4;
    EXPECT_EQ(box.chain.FixPositionBaseOnWarZone({0, 0, 0}).x, 0);
    EXPECT_EQ(box.chain.FixPositionBaseOnWarZone({0, 0, -3.2f}).x, 2);

    const units::ArmyBase& tower = box.battle.Tower(player2, 0);
    const Vector3 centre = tower.Position();
    // Asked for a spot at the very centre of its tower, it must give one outside the tower's body:
    // a distance above 0.
    EXPECT_GT(tower.GetDistance(box.chain.FixWithSelfMainTowerDeployPosition(centre, centre)), 0);
}

TEST(FakeOpponent, ItsGroundCardsLandOnTheFieldAndBesideItsTowers) {
    struct Case {
        const char* card;
        Vector3 giant;
    };
    // The rules aim beyond the field's end, into a tower, and at the corners behind the towers.
    for (const auto& [card, giant] : {Case{"Sniper", {7.5f, 0, 5.5f}},
                                      {"Sniper", {4, 0, 0}},
                                      {"CannonTurret", {4.5f, 0, -3.5f}},
                                      {"SoldierCamp", {-3, 0, 0}}}) {
        SCOPED_TRACE(card);
        Sandbox box;
        box.battle.Place("Tank", player1, giant).currentHealth = 1000;
        // The landing place is partly drawn by chance, so one try would prove little.
        for (int draw = 0; draw < 40; ++draw) {
            box.Deal({card});
            // Free cards keep energy from ending the series, so all forty tries deploy. It has to
            // be set after each Deal(), which brings in fresh copies.
            Companion<FakeCardManager>().cards[0].energyCosts = 0;
            box.chain.DeployArmy();
        }

        ASSERT_EQ(GameManager::instance()->DeployInfos().size(), 40u);
        for (const GameManager::DeployInfo& deploy : GameManager::instance()->DeployInfos()) {
            // A point that SamplePosition() hands back almost unmoved lies on ground that can be
            // walked on.
            EXPECT_LT(Distance(navigation::SamplePosition(deploy.position), deploy.position), 0.01);
            for (int index = 0; index < 3; ++index) {
                EXPECT_GT(box.battle.Tower(player2, index).GetDistance(deploy.position), 0);
            }
        }
    }
}

TEST(FakeOpponent, EveryBandHasEightRealCardsAndOnlyTheTrainerRepeatsOne) {
    Sandbox box;
    // The values lie on and around the borders of the bands; 1000 exactly is the trainer, while
    // 999 and 1001 are not.
    for (const int medals : {999, 1000, 1001, 1050, 1100, 1150, 1200, 1250, 1300, 5000}) {
        for (int draw = 0; draw < 20; ++draw) {
            Companion<FakeCardManager>().InitialCards(GetRandomCardNames(medals, box.chance),
                                                      medals, box.chance);
            const Names deck = NamesOf(Companion<FakeCardManager>().cards);
            ASSERT_EQ(deck.size(), 8u) << medals;
            // Counts different names. The trainer's eight cards have only three among them, and it
            // goes without the AirSupport that each other deck holds once.
            EXPECT_EQ(std::set(deck.begin(), deck.end()).size(), medals == 1000 ? 3u : 8u);
            EXPECT_THAT(deck, Contains("AirSupport").Times(medals == 1000 ? 0 : 1));
        }
    }
}

/// A battle as matchmaking starts it when it has found nobody.
struct FakeBattle {
    // The seed also picks the arena: 1 + seed % 4, so seed 1 plays in zone 2 and seed 4 in zone 1.
    // Unless isFirst is set, the guide is marked as done, because the battle would otherwise count
    // as the player's first.
    FakeBattle(int medals, bool isFirst, std::uint64_t seed = 1)
        : phone(test::GameContent(), {.seed = seed}),
          battle(phone, {.warZone = 1 + int(seed % 4), .prepare = [=] {
                             ApplicationModel::instance()->isFakeOpponent = true;
                             data::UserInfoData::medal() = medals;
                             if (!isFirst) data::GamePreferences::SetGuideState("FirstTimeBattle");
                         }}) {}

    /// Seconds from now until it plays a card.
    float TimeOfNextMove() {
        // Watches for a change in the order of the hand, as a played card moves to its end. The
        // time counts from this call, so two calls in a row give the first wait and then the
        // interval between moves. It does not work on an emptied hand.
        const Micros start = Time::Now();
        const Names deck = NamesOf(Companion<FakeCardManager>().cards);
        EXPECT_TRUE(
            phone.RunUntil([&] { return NamesOf(Companion<FakeCardManager>().cards) != deck; }));
        return ToSeconds(Time::Now() - start);
    }
    void RunUntilStart() {
        // The opponent has begun once its cards are there. Before that, companions have nothing to
        // read or change.
        ASSERT_TRUE(phone.RunUntil([] { return !Companion<FakeCardManager>().cards.empty(); }));
    }
    static bool IsOver() { return GameOverManager::instance()->IsGameOver(); }

    TestApp phone;
    Battle battle;
};

TEST(FakeOpponent, TheTrainerGivesABeginnerTime) {
    FakeBattle first(1000, true);
    first.RunUntilStart();

    // The first move comes at 22 seconds, give or take one by chance, and the next 15 seconds
    // after it. The small remainder in each tolerance allows for the length of a frame.
    EXPECT_NEAR(first.TimeOfNextMove(), 22, 1.05);
    EXPECT_NEAR(first.TimeOfNextMove(), 15, 0.05);
    EXPECT_THAT(Companion<FakeCardManager>().cards, Each(testing::Field(&data::Card::level, 1)));
    // The battle itself has marked the guide as done, since the test left it open.
    EXPECT_TRUE(data::GamePreferences::GetGuideState("FirstTimeBattle"));
}

TEST(FakeOpponent, ItMovesSoonerTheMoreMedalsThePlayerHas) {
    for (const auto& [medals, interval] :
         {std::pair{999, 6}, {1499, 5}, {1700, 4}, {1999, 2}, {2000, 1}}) {
        FakeBattle match(medals, false);
        match.RunUntilStart();
        // Free cards take energy out of the measurement, so only the opponent's own pace is left.
        for (data::Card& card : Companion<FakeCardManager>().cards) card.energyCosts = 0;

        // The first move falls between 2 and 6 seconds in each of these bands; medals shorten only
        // the interval after it.
        EXPECT_NEAR(match.TimeOfNextMove(), 4, 2.05) << medals;
        EXPECT_NEAR(match.TimeOfNextMove(), interval, 0.05) << medals;
    }
}

TEST(FakeOpponent, ItsEnergyFillsEveryThreeSecondsAndTwiceAsFastInTheLastTwoMinutes) {
    FakeBattle match(1100, false);
    match.RunUntilStart();
    // Without cards it cannot spend anything, so energy changes only by filling up, or by what the
    // test subtracts.
    Companion<FakeCardManager>().cards.clear();
    FakeEnergyManager& energy = Companion<FakeEnergyManager>();
    const auto secondsUntil = [&](int points) {
        const Micros start = Time::Now();
        EXPECT_TRUE(
            match.phone.RunUntil([&] { return energy.GetCurrentEnergyPoint() == points; }, 20));
        return ToSeconds(Time::Now() - start);
    };

    EXPECT_EQ(energy.GetCurrentEnergyPoint(), 5);
    // Five points at three seconds each.
    EXPECT_NEAR(secondsUntil(10), 15, 0.05);
    match.phone.RunFor(4);
    // Four more seconds would bring another point, but ten is the most it holds.
    EXPECT_EQ(energy.GetCurrentEnergyPoint(), 10);

    // Two minutes are left at 60 seconds of a three-minute match.
    match.battle.RunUntilClock(61);
    energy.SubtractEnergyPoint(10);
    // The subtraction may fall anywhere within a filling interval. Waiting for the first point
    // puts the start of the measurement on the instant of a fill, and two more points at 1.5
    // seconds each then make 3.
    secondsUntil(1);
    EXPECT_NEAR(secondsUntil(3), 3, 0.05);
}

/// What the opponent says while the player sends one emoji over and over.
std::set<std::string> RepliesTo(const std::string& emojiCode, Battle& battle) {
    std::set<std::string> replies;
    // Whether it answers is up to chance, so the emoji is sent 200 times over 20 seconds and the
    // different replies are gathered in a set.
    for (int i = 0; i < 200; ++i) {
        FakeOpponent::instance()->ReceiveOpponentEmoji(emojiCode);
        battle.phone.RunFor(0.1f);
        if (battle.player.Sees("OpponentBubble/Phrase")) {
            replies.insert(battle.player.TextOf("OpponentBubble/Phrase"));
        }
        if (battle.player.Sees("OpponentBubble/Face")) replies.insert("a picture");
    }
    return replies;
}

TEST(FakeOpponent, ItAnswersEmojiInKindButTheTrainerKeepsQuiet) {
    struct Case {
        int medals;
        const char* sent;
        std::set<std::string> replies;
    };
    // A greeting is answered with one of two phrases and "wow" with a picture, while "salute" gets
    // no answer at all. The trainer does not react even to "wow".
    for (const auto& [medals, sent, replies] : {Case{1100, "good_lock", {"Thanks!", "Good luck!"}},
                                                {1100, "wow", {"a picture"}},
                                                {1100, "salute", {}},
                                                {1000, "wow", {}}}) {
        FakeBattle match(medals, true);
        match.RunUntilStart();
        EXPECT_EQ(RepliesTo(sent, match.battle), replies) << sent << " at " << medals;
    }
}

/// One emoji of the opponent's, in engine seconds after the moment that the test counts from.
struct Said {
    float second;
    std::string code;
};

/// Plays on for `seconds` and notes every emoji that the opponent's bubble shows. It clears the
/// bubble after each, so that the next one is seen even where the bubble would still show it.
std::vector<Said> Listen(Battle& battle, Micros from, float seconds) {
    static const std::set<std::string> kPhrases = {"good_lock", "well_played", "good_game",
                                                   "thanks",    "wow",         "ops"};
    SceneObject& bubble = *battle.player.FindAll("OpponentBubble").at(0);
    SceneObject& picture = *bubble.FindChild("PictureBubble");
    SceneObject& phrase = *bubble.FindChild("PhraseBubble");
    const ui::Image& face = *picture.FindDescendant("Face")->GetComponent<ui::Image>();

    std::vector<Said> said;
    // Runs for the given time from now, while the noted seconds count from `from`, which may lie
    // earlier.
    for (const Micros end = Time::Now() + ToMicros(seconds); Time::Now() < end;) {
        battle.phone.RunFrame();
        const float second = ToSeconds(Time::Now() - from);
        if (picture.ActiveSelf()) {
            // The pictures are emojiLaugh, emojiCry and so on.
            std::string code = face.GetSprite()->name.substr(5);
            code[0] = char(std::tolower(code[0]));
            said.push_back({second, code});
        }
        if (phrase.ActiveSelf()) {
            const std::string text = battle.player.TextOf("OpponentBubble/Phrase");
            for (const std::string& code : kPhrases) {
                // The bubble shows translated text, so the code is found by translating each known
                // phrase and comparing.
                if (framework::LocalizationManager::GetLocalizedValue(code) == text) {
                    said.push_back({second, code});
                }
            }
        }
        picture.SetActive(false);
        phrase.SetActive(false);
    }
    return said;
}

// A chance shows only over many battles: this plays the first minute of some fourteen hundred.
TEST(LongFakeOpponent, NowAndThenItSpeaksAtTheStartAtAFallenTowerAndAtTheEnd) {
    using Codes = std::set<std::string>;
    const Codes kGreetings = {"good_lock", "laugh", "cry", "angry"};
    const Codes kLosses = {"angry", "cry"};
    const Codes kVictories = {"good_game", "well_played", "wow", "cry", "angry"};
    const Codes kDefeats = {"good_game", "good_lock", "laugh"};

    /// Brings the occasion about, and gives the instant that its wait counts from. The start's
    /// greeting waits five seconds at least, so a tower that falls at once is heard alone; the end
    /// comes after the time in which it may greet.
    using Occasion = std::function<Micros(FakeBattle&)>;
    const Micros kGreetingWait = ToMicros(5);
    const Occasion start = [](FakeBattle&) { return Time::Now(); };
    // Only indices 0 and 2 make sense here, as any index but 0 listens for the fall of the third
    // tower.
    const auto towerFalls = [=](int index) -> Occasion {
        return [=](FakeBattle& match) {
            const Micros started = Time::Now();
            Micros fallen = 0;
            GameOverManager& ending = *GameOverManager::instance();
            Event<>& event = index == 0 ? ending.OnPlayer2MainTower1Destroyed
                                        : ending.OnPlayer2MainTower3Destroyed;
            // Takes the engine time at the event itself, which is more exact than the end of the
            // frame in which RunUntil() notices it.
            event.Subscribe(*FakeOpponent::instance(), [&] { fallen = Time::Now(); });
            match.battle.Fell(player2, index);
            EXPECT_TRUE(match.phone.RunUntil([&] { return fallen != 0; }, 3));
            // The reaction comes 1.5 seconds after the fall, so two seconds after it must still
            // lie before the earliest greeting, or the two could be mixed up.
            EXPECT_LT(fallen + ToMicros(2) - started, kGreetingWait);
            return fallen;
        };
    };
    const auto ends = [](std::function<void(Battle&)> blow) -> Occasion {
        return [=](FakeBattle& match) {
            // Plays past 56 seconds, the end of the time for greetings, and drops what is heard
            // until then. The 0 does not matter, because the times are not looked at.
            Listen(match.battle, 0, 57);
            blow(match.battle);
            EXPECT_TRUE(match.phone.RunUntil(FakeBattle::IsOver, 2));
            return Time::Now();
        };
    };
    const Occasion fakeWins = ends([](Battle& battle) { battle.Fell(player1, 1); });
    // Ends the match with the towers even, and the opponent then speaks as it does after a
    // victory.
    const Occasion draw = ends([](Battle&) { GameOverManager::instance()->GameOver(false); });
    // Not by its centre tower, whose fall takes its side towers along, and each may be mourned.
    const Occasion playerWins = ends([](Battle& battle) {
        battle.Fell(player2, 0);
        // Lets the reaction to the fallen tower pass, which is due after 1.5 seconds, so that only
        // words about the end are counted later.
        Listen(battle, 0, 2.5f);
        GameOverManager::instance()->GameOver(false);
    });

    struct Case {
        const char* occasion;
        int medals;
        Occasion bring;
        /// When an emoji may come, in seconds after the occasion.
        float from, to;
        Codes codes;
        /// One battle in so many speaks.
        int oneIn, battles;
    };
    const Case cases[] = {
        {"the start", 1100, start, 5, 56, kGreetings, 10, 300},
        {"the start with 1000 medals", 1000, start, 5, 56, {}, 10, 60},
        {"its tower 0 falls", 1300, towerFalls(0), 1.5f, 1.5f, kLosses, 10, 200},
        {"its tower 2 falls", 2100, towerFalls(2), 1.5f, 1.5f, kLosses, 10, 200},
        {"a tower falls with 1000 medals", 1000, towerFalls(0), 1.5f, 1.5f, {}, 10, 60},
        {"it wins", 1500, fakeWins, 1, 7, kVictories, 5, 200},
        {"a draw", 1500, draw, 1, 7, kVictories, 5, 150},
        {"it loses", 900, playerWins, 1, 7, kDefeats, 5, 150},
        {"it loses with 1000 medals", 1000, playerWins, 1, 7, {}, 5, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.occasion);
        Codes heard;
        int speaking = 0;
        for (int battle = 0; battle < c.battles; ++battle) {
            // Gives each battle its own seed, as no case has 1000 battles: battle 17 of the sixth
            // case gets 5017. The seed in the failure message is enough to run that battle again.
            const auto seed = std::uint64_t(1000 * (&c - cases) + battle);
            FakeBattle match(c.medals, false, seed);
            match.RunUntilStart();
            // It plays no card, so that no tower falls but the test's.
            Companion<FakeCardManager>().cards.clear();
            const Micros occasion = c.bring(match);
            // Listens half a second longer than an emoji may take, so one that comes too late is
            // caught and not just missed.
            const std::vector<Said> said = Listen(match.battle, occasion, c.to + 0.5f);

            ASSERT_LE(said.size(), 1u) << "seed " << seed;
            for (const auto& [second, code] : said) {
                // To a frame: the test notes the occasion at the end of the frame that saw it.
                EXPECT_THAT(second, AllOf(Ge(c.from - 0.05f), Le(c.to + 0.05f))) << code;
                heard.insert(code);
                ++speaking;
            }
        }
        // The sets must be equal: no other code may come, and each allowed one must turn up at
        // least once, which takes this many battles.
        EXPECT_EQ(heard, c.codes);
        const int expected = c.codes.empty() ? 0 : c.battles / c.oneIn;
        // For 300 battles and one in ten, 30 are expected, and 15 to 48 pass. Where no emoji is
        // allowed both bounds are 0.
        EXPECT_THAT(speaking, AllOf(Ge(expected / 2), Le(expected * 8 / 5)));
    }
}

TEST(FakeOpponent, ItHearsWhatThePlayerPicksInTheChat) {
    FakeBattle match(1100, true);
    match.battle.RunUntilPlay();

    bool hasAnswered = false;
    // An answer is up to chance, so the player says it up to 40 times and stops at the first
    // reply.
    for (int tries = 0; tries < 40 && !hasAnswered; ++tries) {
        match.battle.player.Tap("ChatButton");
        match.battle.player.Tap("Phrases/GoodGame");
        hasAnswered = match.battle.player.Sees("OpponentBubble/Phrase");
    }
    EXPECT_TRUE(hasAnswered);
}

TEST(FakeOpponent, ItTakesOverInSilenceFromAHumanWhoLeavesEarly) {
    struct Case {
        int second;
        bool masterLeaves, takesOver;
    };
    // Whoever leaves, the opponent steps in after 0 or 5 seconds, but no longer after 11.
    for (const auto [second, masterLeaves, takesOver] :
         {Case{0, true, true}, {5, false, true}, {11, true, false}}) {
        SCOPED_TRACE(second);
        duel::PhonePair phones(test::GameContent(), 1);
        duel::Phone& stayer = masterLeaves ? phones.Guest() : phones.Master();
        duel::Phone& leaver = masterLeaves ? phones.Master() : phones.Guest();
        phones.EnterBattle();
        // Marks the stayer's guide as done, so that this does not pass for a first battle.
        stayer.app.Run([] { data::GamePreferences::SetGuideState("FirstTimeBattle"); });
        phones.RunUntil("the leave", [&, second = second] {
            return stayer.Ask([] { return GameManager::instance()->TimeAfterStart(); }) >= second;
        });

        leaver.app.Run([] { net::PhotonManager::instance()->LeaveRoom(); });
        // Makes the stayer's app the current one, so the instances read from here on are those of
        // that phone.
        const App::Scope scope(stayer.app);
        const GameOverManager& ending = *GameOverManager::instance();
        std::size_t mostArmies = 0;
        // At most 1500 frames of 0.04 seconds, a minute in all, or less if the match ends before.
        for (int frame = 0; frame < 60 * 25 && !ending.IsGameOver(); ++frame) {
            // Sent in every frame, since a human's replacement must not give itself away by a
            // reply even once.
            stayer.app.Run([] { FakeOpponent::instance()->ReceiveOpponentEmoji("wow"); });
            phones.RunFor(0.04f);
            mostArmies = std::max(mostArmies, units::ArmyContainer::Of(player2).Armies().size());
            ASSERT_TRUE(headless::Finger(stayer.app).FindAll("OpponentBubble/Face").empty());
        }

        // Cards are dealt only to an opponent that has taken over, so an empty hand shows that it
        // stayed out.
        EXPECT_EQ(!Companion<FakeCardManager>().cards.empty(), takesOver);
        if (takesOver) {
            EXPECT_GT(mostArmies, 5u);
        }
        EXPECT_THAT(stayer.Log().errors, testing::IsEmpty());
        EXPECT_FALSE(stayer.Log().Contains("Dropped"));
    }
}

TEST(FakeOpponent, ItPlaysAlsoWhenTheBackEndDoesNotAnswerTheStake) {
    FakeBattle match(1400, false);
    // Has to happen before the battle gets to its start, where the stake is asked for. The battle
    // then has no id, and the opponent must play all the same.
    headless::SimulatedServer::Of(match.phone.app.GetPlatform())
        .SetHealth(headless::SimulatedServer::Health::Failing);
    match.RunUntilStart();
    EXPECT_TRUE(ApplicationModel::instance()->battleId.empty());
    EXPECT_GT(match.TimeOfNextMove(), 0);
}

TEST(FakeOpponent, ItsDebugSceneIsNoBeginnersBattle) {
    TestApp phone;
    phone.LoadScene("FakeBattle");

    EXPECT_TRUE(phone.RunUntil([] { return !GameManager::instance()->DeployInfos().empty(); }, 15));
    // The guide is still open after the opponent has moved, whereas a real first battle marks it
    // as done. The debug scene thus does not use up the player's first battle.
    EXPECT_FALSE(data::GamePreferences::GetGuideState("FirstTimeBattle"));
}

TEST(FakeOpponent, ItFinishesMatchesInEveryBandAndBeatsAPlayerWhoDoesNothing) {
    for (const int medals : {900, 1000, 1060, 1110, 1160, 1210, 1260, 1400, 1500, 1700, 1800, 1900,
                             2300, 3000, 4000}) {
        // The seed changes with the medals, which also spreads the battles over the arenas: 900
        // gives seed 90 and zone 3.
        FakeBattle match(medals, false, std::uint64_t(medals / 10));

        ASSERT_TRUE(match.phone.RunUntil(FakeBattle::IsOver, 300)) << medals;
        EXPECT_FALSE(match.phone.Log().Contains("Dropped")) << medals;
        // Below 1500 medals it is enough that the match ends. From there on the opponent must have
        // more towers left than a player who never plays a card.
        if (medals >= 1500) {
            EXPECT_LT(GameOverManager::instance()->GetPlayer1TowersNum(),
                      GameOverManager::instance()->GetPlayer2TowersNum())
                << medals;
        }
    }
}

TEST(FakeOpponent, APlayerWhoJustPlaysCardsBeatsTheTrainer) {
    // Multiples of four, so each battle is fought in zone 1.
    for (const std::uint64_t seed : {4, 8, 12}) {
        FakeBattle match(1000, true, seed);
        match.battle.RunUntilPlay();

        // One card every four seconds from a slot picked by chance, dropped just before the middle
        // line. Whether it can be paid for is not looked at.
        for (Random whim(seed); !FakeBattle::IsOver(); match.phone.RunFor(4)) {
            match.battle.DragCard(whim.Range(0, 4), {-2, 0, whim.Range(-4.0f, 4.0f)});
        }

        EXPECT_EQ(GameOverManager::instance()->GetGameWinner(), player1) << seed;
    }
}

/// A player who drops a card of the hand now and then, anywhere on the own half, until the end.
void PlayByWhim(FakeBattle& match, std::uint64_t seed) {
    match.battle.RunUntilPlay();
    // Has a Random of its own, so choosing the player's moves does not use up draws of the
    // battle's chance. The pause between cards is 0.5 to 6 seconds.
    for (Random whim(seed); !FakeBattle::IsOver(); match.phone.RunFor(whim.Range(0.5f, 6.0f))) {
        match.battle.DragCard(whim.Range(0, 4),
                              {whim.Range(-9.0f, -1.0f), 0, whim.Range(-5.0f, 5.0f)});
    }
}

// Plays a logged battle again and gives its outcome, or nothing if the log describes no battle
// that can be played. Even then no errors may be reported.
std::optional<net::ReplayOutcome> Replayed(const data::FakeBattleLog& log) {
    net::BattleReplay replay(log);
    const duel::Judgement judgement = duel::Replay(test::GameContent(), replay);
    EXPECT_THAT(judgement.errors, testing::IsEmpty());
    return judgement.outcome;
}

TEST(LongFakeOpponent, ItsBattleReplaysFromTheSeedAndThePlayersCardsAtEveryBandAndFrameRate) {
    const struct {
        int medals;
        int fps;
        bool isFirst = false;
    } cases[] = {{1000, 30, true}, {900, 60},   {1060, 144}, {1110, 30},  {1160, 60},
                 {1210, 144},      {1260, 30},  {1400, 60},  {1500, 144}, {1700, 30},
                 {1800, 60},       {1900, 144}, {2300, 30},  {3000, 60},  {4000, 144}};
    for (const auto& [medals, fps, isFirst] : cases) {
        // Differs from case to case and can be worked out again from the two numbers: 1000 medals
        // at 30 frames a second give 1030.
        const auto seed = std::uint64_t(medals + fps);
        FakeBattle match(medals, isFirst, seed);
        match.phone.framePeriod = 1'000'000 / fps;
        PlayByWhim(match, seed);
        // The log is complete only after the match has ended, which PlayByWhim() waits for.
        const data::FakeBattleLog log = match::GameResultManager::EndedFakeBattleLog();
        ASSERT_FALSE(log.cards.empty()) << medals;
        EXPECT_EQ(log.isFirstBattle, isFirst) << medals;

        const std::optional<net::ReplayOutcome> replayed = Replayed(log);
        ASSERT_TRUE(replayed) << medals;
        EXPECT_TRUE(net::BattleReplay::EndsAsLogged(*replayed, log)) << medals;
        // The replay must take exactly as many steps as the battle did, whatever frame rate it was
        // played at.
        EXPECT_EQ(replayed->steps, match::ArmyTimeManager::instance()->StepCount()) << medals;
        // The game counts the towers that stand and the replay those that are lost; each side has
        // three. Index 0 is player1.
        EXPECT_EQ(replayed->towersLost[0], 3 - GameOverManager::instance()->GetPlayer1TowersNum())
            << medals;
        EXPECT_EQ(replayed->towersLost[1], 3 - GameOverManager::instance()->GetPlayer2TowersNum())
            << medals;
    }
}

TEST(FakeOpponent, AReplayOfItsBattleRefutesALogWithOneCardChangedOrOfAnotherSeed) {
    FakeBattle match(1400, false, 5);
    PlayByWhim(match, 5);
    const data::FakeBattleLog honest = match::GameResultManager::EndedFakeBattleLog();
    // The changes below reach into the first two cards.
    ASSERT_GE(honest.cards.size(), 2u);
    const std::optional<net::ReplayOutcome> replayed = Replayed(honest);
    ASSERT_TRUE(replayed);
    // The untouched log has to pass first. Otherwise the refusals below would say nothing about
    // the changes.
    ASSERT_TRUE(net::BattleReplay::EndsAsLogged(*replayed, honest));

    // Works on a copy, so each case differs from the honest log in just one thing.
    const auto changed = [&](auto change) {
        data::FakeBattleLog log = honest;
        change(log);
        return log;
    };
    const struct {
        const char* what;
        data::FakeBattleLog log;
    } cases[] = {
        {"another card", changed([](auto& log) {
             // Picks a name that surely differs from the logged one.
             log.cards[1].name = log.cards[1].name == "Tank" ? "Soldiers" : "Tank";
         })},
        {"a card five levels higher", changed([](auto& log) { log.cards[0].level += 5; })},
        {"a card moved", changed([](auto& log) { log.cards[0].z += 2; })},
        {"another seed", changed([](auto& log) { ++log.seed; })},
        {"a stronger player", changed([](auto& log) { log.player.level += 3; })},
    };
    for (const auto& [what, log] : cases) {
        const std::optional<net::ReplayOutcome> outcome = Replayed(log);
        // A changed log is refuted in either of two ways: it cannot be played at all, or it ends
        // otherwise than it claims. It is compared with its own claims, not with those of the
        // honest log.
        EXPECT_FALSE(outcome && net::BattleReplay::EndsAsLogged(*outcome, log)) << what;
    }
    // What no battle can follow from tells nothing.
    for (const auto& broken : {changed([](auto& log) { log.opponentBegan = -1; }),
                               changed([](auto& log) { log.player.generalName = "Nobody"; }),
                               changed([](auto& log) { log.warZone = 9; })}) {
        // Here there must be no outcome at all, instead of one that merely does not match.
        EXPECT_FALSE(Replayed(broken));
    }
}

}  // namespace
}  // namespace zq::ai
