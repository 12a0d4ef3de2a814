// The whole way from launch to a battle and back, and all that can interrupt it.

#include <gmock/gmock.h>
#include <malloc.h>

#include "game/data/treasure_box_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/units/army/army_container.h"
#include "game/units/army/main_tower.h"
#include "platform/sandbox/sandbox_accounts.h"
#include "tests/game/menu/backend_mirror.h"
#include "tests/game/net/player.h"
#include "tools/duel/scripted_player.h"

namespace zq::test {
namespace {

using data::UserInfoData;
using headless::SimulatedServer;
using Health = SimulatedServer::Health;

// Both players start with the same medals, so a lost battle shows as 1500 - 30 = 1470.
constexpr int kMedals = 1500;

// Reads the phone that is current; for another phone it has to be passed to that phone's Ask.
bool IsOver() { return match::GameOverManager::instance()->IsGameOver(); }

// One blow far beyond a tower's health ends the battle. On either phone the opponent is player2,
// so this wins for the phone that is passed in.
void WinAtOnce(TestApp& phone) {
    phone.app.Run([] {
        match::GameManager::instance()
            ->StandingTower(units::PlayerSide::player2, 1)
            ->Attacked(1e6f);
    });
}

/// Waits for a battle against the computer, until its cards can be played.
void StartBattle(Driver& player) {
    player.Tap("BattleButton");
    player.WaitForControl("Cards/Slot1", 20);
}

class Journey : public testing::Test {
protected:
    // The server exists already, since members are initialised before the constructor's body runs.
    Journey() { server->SetRoundTrip(120); }

    /// Two players meet and play for `seconds` from the press of the battle button.
    static void Meet(Player& a, Player& b, float seconds) {
        a.PressBattle();
        b.PressBattle();
        // After this the second phone is the current one, so a test passes the player whose data
        // it reads directly as b.
        RunBoth(a, b, seconds);
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_EQ(b.Opponent(), "Player 1");
    }

    std::shared_ptr<SimulatedServer> server = SimulatedServer::Make();
};

TEST_F(Journey, ANewPlayerBeatsTheTrainerAndFindsTheRewardsAfterARestart) {
    headless::HeadlessOptions options = server->Phone();
    // Both launches share these files, which is how the second phone finds the first one's
    // account.
    options.files = std::make_shared<headless::StoredFiles>();
    std::string medals, coins;
    {
        // The inner block ends the first phone before the second is made; only the expected texts
        // outlive it.
        TestApp phone(GameContent(), options);
        Driver player(phone);
        StartGame(phone);
        const data::UserInfo before = UserInfoData::GetUserInfo();
        StartBattle(player);
        duel::ScriptedPlayer hand(phone.app, 1);
        // The comma makes the hand act on every poll before the end of the battle is checked.
        ASSERT_TRUE(phone.RunUntil([&] { return hand.Act(), IsOver(); }, 240));

        player.WaitFor("ResultPage/Victory");
        player.WaitFor("Rewards");
        // The expected totals are worked out from the figures shown on the result page, so the
        // page, the menu and the restarted game must all agree.
        medals = std::to_string(before.medal + std::stoi(player.TextOf("MedalChange")));
        coins = std::to_string(before.coin + std::stoi(player.TextOf("Rewards/Coins")));
        player.Tap("ResultPage/Ok");
        WaitForMenu(phone);
        phone.RunFor(4);
        EXPECT_GT(UserInfoData::medal(), before.medal);
        EXPECT_GT(UserInfoData::coin(), before.coin);
        EXPECT_EQ(player.TextOf("PlayerBar/Coins"), coins);
    }
    TestApp phone(GameContent(), options);
    Driver player(phone);
    StartGame(phone);
    EXPECT_EQ(player.TextOf("HomeTab/Medals"), medals);
    EXPECT_EQ(player.TextOf("PlayerBar/Coins"), coins);
    EXPECT_TRUE(data::TreasureBoxManager::instance()->FindTreasureBox("treasureBox1"));
    player.Tap("BattleButton");
    player.WaitFor("FindingPage/Encounter");
}

TEST_F(Journey, MinimisingABattleSurrendersItHoweverLongThePlayerStaysAway) {
    Player stayer(*server, 1, kMedals), leaver(*server, 2, kMedals);
    Meet(stayer, leaver, 15);
    leaver.Minimise();
    RunBoth(stayer, leaver, 0.5f);
    EXPECT_TRUE(stayer.finger.Sees("OpponentLeftToast"));
    RunBoth(stayer, leaver, 300);
    // The stayer's battle has ended, while the leaver's phone, which is current here, has been
    // asleep and does not know it yet.
    EXPECT_TRUE(stayer.Ask(IsOver));
    EXPECT_FALSE(IsOver());

    leaver.Restore();
    leaver.finger.WaitFor("Rewards");
    EXPECT_EQ(leaver.finger.TextOf("MedalChange"), "-30");
    leaver.finger.Tap("ResultPage/Ok");
    WaitForMenu(leaver);
    EXPECT_EQ(UserInfoData::medal(), kMedals - 30);
    // The phone and the server agree on the loss, and the phone never had to send LoseGame for it.
    EXPECT_EQ(server->PlayerOf(2).medals, kMedals - 30);
    EXPECT_EQ(server->CountOf("LoseGame"), 0);
}

TEST_F(Journey, OnlyAnOpponentWhoQuitsInTheFirstTenSecondsIsReplaced) {
    // One time on each side of the ten-second limit.
    for (const float seconds : {8, 15}) {
        SCOPED_TRACE(seconds);
        Player quitter(*server, 1, kMedals), stayer(*server, 2, kMedals);
        Meet(quitter, stayer, seconds);
        quitter.app.Run([&] { quitter.Rooms().LeaveRoom(); });
        // An opponent side that grows beyond three armies is taken as the sign that a replacement
        // is playing.
        const auto seesNewArmy = [] {
            const auto& armies = units::ArmyContainer::Of(units::PlayerSide::player2).Armies();
            return armies.size() > 3;
        };
        // True is expected for 8 and false for 15; in the second case the full 13 seconds pass
        // without a new army.
        EXPECT_EQ(stayer.RunUntil(seesNewArmy, 13), seconds < 10);

        // Replaced or not, the opponent can be beaten, and the win must raise the medals on the
        // phone and the back-end alike.
        WinAtOnce(stayer);
        stayer.finger.Tap("ResultPage/Ok");
        WaitForMenu(stayer);
        EXPECT_GT(UserInfoData::medal(), kMedals);
        ExpectModelMatchesBackend(stayer);
    }
}

TEST_F(Journey, AServerThatDiesUnderTheMenuIsWaitedForAtTheBattleButton) {
    Player me(*server, 1, kMedals);
    server->SetHealth(Health::Down);
    // The menu does not notice the outage by itself here; the tap brings it out. The error page
    // then gives way to the loading page, which waits.
    me.finger.Tap("BattleButton");
    me.finger.WaitFor("ConnectionErrorPage");
    me.finger.WaitFor("LoadingPage/Waiting");
    EXPECT_FALSE(me.finger.Sees("ConnectionErrorPage"));

    server->SetHealth(Health::Up);
    // The menu returns without another tap, and since no battle had begun, the medals are
    // unchanged.
    WaitForMenu(me);
    EXPECT_EQ(UserInfoData::medal(), kMedals);
    StartBattle(me.finger);
}

// Neither phone takes the silence for its opponent leaving: each waits, restores for as long as the
// room would keep its seat, and then ends the battle as one that it left.
TEST_F(Journey, AServerThatDiesInABattleIsWaitedForAndThenTheBattleEndsAsLeft) {
    Player other(*server, 1, kMedals), me(*server, 2, kMedals);
    Meet(other, me, 15);
    server->SetHealth(Health::Down);
    me.finger.WaitFor("Waiting/Restoring", 8);
    EXPECT_EQ(me.finger.TextOf("Waiting/Restoring"), "Connection lost. Restoring it…");
    me.finger.WaitFor("ResultPage/LeftUnreachable", 40);
    EXPECT_FALSE(me.finger.Sees("OpponentLeftToast"));
    EXPECT_FALSE(me.finger.Sees("ResultPage/Victory"));
    EXPECT_EQ(me.Ask([] { return match::GameOverManager::instance()->ShownResult(); }), "left");
    // The server is still down, so leaving the result page leads to the waiting page and not to
    // the menu.
    me.finger.Tap("ResultPage/Ok");
    me.finger.WaitFor("LoadingPage/Waiting");

    server->SetHealth(Health::Up);
    WaitForMenu(me);
    // A battle that ends as left costs the same 30 medals as one that was surrendered.
    EXPECT_EQ(UserInfoData::medal(), kMedals - 30);
    ExpectModelMatchesBackend(me);
}

// The back-end may have settled a battle that this phone left otherwise, here by a restart that
// handed the stake back; the menu that follows shows its numbers, not the phone's own.
TEST_F(Journey, ABattleLeftForAnUnreachableRoomHasTheMenuShowTheBackendsNumbers) {
    Player other(*server, 1, kMedals), me(*server, 2, kMedals);
    Meet(other, me, 15);
    server->SetHealth(Health::Down);
    me.finger.WaitFor("ResultPage/LeftUnreachable", 40);
    // Kept in order to show that the open result page does not change once the server can be
    // reached again.
    const std::string shown = me.finger.TextOf("ResultPage/MedalChange");
    // Done while the server is still down, so the first numbers the phone gets afterwards already
    // include the returned stake.
    server->EditPlayer(2, [](server::Player& stored) { stored.medals = kMedals; });
    server->SetHealth(Health::Up);
    me.RunFor(3);
    EXPECT_EQ(me.finger.TextOf("ResultPage/MedalChange"), shown);
    me.finger.Tap("ResultPage/Ok");
    WaitForMenu(me);
    EXPECT_EQ(UserInfoData::medal(), kMedals);
    ExpectModelMatchesBackend(me);
}

TEST(LongJourney, FiftyBattlesInARowLeaveMemoryFlat) {
    constexpr int kBattles = 50;
    // The baseline is taken after the tenth battle, so that what is loaded once and then kept does
    // not count as growth.
    constexpr int kBattlesToWarmUp = 10;
    MenuApp game;
    game.Start();
    std::int64_t warm = 0, last = 0;
    for (int battle = 1; battle <= kBattles; ++battle) {
        StartBattle(game.player);
        duel::ScriptedPlayer hand(game.phone.app, battle);
        // A battle that is not decided within 60 seconds is ended by force, which bounds the
        // length of the whole run.
        if (!game.phone.RunUntil([&] { return hand.Act(), IsOver(); }, 60)) WinAtOnce(game.phone);
        // The hand may stop with its finger still down, which would get in the way of the tap that
        // follows.
        game.player.Release();
        game.player.Tap("ResultPage/Ok");
        // The sheet does not have to come after every battle, so it is skipped only if it is
        // there.
        if (game.player.Sees("InterstitialAdSheet")) game.player.Tap("InterstitialAdSheet/Skip");
        WaitForMenu(game.phone);
        game.phone.RunFor(8);
        game.player.PressKey(ui::Key::Escape);  // The game may ask for a rating.

        // What only a headless phone keeps in memory.
        game.phone.Log().lines.clear();
        game.server->requests.clear();
        GetDevice<ProfileFiles>().Replace(sandbox::EventFile::kFile, "");
        const auto heap = mallinfo2();
        // Adds the bytes in use on the heap to those in blocks mapped separately. Freed memory
        // that the allocator keeps for reuse is left out, so the figure follows live allocations.
        last = std::int64_t(heap.uordblks + heap.hblkhd);
        if (battle == kBattlesToWarmUp) warm = last;
    }
    // Confirms that every round really counted as a finished battle; otherwise flat memory would
    // prove little.
    EXPECT_EQ(data::GamePreferences::GetFinishGameTimes(), kBattles);
    RecordProperty("bytesGained", std::to_string(last - warm));
    // Spread over the 40 battles after the warm-up, the limit allows less than 5,000 bytes each.
    EXPECT_LT(last - warm, 200'000) << "from " << warm << " bytes";
}

}  // namespace
}  // namespace zq::test
