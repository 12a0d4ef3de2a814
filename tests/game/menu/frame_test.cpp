/*
 * Plays the menu as a user would, by taps, swipes and the passing of simulated time, and reads
 * back what its bars, pages and messages show. The fixture stores a player with 200 coins and 10
 * gems before the game starts, so the figures in the tests build on those. Gains go into the model
 * at once and reach the bar later, as they fly in, which is why several checks depend on exact
 * running times.
 */
#include <gtest/gtest.h>

#include "game/data/application_model.h"
#include "game/menu/page_manager.h"
#include "game/menu/tab_manager.h"
#include "game/menu/user_info_manager.h"
#include "tests/support/menu_app.h"

namespace zq::menu {
namespace {

using data::ApplicationModel;
using data::UserInfoData;

struct MenuFrame : testing::Test, test::MenuApp<> {
    MenuFrame() {
        // Must come before Start(), so that the game fetches these values rather than a new
        // player's.
        server->EditPlayer(1, [](server::Player& stored) {
            stored.name = "Ada";
            stored.coins = 200;
            stored.gems = 10;
        });
        Start();
    }

    std::string SelectedTabs() {
        std::string selected;
        for (const std::string tab : {"Home", "Cards", "Shop"}) {
            // The selected tab is the one whose icon is drawn at 1.5 times its size. Names are
            // joined, so two tabs selected at once would give "HomeCards" and fail the comparison,
            // and none would give an empty string.
            if (player.WaitFor(tab + "Button/Icon").LocalScale().x == 1.5f) selected += tab;
        }
        return selected;
    }
};

TEST_F(MenuFrame, TheTabBarFollowsTapsAndSwipes) {
    EXPECT_EQ(SelectedTabs(), "Home");
    player.Swipe("HomeTab/Arena", {-500, 0});
    EXPECT_EQ(SelectedTabs(), "Cards");
    player.Tap("PlayerBar/Gems");
    EXPECT_EQ(SelectedTabs(), "Shop");
    phone.RunFor(1);
    EXPECT_FALSE(player.Reach("BattleButton"));
    player.Tap("HomeButton");
    player.WaitForControl("BattleButton");
}

TEST_F(MenuFrame, WinningsFlyInOneKindAfterTheOtherWithoutARequest) {
    ApplicationModel::Instance()->rewardCoin = 120;
    ApplicationModel::Instance()->rewardGem = 5;
    phone.LoadScene("Main");
    // The model has 200 + 120 coins at once, while the bar still shows 200 until the coins land.
    EXPECT_EQ(UserInfoData::coin(), 320);
    EXPECT_EQ(player.TextOf("PlayerBar/Coins/Count"), "200");
    EXPECT_EQ(player.TextOf("GainText"), "+120");
    phone.RunFor(1);
    EXPECT_EQ(player.FindAll("FlyingCoin").size(), 20u);
    EXPECT_TRUE(player.Sees("Gains/Veil"));
    EXPECT_TRUE(player.Sees("Gains/Veil/Rays"));

    phone.RunFor(1.9f);
    EXPECT_EQ(player.TextOf("PlayerBar/Coins/Count"), "320");
    EXPECT_EQ(player.TextOf("PlayerBar/Gems/Count"), "10");
    // The coins' amount is gone and the gems' is still to come: no rays behind nothing.
    EXPECT_FALSE(player.Sees("GainText"));
    EXPECT_FALSE(player.Sees("Gains/Veil/Rays"));
    phone.RunFor(1);
    EXPECT_EQ(player.FindAll("FlyingGem").size(), 5u);
    EXPECT_TRUE(player.Sees("Gains/Veil"));  // Also between the two kinds.
    EXPECT_TRUE(player.Sees("Gains/Veil/Rays"));
    phone.RunFor(2);
    EXPECT_EQ(player.TextOf("PlayerBar/Gems/Count"), "15");
    EXPECT_FALSE(player.Sees("Gains/Veil"));
    // Counts the one fetch of the start: loading Main again and flying the gains in fetches no
    // player data again.
    EXPECT_EQ(server->CountOf("GetUserData"), 1);
}

TEST_F(MenuFrame, ATapLandsTheWholeFlyInSoThatNoneFliesOverThePageItOpens) {
    ApplicationModel::Instance()->rewardCoin = 120;
    ApplicationModel::Instance()->rewardGem = 5;
    phone.LoadScene("Main");
    phone.RunFor(1);
    ASSERT_FALSE(player.FindAll("FlyingCoin").empty());
    player.Tap("SettingsButton");
    phone.RunFrame();

    EXPECT_TRUE(player.FindAll("FlyingCoin").empty());
    EXPECT_FALSE(player.Sees("GainText"));
    player.WaitUntilGone("Gains/Veil", 0.5f);
    EXPECT_EQ(player.TextOf("PlayerBar/Coins/Count"), "320");
    EXPECT_EQ(player.TextOf("PlayerBar/Gems/Count"), "15");
    phone.RunFor(6);  // Nor does any come later.
    EXPECT_TRUE(player.FindAll("FlyingGem").empty());
    EXPECT_EQ(player.TextOf("PlayerBar/Gems/Count"), "15");
}

TEST_F(MenuFrame, SpendingDuringAFlyInLeavesTheBarAtTheModelsValue) {
    ApplicationModel::Instance()->AddCoin(100);
    UserInfoManager::instance()->SpawnIncreaseCurrency();
    phone.RunFor(0.5f);
    // Spent half a second into the flight: 200 + 100 - 30 = 270. A bar that ended at the total
    // known when the flight began would show 300.
    ApplicationModel::Instance()->ReduceCoin(30);
    phone.RunFor(4);
    EXPECT_EQ(player.TextOf("PlayerBar/Coins/Count"), "270");
}

TEST_F(MenuFrame, TheBarShowsTheWarZoneAndHintsAtALevelUpOnlyWhenItIsDue) {
    UserInfoData::warZone() = 2;
    // One short of what the next level takes, so no hint is due; the increment below reaches it
    // exactly.
    UserInfoData::amount() = UserInfoData::upgradeAmount() - 1;
    UserInfoManager::instance()->UpdateUserInfo();
    EXPECT_EQ(player.TextOf("HomeTab/WarZone"), "- Scorched Dunes -");
    EXPECT_TRUE(player.Sees("Arena/Desert"));
    EXPECT_FALSE(player.Sees("Arena/Meadow"));
    EXPECT_FALSE(player.Sees("LevelUpHint"));

    ++UserInfoData::amount();
    UserInfoManager::instance()->SpawnIncreaseCurrency();
    player.WaitFor("LevelUpHint");
}

TEST_F(MenuFrame, AToastGoesTwoSecondsAfterTheFirstOfItsMessages) {
    MainMessageManager::instance()->ShowGemNotEnoughMessage();
    phone.RunFor(1.5f);
    MainMessageManager::instance()->ShowCoinNotEnoughMessage();
    EXPECT_EQ(player.TextOf("Messages/Toast"), "Not enough coins");
    // 2.1 seconds after the first message but 0.6 after the second, so the second changed the text
    // without extending the toast's time.
    phone.RunFor(0.6f);
    EXPECT_FALSE(player.Sees("Messages/Toast"));
}

TEST_F(MenuFrame, TheServerErrorPageCoversTheMenuUntilItIsDismissed) {
    for (const char* way : {"ServerErrorPage/Ok", "ServerErrorPage/Close", "ServerErrorPage/Dim"}) {
        PageManager::instance()->ShowServerErrorPage();
        EXPECT_FALSE(player.Reach("BattleButton"));
        player.Tap(way);
        player.WaitUntilGone("ServerErrorPage");
    }
}

}  // namespace
}  // namespace zq::menu
