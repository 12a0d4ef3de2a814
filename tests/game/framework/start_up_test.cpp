/*
 * Launches the game against a simulated server and follows it to the menu, or to the page on which
 * it has to stop. The server's health, delay and answers are set by the tests to play a new
 * account, a refused name, an outdated client and an outage. What the phone shows is then compared
 * with what the server has stored.
 */
#include <gmock/gmock.h>

#include "engine/online/room_service.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "tests/support/menu_app.h"

namespace zq::framework {
namespace {

using data::GamePreferences;
using data::UserInfoData;
using headless::SimulatedServer;
using Health = SimulatedServer::Health;
using testing::MatchesRegex;

TEST(StartUp, ANewPlayerGetsANameADeckAndARoomConnection) {
    // Simplified Chinese has a word of its own, while plain Chinese ends up with the English one.
    const std::pair<SystemLanguage, std::string> words[] = {
        {SystemLanguage::German, "Spieler"},
        {SystemLanguage::ChineseSimplified, "玩家"},
        {SystemLanguage::Chinese, "Player"}};
    for (const auto& [language, word] : words) {
        // A new server for each language makes the phone's player a new one, always number 1.
        const auto server = SimulatedServer::Make();
        headless::HeadlessOptions options = server->Phone();
        options.language = language;
        test::TestApp phone(test::GameContent(), options);
        test::StartGame(phone);
        phone.RunFor(0.5f);

        const server::Player stored = server->PlayerOf(1);
        // The pattern has to match the whole name: the word, a space and four digits, none of them
        // a zero.
        EXPECT_THAT(stored.name, MatchesRegex(word + " [1-9]{4}"));
        EXPECT_EQ(test::Driver(phone).TextOf("PlayerName"), stored.name);
        EXPECT_THAT(stored.accountName, MatchesRegex("Kelvara[A-Za-z0-9]{10}"));
        EXPECT_EQ(GamePreferences::GetUserId(), stored.userId);
        EXPECT_EQ(GamePreferences::GetDeckCard(3, data::Card::Type::Army, 7), "Bomber");
        EXPECT_EQ(server->CountOf("SetChooseCard"), 1);
        EXPECT_TRUE(GetDevice<online::RoomService>().IsConnectedAndReady());
        EXPECT_FALSE(data::ApplicationModel::Instance()->isDebug);
    }
}

// The back-end takes its time over the name, and the player bar does not wait for it.
TEST(StartUp, ANewPlayersNameShowsAtOnceAndGoesOnlyIfTheBackEndRefusesIt) {
    for (const bool isRefused : {false, true}) {
        SCOPED_TRACE(isRefused ? "refused" : "taken");
        test::MenuApp game;
        game.server->delay = 1'300'000;
        if (isRefused) {
            game.server->intercept = [](const server::Request& request) {
                // An empty optional leaves the other requests to the server's normal handling. The
                // refusal arrives with status 200, so the client can only notice it in the body.
                std::optional<server::Response> answer;
                if (request.path.ends_with("/ChangeUserName"))
                    answer = {200, R"({"errors": {"userName": "taken"}})"};
                return answer;
            };
        }
        game.Start();
        EXPECT_THAT(game.player.TextOf("PlayerName"), MatchesRegex("Player [1-9]{4}"));

        // Three seconds are well past the delay, so the answer has arrived: a refused name is
        // cleared and reported once, an accepted one is the name that the server has stored.
        game.phone.RunFor(3);
        EXPECT_EQ(game.player.TextOf("PlayerName"), isRefused ? "" : game.server->PlayerOf(1).name);
        EXPECT_EQ(game.phone.TakeErrors().size(), isRefused ? 1u : 0u);
    }
}

TEST(StartUp, KeepsADeckThatHasAGeneralAndItsFirstTwoCards) {
    test::MenuApp game;
    // The deck is stored before the start. A general and two armies are enough for it to be kept,
    // and the third army slot stays empty instead of being filled by a default.
    GamePreferences::SetDeckCard(1, data::Card::Type::General, 0, "Nelson");
    GamePreferences::SetDeckCard(1, data::Card::Type::Army, 0, "Sniper");
    GamePreferences::SetDeckCard(1, data::Card::Type::Army, 1, "Bomber");
    game.Start();
    EXPECT_EQ(GamePreferences::GetDeckArmy(0), "Sniper");
    EXPECT_EQ(GamePreferences::GetDeckArmy(2), "");
}

TEST(StartUp, AClientThatIsTooOldStopsOnTheUpdatePage) {
    test::MenuApp game;
    // One above the client's own version code is the smallest minimum that shuts it out.
    game.server->Backend().settings.minVersionCode = GamePreferences::VERSION_CODE + 1;
    game.phone.LoadScene("AppLoading");
    game.player.Tap("UpdatePage/Update");
    // Escape must not close the page or let the start go on behind it; the log and the request
    // count below confirm that.
    game.player.PressKey(ui::Key::Escape);
    game.phone.RunFor(2);

    EXPECT_THAT(GetDevice<headless::SimulatedAppPlatform>().openedUrls,
                testing::ElementsAre("market://details?id=org.example.zentorquell"));
    EXPECT_TRUE(game.player.Sees("UpdatePage"));
    EXPECT_FALSE(game.phone.Log().Contains("Main menu ready"));
    EXPECT_EQ(game.server->CountOf("SetChooseCard"), 0);
}

TEST(StartUp, WaitsForAServerThatIsDownAndStartsOverWhenItFails) {
    const auto server = SimulatedServer::Make();
    server->SetHealth(Health::Down);
    test::MenuApp<> game{server};
    game.phone.LoadScene("AppLoading");
    game.phone.RunFor(1);
    // The bar goes on creeping while there is no answer, but after half a minute it stands at 95%,
    // short of full.
    EXPECT_THAT(game.player.TextOf("LoadingPage/Progress"), MatchesRegex("8[6-8]%"));
    game.phone.RunFor(30);
    EXPECT_EQ(game.player.TextOf("LoadingPage/Progress"), "95%");

    // A server that fails is treated differently from one that is down: the app reports the failed
    // request once and returns to the first scene.
    server->SetHealth(Health::Failing);
    ASSERT_TRUE(
        game.phone.RunUntil([&] { return game.phone.app.Scenes().ActiveBuildIndex() == 0; }));
    EXPECT_THAT(game.phone.TakeErrors(), testing::ElementsAre(testing::StartsWith("GetUserData")));
    server->SetHealth(Health::Up);
    test::WaitForMenu(game.phone);
}

TEST(Pause, ALostConnectionRestartsTheAppWithoutCreditingRewardsTwice) {
    test::MenuApp game;
    game.Start();
    // With the connection intact, leaving and returning must not bring up the error page.
    game.phone.Minimise();
    game.phone.Restore();
    EXPECT_FALSE(game.player.Sees("ConnectionErrorPage"));

    const std::size_t cards = data::ApplicationModel::Instance()->GetArmyCards().size();
    // A reward still waiting to be credited. If it outlived the restart, the coins would end at
    // 777 + 50 = 827.
    data::ApplicationModel::Instance()->rewardCoin = 50;
    game.server->EditPlayer(1, [](server::Player& player) { player.coins = 777; });
    // The server must be down before the app comes back, since the lost connection is noticed on
    // return.
    game.server->SetHealth(Health::Down);
    game.phone.Minimise();
    game.phone.Restore();
    game.player.WaitFor("ConnectionErrorPage");
    game.server->SetHealth(Health::Up);
    game.player.WaitUntilGone("ConnectionErrorPage");
    test::WaitForMenu(game.phone);
    // Entering the menu a second time gives a leftover reward or a doubled card list another
    // chance to show.
    game.phone.LoadScene("Main");
    test::WaitForMenu(game.phone);

    EXPECT_EQ(UserInfoData::coin(), 777);
    EXPECT_EQ(data::ApplicationModel::Instance()->GetArmyCards().size(), cards);
}

}  // namespace
}  // namespace zq::framework
