/*
 * Drives the real app on a simulated phone through the new player's tutorial, and checks which
 * guides show, in what order, and what state they leave behind. Novice is the player in it: it
 * taps where guides point, fights the first battle, and records the guides as it meets them. The
 * fixture starts at the very first battle, while most chain tests skip it by setting a mark and
 * giving a first chest before the game starts. Calls have to follow the game's own order: into the
 * battle, through its result, then along the menu guides.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/guide_marks.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/menu/spawn_currency_manager.h"
#include "game/units/army/main_tower.h"
#include "tests/game/match/battle.h"
#include "tests/game/menu/backend_mirror.h"
#include "tests/support/page_shots.h"

namespace zq::menu {
namespace {

using data::GamePreferences;
using data::UserInfoData;
using test::Tutorial;
using Health = headless::SimulatedServer::Health;

constexpr float kLongestBattle = 400;

// The damage is meant to exceed any tower's health in one blow. Tower 1 is the centre tower, whose
// fall ends the battle; tower 0 falls and the battle goes on.
void Fell(test::TestApp& phone, units::PlayerSide side, int tower) {
    phone.app.Run(
        [&] { match::GameManager::instance()->StandingTower(side, tower)->Attacked(1e6f); });
}

/// A player who knows nothing of the game, and only does what the tutorial shows.
class Novice {
public:
    // Both are kept as references, so the phone and the driver must outlive the novice.
    Novice(test::TestApp& phone, test::Driver& player) : phone(phone), player(player) {}

    /// Taps where the guides point, until that one shows or the tutorial has had its say.
    /// On a slow link the next guide may wait for an answer before it shows, as long as `patience`.
    void Follow(std::string_view untilGuide = {}, float patience = 0) {
        // With no patience the loop ends at the first moment without a guide. With patience, each
        // gap may last that long before the loop gives up.
        const auto shows = [&] { return ShownGuide() != nullptr; };
        while (patience > 0 ? phone.RunUntil(shows, patience) : shows()) {
            const SceneObject* guide = ShownGuide();
            // Returns before the guide is noted or tapped, so a test can change something just
            // ahead of that tap, and the next call takes up the same guide.
            if (guide->Name() == untilGuide) return;
            const auto hole = player.Reach("Hole");
            // A guide counts as seen only when its hole can be reached, and once for each tap. A
            // list with no repeats therefore also shows that one tap was enough at each guide.
            if (hole) Note(*guide);
            // A guide without a reachable hole is tapped anywhere instead. Both arms of the
            // conditional must be void, so the cast throws away what Tap returns.
            hole ? player.TapAt(*hole) : void(player.Finger::Tap("Anywhere"));
            phone.RunFor(0.2f);
            // The count is a member and runs on over every call on this novice, so 500 taps is the
            // limit for the whole tutorial, not for one stretch of it.
            if (++tries > 500) throw std::runtime_error("stuck at " + guide->Name());
        }
    }

    /// Plays one card after another down the left lane, as the hint's finger does.
    void Fight() {
        // Both hints are awaited before any card is played, because a card sent in earlier keeps
        // CardHint from showing.
        Note(player.WaitFor("TowersHint", 20));
        Note(player.WaitFor("CardHint"));
        for (int turn = 0; !match::GameOverManager::instance()->IsGameOver(); ++turn) {
            // CentreHint comes while the battle's clock is held, so no card is dragged until it
            // has gone.
            if (player.Sees("CentreHint")) {
                Note(player.WaitFor("CentreHint"));
                player.WaitUntilGone("CentreHint");
            }
            // The slots are taken in turn: turn 0 plays slot 1, turn 3 slot 4, and turn 4 slot 1
            // again. A slot that can't be reached is passed over, and the second still goes by.
            if (const auto card = player.Reach(fmt::format("Cards/Slot{}", turn % 4 + 1))) {
                player.Drag(*card, test::Battle::OnScreen({-1.5f, 0, 3.5f}));
            }
            phone.RunFor(1);
        }
    }

    // Ends in the menu, so Follow can go straight on from here. The long timeout is needed only by
    // a caller that has not yet seen the battle end.
    void LeaveResult() {
        Note(player.WaitFor("OkHint", kLongestBattle));
        player.Tap("OkHint/Hole");
        test::WaitForMenu(phone);
    }

    /// Lets the trainer's battle begin, and takes the player's or the trainer's centre tower.
    void EndFirstBattle(units::PlayerSide loser) {
        Follow();
        // The hint shows that the battle is running, so there is a tower to fell.
        player.WaitFor("TowersHint", 20);
        Fell(phone, loser, 1);
        LeaveResult();
    }

    // Optional. It is called while the guide is still on screen and before it is tapped, which is
    // what lets a picture be taken of it.
    std::function<void(const std::string&)> onGuide;
    std::vector<std::string> guidesSeen;

private:
    // Gives the first active child, so the order of the children decides if two are active at
    // once, and null when none is. The pointer belongs to the scene and is fetched afresh on each
    // round of Follow.
    const SceneObject* ShownGuide() const {
        for (const auto& guide : SceneRoot().FindChild("Tutorial")->Children()) {
            if (guide->ActiveSelf()) return guide.get();
        }
        return nullptr;
    }

    void Note(const SceneObject& guide) {
        guidesSeen.push_back(guide.Name());
        if (onGuide) onGuide(guide.Name());
    }

    test::TestApp& phone;
    test::Driver& player;
    int tries = 0;
};

// The base classes are built before the members, so the phone and the player exist when the novice
// binds to them. The game itself starts last, in the constructor's body.
class TheTutorial : public testing::Test, public test::MenuApp<> {
protected:
    TheTutorial() { Start(Tutorial::Ahead); }

    Novice novice{phone, player};
};

TEST_F(TheTutorial, LeadsANewPlayerToLevelTwoAndNeverComesBack) {
    player.WaitForControl("Hole");
    std::vector<std::string> controls;
    for (const SceneObject* control : player.Controls()) controls.push_back(control->Name());
    EXPECT_THAT(controls, testing::ElementsAre("ToFirstBattle", "Hole"));  // The hole, or a lock.

    // The first Follow ends once the battle has been entered, since no guide is then shown; the
    // second starts from the menu with the chest that was won.
    novice.Follow();
    novice.Fight();
    novice.LeaveResult();
    novice.Follow();

    EXPECT_THAT(
        novice.guidesSeen,
        testing::ElementsAre("ToFirstBattle", "TowersHint", "CardHint", "CentreHint", "OkHint",
                             "ToChest", "ToOpenNow", "ToCards", "ToCollection", "ToFirstCard",
                             "ToUpgrade", "ToLevel", "ToLevelUp", "ToClose", "ToHome"));
    EXPECT_EQ(UserInfoData::level(), 2);
    test::ExpectModelMatchesBackend(phone);

    player.Tap("HomeTab/BattleButton");
    player.WaitForControl("Cards/Slot1", 30);
    // The second battle must stay free of hints, so ten seconds go by without a hole.
    EXPECT_FALSE(phone.RunUntil([&] { return player.Sees("Hole"); }, 10));
}

// Each way to the back-end takes longer than the guides wait, and the level-up's answer is late.
TEST_F(TheTutorial, SaysItsLastWordsWhenTheLevelUpIsAnsweredLate) {
    novice.Follow();
    novice.Fight();
    novice.LeaveResult();
    novice.Follow("ToLevelUp");
    // This is 1.3 seconds each way, so an answer takes 2.6 seconds, well within the patience of 6
    // given below. It is set only now, so the earlier guides run at the usual speed.
    server->delay = 1'300'000;
    novice.Follow({}, 6);

    EXPECT_THAT(novice.guidesSeen, testing::IsSupersetOf({"ToLevelUp", "ToClose", "ToHome"}));
    EXPECT_EQ(UserInfoData::level(), 2);
}

TEST_F(TheTutorial, HoldsTheBattleForFiveRealSecondsWhenTheFirstTowerFalls) {
    const auto clock = [] { return match::ArmyTimeManager::instance()->GetTimeSinceLevelLoad(); };
    novice.Follow();
    player.WaitFor("CardHint", 20);
    Fell(phone, units::PlayerSide::player2, 0);
    // The short timeout pins the hint to the moment the tower falls, and the clock is read only
    // once it shows.
    player.WaitFor("CentreHint", 0.3f);
    const Decimal heldAt = clock();

    phone.RunFor(4.9f);
    // The phone has run 4.9 seconds and the battle none. The hint must then go within 0.2 more,
    // which brackets the pause around five seconds.
    EXPECT_EQ(clock(), heldAt);
    player.WaitUntilGone("CentreHint", 0.2f);
    phone.RunFor(3);
    // Three seconds of running give three of battle, so the clock neither stays held nor jumps
    // ahead to make up for the pause.
    EXPECT_NEAR((clock() - heldAt).ToFloat(), 3, 0.1f);
}

TEST_F(TheTutorial, ARestartDuringThePauseDoesNotLeaveTimeStopped) {
    novice.Follow();
    player.WaitFor("CardHint", 20);
    Fell(phone, units::PlayerSide::player2, 0);
    player.WaitFor("CentreHint");

    // Starts the game anew while the pause still holds, so nothing is left of the first battle to
    // end it.
    Start(Tutorial::Ahead);
    EXPECT_EQ(Time::Scale(), 1);
}

TEST_F(TheTutorial, LetsALoserGoAndWaitsForTheFirstChest) {
    // The phone's own player is player1, so this is a defeat. It brings no chest, and the guide
    // that follows points to a rematch.
    novice.EndFirstBattle(units::PlayerSide::player1);
    player.WaitForControl("ToRematch/Hole");
    player.Tap("TabBar/CardsButton");  // Only once.
    player.WaitForControl("CardsTab/ArmyTabButton", 2);
    EXPECT_FALSE(player.Sees("ToRematch"));

    player.Tap("TabBar/HomeButton");
    player.Tap("HomeTab/BattleButton");
    player.WaitForControl("Cards/Slot1", 30);
    // The rematch is won, and its chest sets off the rest of the chain, up to level two. The
    // result page is left by its plain button here, with no hint.
    Fell(phone, units::PlayerSide::player2, 1);
    player.Tap("ResultPage/Ok", 20);
    test::WaitForMenu(phone);
    novice.Follow();
    EXPECT_EQ(UserInfoData::level(), 2);
}

TEST_F(TheTutorial, SpeaksOfTheWonChestOnlyOnceTheWinningsHaveLanded) {
    novice.EndFirstBattle(units::PlayerSide::player2);
    const auto isLanding = [] { return SpawnCurrencyManager::instance()->IsLanding(); };
    // Without this the test could pass with no winnings in flight at all.
    ASSERT_TRUE(isLanding());
    bool spokeOverTheWinnings = false;
    ASSERT_TRUE(phone.RunUntil([&] {
        // Sampled at each check while the phone runs, and kept once true, so even a brief overlap
        // is caught.
        spokeOverTheWinnings |= player.Sees("ToChest/View") && isLanding();
        return player.Sees("ToChest/View");
    }));
    EXPECT_FALSE(spokeOverTheWinnings);
}

TEST_F(TheTutorial, DoesNotAskForACardWhenOneHasBeenSentIn) {
    novice.Follow();
    player.WaitFor("TowersHint", 20);
    player.Drag(*player.Reach("Cards/Slot1"), test::Battle::OnScreen({-1.5f, 0, 3.5f}));
    // Eight seconds is also how long the chat test below waits in vain for the hint.
    EXPECT_FALSE(phone.RunUntil([&] { return player.Sees("CardHint"); }, 8));
}

TEST_F(TheTutorial, AsksForACardOnlyWhileTheChatLeavesTheHandInView) {
    novice.Follow();
    player.WaitFor("TowersHint", 20);
    player.Tap("ChatButton");
    EXPECT_FALSE(phone.RunUntil([&] { return player.Sees("CardHint"); }, 8));
    player.PressKey(ui::Key::Escape);
    // The wait for the hint has run out behind the chat, so it shows almost at once instead of
    // starting over.
    player.WaitFor("CardHint", 0.3f);
    player.Tap("ChatButton");  // Once more, while the hint is shown.
    player.WaitUntilGone("CardHint", 0.3f);
    player.Tap("ChatButton");
    player.WaitFor("CardHint", 0.3f);
}

TEST_F(TheTutorial, EscapeClosesTheChatPanelAndTheResultPageKeepsItsButtonInSight) {
    novice.Follow();
    player.WaitFor("TowersHint", 20);
    Fell(phone, units::PlayerSide::player1, 1);
    player.WaitFor("OkHint", 20);
    // Takes the first match and throws if there is none. The boxes are in screen units, so objects
    // from different parts of the scene can be compared.
    const auto box = [&](std::string_view path) {
        return ui::Locate(*player.FindAll(path).at(0)).ScreenBox();
    };
    player.Tap("ChatButton");
    player.WaitForControl("Pictures/Cry");
    phone.RunFor(0.5f);
    EXPECT_TRUE(box("ChatPanel").Overlap(box("ResultPage/Ok")).IsEmpty());
    player.PressKey(ui::Key::Escape);
    phone.RunFor(0.2f);
    EXPECT_FALSE(player.Sees("ChatPanel"));
    EXPECT_TRUE(player.Sees("ResultPage"));  // Escape closed the panel, and nothing else.
}

// These scenes are loaded directly, without the start of the game that the other tests go through.
// Each gets a phone of its own, so no mark carries over from one to the next.
TEST(BattleTutorial, KeepsOutOfDebugBattles) {
    for (const char* scene : {"PlayGame1", "FakeBattle"}) {
        SCOPED_TRACE(scene);
        test::TestApp phone;
        test::Driver player(phone);
        const auto seesHint = [&] { return player.Sees("Hole"); };
        phone.LoadScene(scene);
        player.WaitForControl("Cards/Slot1");
        EXPECT_FALSE(phone.RunUntil(seesHint, 8));
        // Ends the battle, so that the hint on the result page gets its chance to show as well.
        Fell(phone, units::PlayerSide::player2, 1);
        EXPECT_FALSE(phone.RunUntil(seesHint, 10));

        using namespace data::guide_marks;
        for (const std::string_view mark : {kChooseCard, kDestroyTower, kGameOverOk}) {
            EXPECT_FALSE(GamePreferences::GetGuideState(mark)) << mark;
        }
    }
}

/// What goes wrong just before the tap at a guide.
struct Mishap {
    const char* guide;
    std::function<void(headless::SimulatedServer&)> happen;
};

TEST(TutorialChain, EndsWhereItCannotGoOn) {
    const auto fail = [](auto& server) { server.SetHealth(Health::Failing); };
    // The first three cases make the back-end fail. The others empty the phone's own model and
    // leave the back-end's player as it was. Together they stop the chain at the chest, the card
    // and the level.
    const Mishap kMishaps[] = {
        {"ToOpenNow", fail},
        {"ToUpgrade", fail},
        {"ToLevelUp", fail},
        {"ToOpenNow", [](auto&) { UserInfoData::GetUserInfo().gem = 0; }},
        {"ToUpgrade", [](auto&) { UserInfoData::GetUserInfo().coin = 0; }},
        {"ToLevelUp", [](auto&) { UserInfoData::GetUserInfo().coin = 0; }},
        {"ToLevel", [](auto&) { UserInfoData::amount() = 0; }},
    };
    for (const Mishap& mishap : kMishaps) {
        SCOPED_TRACE(&mishap - kMishaps);
        test::MenuApp game;
        game.server->EditPlayer(1, [](server::Player& player) {
            player.slots[0] = {.kind = "small_box", .isFirst = true};
        });
        // Set before the start, as the chest is, so the chain opens at the chest with no battle
        // first.
        GamePreferences::SetGuideState(data::guide_marks::kClickAttack);
        game.Start(Tutorial::Ahead);
        Novice novice(game.phone, game.player);
        novice.Follow(mishap.guide);

        mishap.happen(*game.server);
        novice.Follow();

        // The guide is noted on its tap, so the chain got as far as the troubled tap and no
        // further.
        EXPECT_EQ(novice.guidesSeen.back(), mishap.guide);
        game.phone.RunFor(1);
        game.player.PressKey(ui::Key::Escape);
        // Another tab can be tapped, so no guide is left locking the page.
        game.player.Tap("TabBar/ShopButton");
        game.phone.TakeErrors();
    }
}

// A round trip of four or eight seconds is slow, never a lock-out: each order goes once and waits.
TEST(TutorialChain, GoesOnOverASlowLinkAndTheShopSellsOverItToo) {
    for (const Micros delay : {2 * kMicrosPerSecond, 4 * kMicrosPerSecond}) {
        SCOPED_TRACE(delay);
        test::MenuApp game;
        game.server->EditPlayer(1, [](server::Player& player) {
            player.slots[0] = {.kind = "small_box", .isFirst = true};
            player.gems = 1000;
        });
        GamePreferences::SetGuideState(data::guide_marks::kClickAttack);
        game.server->delay = delay;
        game.phone.LoadScene("AppLoading");
        test::WaitForMenu(game.phone, 60);
        Novice novice(game.phone, game.player);
        // Between two guides the phone may wait for an answer.
        EXPECT_TRUE(game.phone.RunUntil(
            [&] {
                novice.Follow();
                return !novice.guidesSeen.empty() && novice.guidesSeen.back() == "ToHome";
            },
            120));

        EXPECT_THAT(
            novice.guidesSeen,
            testing::ElementsAre("ToChest", "ToOpenNow", "ToCards", "ToCollection", "ToFirstCard",
                                 "ToUpgrade", "ToLevel", "ToLevelUp", "ToClose", "ToHome"));
        EXPECT_EQ(UserInfoData::level(), 2);
        // The daily cards come however slowly, and one is bought.
        game.player.Tap("TabBar/ShopButton");
        game.player.Tap("DailyCards/Rare", 30);
        game.player.Tap("BuyCardPage/Buy");
        EXPECT_TRUE(game.phone.RunUntil(
            [&] { return game.player.TextOf("BuyCardPage/AmountBar").starts_with("1/"); }, 30));
        for (const char* event :
             {"OpenTreasureBox", "UpgradeCard", "UpgradeUser", "BuyEveryDayCardWithGem"}) {
            // A count of one shows that no order was sent again while its answer was on the way.
            EXPECT_EQ(game.server->CountOf(event), 1) << event;
        }
        EXPECT_FALSE(game.player.Sees("ServerErrorPage"));
        EXPECT_THAT(game.phone.TakeErrors(), testing::ElementsAre());
        // The longest round trip is eight seconds, so ten let the last answers land before the two
        // sides are compared.
        game.phone.RunFor(10);
        test::ExpectModelMatchesBackend(game.phone);
    }
}

TEST(TutorialChain, TurnsAwayOtherTapsButLetsThePopupBelowBeClosed) {
    test::MenuApp game;
    game.server->EditPlayer(1, [](server::Player& player) {
        player.slots[0] = {.kind = "small_box", .isFirst = true};
    });
    GamePreferences::SetGuideState(data::guide_marks::kClickAttack);
    game.Start(Tutorial::Ahead);
    Novice novice(game.phone, game.player);
    // Gives a bare point to tap, since Reach finds nothing for a control that the lock covers.
    const auto centreOf = [&](std::string_view path) {
        return ui::Locate(*game.player.FindAll(path).at(0)).ScreenBox().Centre();
    };
    // While the first guide waits for the page to settle, the locked page is dimmed.
    game.player.WaitFor("ToChest/Waiting", 1);
    EXPECT_FALSE(game.player.Sees("ToChest/View"));
    novice.Follow("ToOpenNow");
    game.player.WaitForControl("ToOpenNow/Hole");

    // A tap on a locked tab shows the lock, and leaves the popup open.
    EXPECT_FALSE(game.player.Reach("TabBar/ShopButton"));
    game.player.TapAt(centreOf("TabBar/ShopButton"));
    game.phone.RunFor(0.3f);
    EXPECT_TRUE(game.player.Sees("ToOpenNow/Locked"));
    EXPECT_TRUE(game.player.Sees("BoxPage"));

    // The cross closes it, and the guide goes back to the chest.
    game.player.TapAt(centreOf("BoxPage/Window/Close"));
    game.player.WaitUntilGone("BoxPage");
    game.player.TapAt(centreOf("TabBar/ShopButton"));
    game.phone.RunFor(0.1f);
    EXPECT_TRUE(game.player.Sees("ToChest/Locked"));
    game.player.WaitForControl("ToChest/Hole", 0.5f);  // Back at once, with no second wait.
    EXPECT_FALSE(game.player.Sees("ToChest/Waiting"));
    novice.Follow("ToLevelUp");
    game.player.WaitForControl("ToLevelUp/Hole");

    // So does Escape, and the guide goes back to the level.
    game.player.PressKey(ui::Key::Escape);
    game.player.WaitUntilGone("UserUpgradePage");
    game.player.WaitForControl("ToLevel/Hole");
    novice.Follow();
    EXPECT_EQ(UserInfoData::level(), 2);
    // ToChest is here twice because closing the box page led back to it, and ToLevel because
    // Escape did the same. ToOpenNow and ToLevelUp are here once, as Follow stopped short of them
    // the first time.
    EXPECT_THAT(novice.guidesSeen,
                testing::ElementsAre("ToChest", "ToChest", "ToOpenNow", "ToCards", "ToCollection",
                                     "ToFirstCard", "ToUpgrade", "ToLevel", "ToLevel", "ToLevelUp",
                                     "ToClose", "ToHome"));
}

TEST(TutorialChain, LeavesAloneOneWhoQuitHalfwayAndCameBack) {
    const auto server = headless::SimulatedServer::Make();
    auto device = server->Phone();
    {
        // The first app is gone at the end of this block, before the second starts on the same
        // device and server.
        test::TestApp phone(test::GameContent(), device);
        test::Driver player(phone);
        test::StartGame(phone, Tutorial::Ahead);
        Novice novice(phone, player);
        novice.EndFirstBattle(units::PlayerSide::player2);
        novice.Follow("ToUpgrade");
    }
    device.files = std::make_shared<headless::StoredFiles>();  // Even without the marks.
    test::TestApp phone(test::GameContent(), device);
    test::Driver player(phone);
    test::StartGame(phone, Tutorial::Ahead);

    // With the phone's files emptied, what is known of the earlier progress has to come from the
    // back-end. The tabs are free, and the mark is set again.
    EXPECT_TRUE(player.Reach("TabBar/ShopButton"));
    EXPECT_TRUE(GamePreferences::GetGuideState(data::guide_marks::kFirstTimeBattle));
}

TEST(ScreenTutorial, EveryGuideInEveryLanguage) {
    test::ForEachLanguageAndSize([](test::PageShots& game) {
        test::StartGame(game.phone, Tutorial::Ahead);
        Novice novice(game.phone, game.player);
        // Set before the first Follow, so that no guide goes by without its picture.
        novice.onGuide = [&](const std::string& guide) { game.Save("guide-" + guide); };
        novice.Follow();
        novice.Fight();
        novice.LeaveResult();
        novice.Follow();
        EXPECT_EQ(UserInfoData::level(), 2);
    });
}

}  // namespace
}  // namespace zq::menu
