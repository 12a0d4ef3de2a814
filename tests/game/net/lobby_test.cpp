/*
 * Drives the main menu of simulated phones and checks whom a press of the battle button leads to:
 * the trainer, another player, the computer or nobody. Tests with a `Player` put it on the
 * fixture's server, bend the network or the settings, let simulated time pass, and then look at
 * the page, the opponent and the room count. The durations matter: changing one can move a check
 * to the other side of a deadline.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/opponent_data_manager.h"
#include "game/net/lobby_manager.h"
#include "tests/game/net/player.h"
#include "tests/support/screen_app.h"

namespace zq::net {
namespace {

using data::ApplicationModel;
using data::GamePreferences;
using headless::SimulatedServer;
using test::Player;

class Lobby : public testing::Test {
protected:
    Lobby() { server->SetRoundTrip(120); }

    // googletest builds a new fixture for each test, so rooms, cuts, intercepts and dropped calls
    // end with the test that made them.
    std::shared_ptr<SimulatedServer> server = SimulatedServer::Make();
};

TEST_F(Lobby, TheFirstBattleIsAgainstTheTrainer) {
    test::MenuApp game;
    game.Start();
    data::UserInfoData::isTester() = true;
    game.player.Tap("BattleButton");
    game.phone.RunFor(0.2f);
    EXPECT_EQ(game.phone.app.Scenes().ActiveName(), "PlayGame1");
    EXPECT_EQ(data::OpponentDataManager::instance()->GetOpponentData().name, "Trainer");
    EXPECT_TRUE(ApplicationModel::Instance()->isFakeOpponent);
    EXPECT_TRUE(GamePreferences::GetGuideState("FirstTimeTraining"));
}

TEST_F(Lobby, TheFilterFollowsMedalsAndCountry) {
    Player me(*server, 1, 700);
    // The range reaches 5000 to either side but starts no lower than 900: 700 medals give 900 to
    // 5700, and 6000 give 1000 to 11000.
    EXPECT_EQ(LobbyManager::SearchFilter(), "C0 BETWEEN 900 AND 5700 OR C0 = 2001 OR C0 = 99999");
    data::UserInfoData::medal() = 6000;
    data::UserInfoData::countryCode() = "";
    EXPECT_EQ(LobbyManager::SearchFilter(), "C0 BETWEEN 1000 AND 11000 OR C0 = 2001");
}

TEST_F(Lobby, WhoeverFindsNobodyMeetsTheComputerAndABeginnerNeverLooks) {
    // The two sides of the limit: at 1200 no room is opened, at 1201 one is. The medals double as
    // the player number, so each round has a player of its own on the shared server.
    for (const int medals : {1200, 1201}) {
        Player me(*server, medals, medals);
        me.PressBattle();
        me.RunFor(1.5f);
        EXPECT_EQ(me.finger.TextOf("FindingPage/Status"), "Finding an opponent… 5");
        EXPECT_EQ(server->RoomCount(), medals > 1200 ? 1u : 0u);

        ASSERT_TRUE(me.RunUntil([&] { return me.finger.Sees("FindingPage/Encounter"); }, 2.6f));
        EXPECT_FALSE(me.finger.WaitFor("CancelSearch").GetComponent<ui::Button>()->interactable);
        me.RunFor(0.6f);
        EXPECT_EQ(me.Opponent(), "computer");
        EXPECT_EQ(server->RoomCount(), 0u);
    }
}

TEST_F(Lobby, TwoPlayersMeetEvenWhenTheyPressInTheSameMoment) {
    // With a head start of 0 both press at the same clock time, so neither can count on finding
    // the other's room already there.
    for (const float headStart : {1.0f, 0.0f}) {
        Player a(*server, 1, 1500), b(*server, 2, 3000);
        a.PressBattle();
        RunBoth(a, b, headStart);
        b.PressBattle();
        RunBoth(a, b, 5);
        EXPECT_EQ(a.Opponent(), "Player 2");
        EXPECT_EQ(b.Opponent(), "Player 1");
    }
}

TEST_F(Lobby, APhoneMeetsNobodyUntilItHasTheBalanceRows) {
    server->Backend().settings.envConfig.findOpponentMinTime = 60;
    server->Backend().settings.envConfig.findOpponentMaxTime = 60;
    Player a(*server, 1, 1500);
    // Set between the two constructors: the first phone has already started, while the second
    // starts with this request failing.
    server->intercept = [](const server::Request& request) -> std::optional<server::Response> {
        if (!request.path.ends_with("ArmyPrefabProperty")) return std::nullopt;
        return server::Response::Error(server::status::kFailed, "storage", "failed");
    };
    Player b(*server, 2, 1500);
    a.PressBattle();
    b.PressBattle();
    RunBoth(a, b, 6);
    EXPECT_EQ(b.Opponent(), "");

    // The second phone is not pressed again; the search that it already has must go on to find the
    // first one.
    server->intercept = nullptr;
    RunBoth(a, b, 6);
    EXPECT_EQ(b.Opponent(), "Player 1");
}

TEST_F(Lobby, AHandshakeThatNeverCompletesEndsWithTheComputerOrForATesterInTheMenu) {
    server->dropCall = [](auto, const online::RemoteCall&) { return true; };
    Player tester(*server, 1, 300), b(*server, 2, 1500);
    tester.BecomeTester();
    tester.PressBattle();
    RunBoth(tester, b, 20);
    // The filters above accept 2001 whatever the range, so the second player can find this room,
    // though the tester has only 300 medals.
    EXPECT_TRUE(tester.Log().Contains("CreateRoom medal:2001"));
    EXPECT_EQ(tester.Ask(GamePreferences::GetDeck), 2);

    b.PressBattle();
    RunBoth(tester, b, 2.9f);
    EXPECT_EQ(b.Opponent(), "");
    RunBoth(tester, b, 0.6f);
    EXPECT_EQ(b.Opponent(), "computer");
    EXPECT_EQ(tester.Opponent(), "");
    EXPECT_FALSE(tester.finger.Sees("FindingPage"));
    EXPECT_EQ(server->RoomCount(), 0u);
}

TEST_F(Lobby, CancellingEndsTheSearchAndItsWaitForAConnection) {
    Player me(*server, 1, 1500);
    for (const bool isConnected : {true, false}) {
        if (!isConnected) {
            server->Cut(1);
            me.RunFor(0.2f);
            // Makes the new connection slow enough that the cancel comes before it. The 15 s below
            // outlast the delay, so a search that resumed on connecting would show.
            server->extraDelay[1] = 3 * kMicrosPerSecond;
        }
        me.PressBattle();
        me.finger.Tap("CancelSearch");
        EXPECT_EQ(me.Rooms().IsConnectedAndReady(), isConnected);
        me.RunFor(15);
        EXPECT_FALSE(me.finger.Sees("FindingPage"));
        EXPECT_EQ(me.Opponent(), "");
        EXPECT_EQ(server->RoomCount(), 0u);
    }
    me.PressBattle();
    me.finger.Tap("FightComputer");
    me.RunFor(0.1f);
    EXPECT_EQ(me.Opponent(), "computer");
}

TEST_F(Lobby, ATesterWhoLosesTheRoomStopsWaiting) {
    Player me(*server, 1, 1500);
    me.BecomeTester();
    me.PressBattle();
    // Without a room-mate, an ordinary player above met the computer within about 4 s; a tester is
    // still searching after 10.
    me.RunFor(10);
    EXPECT_TRUE(me.finger.Sees("FindingPage"));
    server->Cut(1);
    me.RunFor(5.2f);
    EXPECT_FALSE(me.finger.Sees("FindingPage"));
}

TEST(ScreenLobby, FindingAndFound) {
    test::MenuApp<test::ScreenApp> game;
    // Has to come before the press, which would otherwise lead to the battle against the trainer.
    GamePreferences::SetGuideState("FirstTimeTraining");
    game.Start();
    game.player.Tap("BattleButton");
    game.phone.RunFor(1);
    game.phone.Screenshot("lobby-finding");
    game.player.WaitFor("FindingPage/Encounter");
    game.phone.RunFor(0.3f);
    game.phone.Screenshot("lobby-found");
}

}  // namespace
}  // namespace zq::net
