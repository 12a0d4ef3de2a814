/*
 * Drives the tester settings, a battle between a tester and an ordinary player, and the small
 * debug scenes by simulated taps, then checks texts, logs and positions. Where tester rights come
 * from the simulated server's settings, they are granted before the player's phone starts. With
 * two phones in one test, a plain instance() reaches the phone that ran last, while Ask reads from
 * the phone it is called on. The last group saves pictures of the same pages.
 */
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "game/debug/debug_info_manager.h"
#include "game/match/game_over_manager.h"
#include "game/units/army/army_container.h"
#include "tests/game/match/battle.h"
#include "tests/game/net/player.h"
#include "tests/support/page_shots.h"
#include "tools/duel/scripted_player.h"

namespace zq::debug {
namespace {

using data::UserInfoData;
using headless::SimulatedServer;
using test::Player;

// The edit changes no field. The testers set holds user ids, not player numbers, so the id is
// looked up through PlayerOf.
void MakeTester(SimulatedServer& server, int number) {
    server.EditPlayer(number, [](server::Player&) {});
    server.Backend().settings.testers.insert(server.PlayerOf(number).userId);
}

void SignIn(test::Driver& player) {
    player.Tap("GameServicesSignInSheet/Name");
    player.Type("Ada");
    player.Tap("Passphrase");
    player.Type("open sesame");
    player.Tap("Confirm");
}

TEST(TesterSettings, OpenForTestersOnlyAndSwitchWhatTheNextBattleDoes) {
    const auto server = SimulatedServer::Make();
    MakeTester(*server, 1);
    Player me(*server, 1, 1500);
    // Joins the texts in the order tester, priority, markers, so "On Off Off" means that only the
    // first switch is on.
    const auto switches = [&] {
        return fmt::format("{} {} {}", me.finger.TextOf("Tester/Switch"),
                           me.finger.TextOf("Priority/Switch"), me.finger.TextOf("Markers/Switch"));
    };
    const auto close = [&] {
        me.finger.Tap("TesterSettingPage/Close");
        me.finger.WaitUntilGone("TesterSettingPage");
    };
    me.finger.Tap("Header/Profile");
    EXPECT_EQ(switches(), "On Off Off");
    me.finger.Tap("Priority/Switch");
    close();
    // The search can be cancelled at once, since only the logged room request matters: the
    // priority switch makes it ask with 99999 medals instead of the player's own 1500.
    me.finger.Tap("BattleButton");
    me.finger.Tap("CancelSearch");
    EXPECT_TRUE(me.Log().Contains("CreateRoom medal:99999"));

    // Clears the flag directly, so that the battle further down is searched for without priority;
    // the second text then reads "Off".
    UserInfoData::isPriorityTester() = false;
    me.finger.Tap("Header/Profile");
    me.finger.Tap("Markers/Switch");
    // The tester switch goes last, because once it is off and the page is closed, the header no
    // longer opens the page.
    me.finger.Tap("Tester/Switch");
    EXPECT_EQ(switches(), "Off Off On");
    close();
    me.finger.Tap("Header/Profile");
    EXPECT_FALSE(me.finger.Sees("TesterSettingPage"));

    me.finger.Tap("BattleButton");
    me.finger.WaitForControl("Cards/Slot1", 20);
    EXPECT_EQ(me.Opponent(), "computer");
    EXPECT_FALSE(me.finger.Sees("TesterPanels/Timing"));
    // A marker is a top object with the name of its army.
    const auto& enemies = units::ArmyContainer::Of(units::PlayerSide::player2).Object();
    // The last child is looked up again on every poll, so the marker may belong to whichever army
    // is newest at that moment. Markers still show although the tester switch is off.
    EXPECT_TRUE(me.RunUntil(
        [&] { return SceneRoot().FindChild(enemies.Children().back()->Name()) != nullptr; }));
}

TEST(Tester, IsDisguisedToAnOrdinaryPlayerAndSeesBothPhonesEndAlike) {
    const auto server = SimulatedServer::Make();
    server->SetRoundTrip(120, 30);
    MakeTester(*server, 1);
    server->EditPlayer(2, [](server::Player& player) { player.level = 3; });
    // The medals lie far apart, 300 against 1501, so a value within 200 of 1501 cannot be the
    // tester's real one.
    Player tester(*server, 1, 300), ordinary(*server, 2, 1501);
    tester.PressBattle();
    RunBoth(tester, ordinary, 10);
    ordinary.PressBattle();
    RunBoth(tester, ordinary, 8);

    EXPECT_EQ(tester.Opponent(), "Player 2");
    // After RunBoth the second phone is the current one, so this is what the ordinary player was
    // told about the tester.
    const data::OpponentData& seen = data::OpponentDataManager::instance()->GetOpponentData();
    ASSERT_TRUE(seen.isTester);
    EXPECT_NE(seen.name, "Player 1");
    EXPECT_EQ(ordinary.finger.TextOf("Screen/Opponent/Name"), seen.name);
    EXPECT_NEAR(seen.medal, 1501, 200);
    // The level expected is one above the ordinary player's own: 3 + 1 = 4.
    EXPECT_EQ(seen.level, 4);
    EXPECT_FALSE(ordinary.finger.Sees("TesterPanels/Towers"));

    duel::ScriptedPlayer first(tester.app, 1), second(ordinary.app, 2);
    while (!match::GameOverManager::instance()->IsGameOver()) {
        // Both hands act once after the same fixed step, so neither gets more moves than the
        // other.
        RunBoth(tester, ordinary, Time::kFixedSeconds);
        first.Act();
        second.Act();
    }
    RunBoth(tester, ordinary, 8);
    const std::string lines = tester.Ask([&] { return tester.finger.TextOf("Towers/Healths"); });
    // The text has two lines, one for each phone's towers. The first must be "O:" and six numbers,
    // and the whole must equal that line twice, so a difference in a single tower fails. Without a
    // line break, substr would return the whole text and the last check would fail.
    const std::string theirs = lines.substr(0, lines.find('\n'));
    EXPECT_THAT(theirs, testing::MatchesRegex("O:([0-9.]+, ){5}[0-9.]+"));
    EXPECT_EQ(lines, theirs + "\n" + theirs);

    // The tester is wanted back in the lobby as soon as the other player has gone.
    ordinary.finger.Tap("ResultPage/Ok");
    RunBoth(tester, ordinary, 1);
    EXPECT_EQ(tester.app.Scenes().ActiveName(), "Main");
}

TEST(TestScenes, TheSmallToolsSwapTheModelAndLockTheField) {
    test::TestApp phone;
    test::Driver player(phone);
    phone.LoadScene("UtilityTest");
    const SceneObject& target = player.WaitFor("Target");
    const Vector3 start = target.Position();

    player.Tap("Tools/Swap");
    // The lock has to be on before the drag; the position is then compared exactly, without a
    // tolerance.
    player.Tap("Tools/Lock");
    player.Drag(test::Battle::OnScreen(start), test::Battle::OnScreen({-3, 0, 3}));

    EXPECT_TRUE(phone.Log().Contains("name:Tank"));
    EXPECT_EQ(target.Position(), start);
}

TEST(TestScenes, EachWorksAndLeadsToTheNextAndTheLastToABattle) {
    test::TestApp phone;
    test::Driver player(phone);
    // Gives the scene change a tenth of a second before it checks which scene is active.
    const auto goOnTo = [&](std::string_view scene) {
        player.Tap("Page/Next");
        phone.RunFor(0.1f);
        EXPECT_EQ(phone.app.Scenes().ActiveName(), scene);
    };
    phone.LoadScene("MainScene");

    for (const char* scene : {"StepDragTest", "TimedDragTest", "FrameDragTest"}) {
        SCOPED_TRACE(scene);
        goOnTo(scene);
        const Vector3 goal{3, 0, -2}, offTheField{0, 0, 6.6f};
        const SceneObject& target = player.WaitFor("Target");
        // The drag from off the field comes first, because the second one leaves the target at the
        // goal. The origin is only about 3.6 from the goal (the root of 9 + 4), so the check for
        // more than 5 also fails if the target merely lies at the origin.
        player.Drag(test::Battle::OnScreen(offTheField), test::Battle::OnScreen(goal));
        EXPECT_GT(Distance(target.Position(), goal), 5);
        player.Drag(test::Battle::OnScreen({}), test::Battle::OnScreen(goal));
        EXPECT_LT(Distance(target.Position(), goal), 0.1f);
    }
    EXPECT_TRUE(phone.Log().Contains("OnMouseDrag:4"));

    goOnTo("SignInTest");
    SignIn(player);
    phone.RunFor(0.5f);
    EXPECT_THAT(player.TextOf("Report"),
                testing::EndsWith("success:true\ndisplayName:Ada\nA server auth code has arrived"));

    goOnTo("SpawnerTest");
    player.WaitForControl("Cards/Slot1");
    const auto& enemies = units::ArmyContainer::Of(units::PlayerSide::player2).Object();
    // Counted only once a card can be played, so that what is already there is not taken for the
    // three that the tap adds.
    const int before = enemies.ChildCount();
    player.Tap("Page/Spawn");
    phone.RunFor(2.5f);
    EXPECT_EQ(enemies.ChildCount(), before + 3);

    goOnTo("LoadGameTest");
    // This scene needs no tap to go on: half a second later the battle scene must have replaced
    // it.
    phone.RunFor(0.5f);
    EXPECT_EQ(phone.app.Scenes().ActiveName(), "PlayGame1");
}

TEST(ScreenTester, Settings) {
    test::ForEachLanguageAndSize([](test::PageShots& game) {
        MakeTester(*game.server, 1);
        game.Start();
        game.player.Tap("Header/Profile");
        game.Save("tester-settings");
    });
}

TEST(ScreenTester, ResultPanel) {
    test::ForEachLanguageAndSize([](test::PageShots& game) {
        // The tester flag is set straight on the phone here, not through the server's list.
        test::Battle battle(game.phone, {.prepare = [] { UserInfoData::isTester() = true; }});
        battle.RunUntilPlay();
        battle.Fell(units::PlayerSide::player2, 1);
        game.player.WaitForControl("ResultPage/Ok", 15);
        // No second phone takes part, so the opponent's result is handed in directly, after the
        // result page is up.
        DebugInfoManager::instance()->ReceiveOpponentGameResult({0, 0, 0, 1320.5f, 4000, 2500});
        game.Save("tester-result", 2);
    });
}

// In the language with the longest texts.
TEST(ScreenTester, TestScenes) {
    test::PageShots game(SystemLanguage::French, "fr", {540, 960});
    const auto saveAndGoOn = [&](const std::string& name) {
        game.Save("test-" + name);
        game.player.Tap("Page/Next");
    };
    game.phone.LoadScene("MainScene");
    // The names must keep the order of the scenes, since a picture is taken before Next is tapped.
    // The fourth tap lands on the sign-in form, which is filled in before its own picture.
    for (const char* name : {"welcome", "step-drag", "timed-drag", "frame-drag"}) saveAndGoOn(name);
    SignIn(game.player);
    saveAndGoOn("sign-in");
    game.player.Tap("Page/Spawn");
    game.phone.RunFor(5);
    saveAndGoOn("spawner");
    game.Save("test-load", 0.3f);
}

}  // namespace
}  // namespace zq::debug
