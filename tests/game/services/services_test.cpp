/*
 * Runs the game on sandbox devices and a simulated server, and checks what reaches the outside
 * services: logged events, ads, reminders and account links. Tests drive the pages by control
 * path, let frames run so that requests and sheets can finish, then read the sandbox files, the
 * page texts or static player data such as UserInfoData::gem(). The link tests share one
 * SimulatedServer between numbered phones, so an account linked on one phone can be met again on
 * another. A distinctive gem count written with EditPlayer tells which account a phone ended up
 * with.
 */
#include <gmock/gmock.h>

#include "engine/outside/accounts.h"
#include "game/data/game_preferences.h"
#include "game/data/treasure_box_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/facebook_manager.h"
#include "game/services/notification_manager.h"
#include "platform/sandbox/kept_notifications.h"
#include "platform/sandbox/sandbox_accounts.h"
#include "tests/game/match/battle.h"
#include "tests/game/menu/backend_mirror.h"
#include "tests/support/menu_app.h"
#include "tests/support/page_shots.h"

namespace zq::test {
namespace {

using data::GamePreferences;
using data::UserInfoData;
using headless::SimulatedServer;
using services::AdManager;
using services::FacebookManager;
using testing::HasSubstr;

// The content is built on the first call and then shared. LinksPage carries the AccountLinks
// template alone, so link tests need not go through the settings page.
std::shared_ptr<const Content> ContentWithLinks() {
    static const auto content = GameContentWith(R"(
LinksPage:
  Canvas: {order: 5}
  children:
    Panel: {Rect: [900, 260], Image: lightPanel, children: {Links: {base: AccountLinks, Rect: {margin: 24}}}}
)");
    return content;
}

// Needs at least one event to have been written, because the result of Read is dereferenced. The
// device type is qualified with sandbox:: since this function has the same name.
std::string EventFile() { return *GetDevice<ProfileFiles>().Read(sandbox::EventFile::kFile); }

TEST(AppEvents, GoToBothServicesAndAFunnelStageIsSentOnce) {
    MenuApp game;
    game.Start();
    FacebookManager::LogUpgradeCardRarity({.level = 4, .rarity = data::Card::Rarity::Epic});
    // The same stage is reported twice on purpose: the server must count one RecordCompletStage
    // call, not two.
    services::RecordCompletStage::RecordAttackButtonClick();
    services::RecordCompletStage::RecordAttackButtonClick();
    game.phone.RunFor(0.2f);

    EXPECT_THAT(EventFile(), HasSubstr(R"("to":"social","name":"upgrade_card_epic_4"})"));
    EXPECT_THAT(EventFile(), HasSubstr(R"("to":"analytics","name":"upgrade_card_epic_4"})"));
    EXPECT_THAT(EventFile(), HasSubstr("first_time_login"));
    EXPECT_EQ(game.server->CountOf("RecordCompletStage"), 1);
}

TEST(AppEvents, AFullFileLosesItsOldestLinesWhole) {
    const TestApp phone;
    for (int zone = 0; zone < 3000; ++zone) FacebookManager::LogUserWarZone(zone);

    const std::string file = EventFile();
    EXPECT_LE(file.size(), sandbox::EventFile::kMostBytes);
    // Parsing the first remaining line proves that trimming removed whole lines; a cut in the
    // middle of a line would leave broken JSON here.
    EXPECT_TRUE(Json::Parse(file.substr(0, file.find('\n'))));
    // Numbers are written without leading zeros, so this text can match zone 0 alone and not zone
    // 10 or 2000.
    EXPECT_THAT(file, testing::Not(HasSubstr("warZone_0")));
    EXPECT_THAT(file, HasSubstr("warZone_2999"));
}

TEST(Interstitial, ShowsFromTheFourthBattleOnAndNeverToTesters) {
    MenuApp game;
    game.Start();
    // Plays one battle through to the menu and tells whether the ad sheet came up. A sheet that
    // shows is finished here, so the next call can start from the menu.
    const auto showsAfterBattle = [&](bool isTester) {
        Battle battle(game.phone, {.prepare = [&] { UserInfoData::isTester() = isTester; }});
        battle.RunUntilPlay();
        battle.Fell(units::PlayerSide::player2, 1);
        game.player.Tap("ResultPage/Ok", 15);
        WaitForMenu(game.phone);
        const bool shows = game.player.Sees("InterstitialAdSheet");
        if (shows) game.player.Tap("InterstitialAdSheet/Finish");
        game.phone.RunFor(0.2f);
        return shows;
    };

    // The battle count carries over within one game: battles 1 to 3 show no ad, 4 and 5 do. The
    // tester's battle comes sixth, when an ad would otherwise be due, so its absence is down to
    // the flag.
    for (int battle = 1; battle <= 5; ++battle) {
        EXPECT_EQ(showsAfterBattle(false), battle >= 4) << battle;
    }
    EXPECT_FALSE(showsAfterBattle(true));
    EXPECT_FALSE(AdManager::instance()->IsIntertitialAdShowed());
}

TEST(Notifications, OnlyAPlayerWithIdleBoxesIsRemindedAndAReturnClearsIt) {
    MenuApp game;
    game.Start();
    const auto& service = GetDevice<sandbox::KeptNotifications>();
    // Puts the app in the background with the given boxes, lets the time pass, and returns how
    // many reminders were showing. The count must be taken before focus is reported, because the
    // return clears both shown and scheduled reminders and sets the stored id to -1.
    const auto remindersAfter = [&](data::TreasureBoxSlots slots, int secondsAway) {
        data::TreasureBoxManager::instance()->SetTreasureBoxs(std::move(slots));
        GetDevice<AppPlatform>().ReportPause(true);
        game.phone.RunFrame();
        // One long frame covers the whole absence; its length is in microseconds.
        game.phone.RunFrame(secondsAway * kMicrosPerSecond);
        const std::size_t shown = service.Shown().size();
        GetDevice<AppPlatform>().ReportFocus(true);
        game.phone.RunFrame();
        EXPECT_TRUE(service.Shown().empty() && service.Scheduled().empty());
        EXPECT_EQ(GamePreferences::GetNotificationId("forgot_unlock_chest"), -1);
        return shown;
    };
    const data::TreasureBox locked{.name = "treasureBox1"};
    const data::TreasureBox unlocking{.name = "treasureBox2", .startUnlockTime = 1'900'000'000'000};

    // The delay is inclusive: 600 seconds away brings the reminder, 599 does not. A box that is
    // already unlocking suppresses it, and neither an empty slot nor a box without a name counts
    // as an idle box.
    EXPECT_EQ(remindersAfter({locked}, 600), 1u);
    EXPECT_EQ(remindersAfter({locked}, 599), 0u);
    EXPECT_EQ(remindersAfter({locked, unlocking}, 600), 0u);
    EXPECT_EQ(remindersAfter({std::nullopt, data::TreasureBox{}}, 600), 0u);
}

TEST(Notifications, AreKeptAcrossARestart) {
    // Both phones get the same StoredFiles, which is what carries the schedule over. The inner
    // scope ends the first phone before the second one starts.
    const headless::HeadlessOptions options{.files = std::make_shared<headless::StoredFiles>()};
    {
        const TestApp phone(GameContent(), options);
        services::NotificationManager::Schedule("free_box", "got_free_chest", 5);
        // The second call replaces the first, so nothing shows at 5 seconds and a single
        // notification shows at 10.
        services::NotificationManager::Schedule("free_box", "got_free_chest", 10);
    }
    TestApp phone(GameContent(), options);
    phone.Spawn("Globals");
    const auto& shown = GetDevice<sandbox::KeptNotifications>().Shown();
    phone.RunFor(9);
    EXPECT_TRUE(shown.empty());
    phone.RunFor(1);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Zentor Quell");
    EXPECT_EQ(shown[0].text, "A free chest has arrived!");
}

/// A started game that shows the two link buttons.
struct LinkingPhone {
    LinkingPhone(SimulatedServer& server, int number)
        : phone(ContentWithLinks(), server.Phone(number)) {
        StartGame(phone);
        phone.Spawn("LinksPage");
    }

    // Fills in the sign-in form and returns once the menu is there, whether or not the link
    // succeeded. The name is the same on every call, so the passphrase alone tells accounts apart.
    // LinksPage is spawned again if an account switch has removed it.
    void SignIn(const std::string& service, const std::string& passphrase) {
        if (!player.Sees("LinksPage")) phone.Spawn("LinksPage");
        player.Tap("LinksPage/" + service + "/Link");
        player.Tap("Body/Name");
        player.Type("Ada");
        player.Tap("Passphrase");
        player.Type(passphrase);
        EXPECT_THAT(player.TextOf("Passphrase/Typed"), testing::StartsWith("•••"));
        player.Tap("Body/Confirm");
        phone.RunFor(0.5f);
        WaitForMenu(phone);
    }

    // Must stay declared before player, whose initializer uses it.
    TestApp phone;
    Driver player{phone};
};

class AccountLinks : public testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(, AccountLinks, testing::Values("GameServices", "SocialNetwork"));

TEST_P(AccountLinks, AnAccountMovesToASecondProfileButNotByItsNameAlone) {
    const auto server = SimulatedServer::Make();
    server->EditPlayer(1, [](server::Player& stored) { stored.gems = 777; });
    {
        // The scope closes this phone before the next one starts, as the static player data
        // describes one running game.
        LinkingPhone first(*server, 1);
        const std::string caption = "LinksPage/" + GetParam() + "/Caption";
        const std::string unlinked = first.player.TextOf(caption);
        first.SignIn(GetParam(), "correct horse");
        EXPECT_NE(first.player.TextOf(caption), unlinked);
        EXPECT_FALSE(first.phone.Log().Contains("correct horse"));
    }
    {
        LinkingPhone thief(*server, 2);
        // Same name as the first phone but another passphrase, so the account with 777 gems must
        // stay out of reach.
        thief.SignIn(GetParam(), "a wild guess");
        EXPECT_NE(UserInfoData::gem(), 777);
    }
    LinkingPhone second(*server, 3);
    second.SignIn(GetParam(), "correct horse");
    EXPECT_EQ(UserInfoData::gem(), 777);
    // The SocialNetwork form holds time at scale 0, so the switch has to set it back to 1.
    EXPECT_EQ(Time::Scale(), 1);
    ExpectModelMatchesBackend(second.phone);
}

TEST_P(AccountLinks, AnAnswerThatComesDuringABattleStillSwitchesTheAccount) {
    const auto server = SimulatedServer::Make();
    server->EditPlayer(1, [](server::Player& stored) { stored.gems = 777; });
    LinkingPhone(*server, 1).SignIn(GetParam(), "correct horse");
    LinkingPhone second(*server, 2);
    // The server stalls only after the second phone has started, so the sign-in stays unanswered
    // while the battle begins. Once it is up again, the late answer must bring the player back to
    // the menu with the other account.
    server->SetHealth(SimulatedServer::Health::Stalling);
    second.SignIn(GetParam(), "correct horse");
    second.player.Tap("HomeTab/BattleButton");
    second.player.WaitForControl("Cards/Slot1", 30);

    server->SetHealth(SimulatedServer::Health::Up);
    WaitForMenu(second.phone);

    EXPECT_EQ(UserInfoData::gem(), 777);
    ExpectModelMatchesBackend(second.phone);
}

TEST(AccountLink, ASwitchBackToTheFirstAccountIsNoticed) {
    const auto server = SimulatedServer::Make();
    server->EditPlayer(1, [](server::Player& stored) { stored.gems = 777; });
    server->EditPlayer(2, [](server::Player& stored) { stored.gems = 5; });
    LinkingPhone(*server, 1).SignIn("GameServices", "correct horse");
    LinkingPhone second(*server, 2);
    second.SignIn("SocialNetwork", "my very own");
    second.SignIn("GameServices", "correct horse");
    ASSERT_EQ(UserInfoData::gem(), 777);

    // Spawned here because the next tap comes before SignIn would check for the page.
    second.phone.Spawn("LinksPage");
    second.player.Tap("LinksPage/SocialNetwork/Link");
    second.SignIn("SocialNetwork", "my very own");
    EXPECT_EQ(UserInfoData::gem(), 5);
}

TEST(AccountLink, ASignInWithoutAnAuthCodeLinksNothing) {
    // Reports a successful sign-in but leaves the auth code unset, and answers at once inside
    // Authenticate.
    struct NoAuthCode final : outside::GameServices {
        void Authenticate(const std::string&, outside::SignInCallback done) override {
            done({.isSignedIn = true, .displayName = "Ada"});
        }
        void SignOut() override {}
    };
    const auto server = SimulatedServer::Make();
    LinkingPhone game(*server, 1);
    game.phone.app.GetPlatform().Add<outside::GameServices, NoAuthCode>();

    // Tapped directly instead of through SignIn, since this service opens no form to fill in.
    game.player.Tap("LinksPage/GameServices/Link");
    game.phone.RunFor(0.5f);

    EXPECT_EQ(game.player.TextOf("LinksPage/GameServices/Caption"), "Not connected");
}

TEST(ScreenServices, EveryPageInEveryLanguage) {
    ForEachLanguageAndSize([](PageShots& game) {
        Driver& player = game.player;
        game.Start();
        player.Tap("SettingsButton");
        for (const std::string service : {"GameServices", "SocialNetwork"}) {
            player.Tap("SettingsPage/" + service + "/Link");
            player.WaitForControl("Passphrase");
            // The SocialNetwork form pauses the game while it is open; the GameServices form lets
            // it run.
            EXPECT_EQ(Time::Scale(), service == "SocialNetwork" ? 0 : 1);
            game.Save("sign-in-" + service);
            player.Type("Ada");
            player.Tap("Passphrase");
            player.Type("correct horse");
            player.Tap("Body/Confirm");
        }
        game.Save("settings-linked");

        Battle battle(game.phone, {.prepare = [] {
                          // Raises the count to at least 3, so the battle that follows is the
                          // fourth or later and ends with an ad.
                          while (GamePreferences::GetFinishGameTimes() < 3)
                              GamePreferences::IncreaseFinishGameTimes();
                      }});
        battle.RunUntilPlay();
        battle.Fell(units::PlayerSide::player2, 1);
        player.Tap("ResultPage/Ok", 15);
        game.Save("interstitial");
        player.WaitForControl("InterstitialAdSheet/Finish");
        game.Save("interstitial-over");
    });
}

}  // namespace
}  // namespace zq::test
