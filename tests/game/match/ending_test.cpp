/*
 * Brings battles to an end by felled towers, time up, sudden death or surrender, and checks when
 * they end, who wins and what is paid. The fixture notes the match clock at each game over; the
 * tests then compare the result page, the local player model and the simulated server. Setting the
 * server's health or delay decides when, and whether, the answer to a result comes. The player
 * starts with 1000 medals and stakes 30 of them, so 970 is the balance until a result is paid.
 */
#include <gmock/gmock.h>

#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/treasure_box_manager.h"
#include "game/match/energy_cost_manager.h"
#include "game/match/game_card.h"
#include "game/match/game_card_manager.h"
#include "game/match/game_message_manager.h"
#include "game/match/game_over_manager.h"
#include "game/units/army/army_base.h"
#include "platform/headless/simulated_server.h"
#include "tests/game/match/battle.h"

namespace zq::match {
namespace {

using data::ApplicationModel;
using data::UserInfoData;
using headless::SimulatedServer;
using testing::Each;
using enum units::PlayerSide;

class Ending : public testing::Test {
protected:
    // The members are built before this body runs, so the scene is loaded and the managers can be
    // asked for. Game overs are noted from the end of the intro on.
    Ending() {
        battle.RunUntilPlay();
        Over().gameOverDelegate.Subscribe(phone.app, [this] { endings.push_back(battle.Clock()); });
    }

    static GameOverManager& Over() { return *GameOverManager::instance(); }
    /// The match clock at the end.
    Decimal RunToEnd() {
        // The limit lies well past the 180 seconds of a full match. Should no game over be noted,
        // at(0) throws instead of handing back a made-up time.
        EXPECT_TRUE(phone.RunUntil([&] { return Over().IsGameOver(); }, 300));
        return endings.at(0);
    }
    // Gives the medal change and the coins as shown, such as "-30 +0". Some tests call it just for
    // its wait, so that the page has got as far as the rewards before they count stars.
    std::string Rewards() {
        battle.player.WaitFor("Rewards");
        return battle.player.TextOf("MedalChange") + " " + battle.player.TextOf("Coins");
    }
    // The player's three stars come first, then the opponent's: "*--***" is one against three.
    std::string Stars() const {
        std::string stars;
        // The type is spelled out because side + number has to append a character; on a plain
        // literal it would move the pointer.
        for (const std::string side : {"ResultPage/Player/Star", "ResultPage/Opponent/Star"}) {
            for (const char number : {'1', '2', '3'}) {
                stars += battle.player.Sees(side + number) ? '*' : '-';
            }
        }
        return stars;
    }

    // The order of these members matters: the others need the phone, and the link has to be
    // provided before the battle loads its scene.
    test::TestApp phone;
    SimulatedServer& server = SimulatedServer::Of(phone.app.GetPlatform());
    test::RecordingLink link{phone};
    test::Battle battle{phone};
    // One entry for each game over, so its size also tells whether the end was announced twice.
    std::vector<Decimal> endings;
};

TEST_F(Ending, APlayerWhoKeepsPlayingCardsFellsTheCentreTowerAndIsRewarded) {
    for (int turn = 0; !Over().IsGameOver(); ++turn) {
        if (EnergyCostManager::instance()->GetCurrentEnergyPoint() >= 5) {
            // The turn counts seconds, not cards, so the slots are not used strictly in order: if
            // energy reaches 5 at turn 6, slot 2 is played.
            battle.DragCard(turn % 4, {-1, 0, 3});
        }
        phone.RunFor(1);
    }
    // An end before 180 shows that a tower decided it and not the clock.
    EXPECT_LT(endings.at(0), 180);
    EXPECT_EQ(Over().GetGameWinner(), player1);

    const std::string rewards = Rewards();
    const ApplicationModel& model = *ApplicationModel::instance();
    EXPECT_GT(model.rewardCoin, 0);
    // The change is counted from the 1000 before the battle, not from the 970 left after the
    // stake.
    EXPECT_EQ(rewards, fmt::format("+{} +{}", model.GetMedal() - 1000, model.rewardCoin));
    EXPECT_EQ(model.GetMedal(), server.PlayerOf(1).medals);
    EXPECT_EQ(Stars(), "***---");
    EXPECT_TRUE(battle.player.Sees("Victory"));
    EXPECT_FALSE(battle.player.Sees("SlotsFull"));
    EXPECT_TRUE(data::TreasureBoxManager::instance()->FindTreasureBox("treasureBox1"));
    EXPECT_EQ(data::GamePreferences::GetFinishGameTimes(), 1);

    battle.player.Tap("ResultPage/Ok");
    EXPECT_TRUE(link.hasLeft);
    EXPECT_TRUE(phone.RunUntil([&] { return phone.app.Scenes().ActiveName() == "Main"; }, 1));
}

// A result is reported whenever the back-end can be reached: one that finds it down at game over
// is sent again, once, and its answer still pays and shows.
TEST_F(Ending, AResultThatFindsTheBackEndDownIsReportedOnceItIsUp) {
    // Decimal takes digits and decimal places: this is 5.5, half a second before the check at 6.
    battle.RunUntilClock(Decimal(55, 1));
    battle.Fell(player2, 1);
    server.SetHealth(SimulatedServer::Health::Down);
    RunToEnd();
    phone.RunFor(10);
    // A request that finds the server down is not counted, so the count of 1 below is the report
    // that got through.
    EXPECT_EQ(server.CountOf("WinGame"), 0);

    server.SetHealth(SimulatedServer::Health::Up);
    const std::string rewards = Rewards();
    EXPECT_EQ(rewards, fmt::format("+{} +{}", UserInfoData::medal() - 1000,
                                   ApplicationModel::instance()->rewardCoin));
    EXPECT_GT(UserInfoData::medal(), 1000);
    EXPECT_EQ(UserInfoData::medal(), server.PlayerOf(1).medals);
    EXPECT_EQ(server.CountOf("WinGame"), 1);
}

TEST_F(Ending, AFallenCentreTowerEndsTheBattleAtTheNextWholeSecondAndTakesItsLanesAlong) {
    battle.RunUntilClock(Decimal(55, 1));
    battle.Fell(player2, 0);
    battle.Fell(player1, 1);
    // Both healths are read while the battle still runs, as the report has to carry them
    // unchanged.
    const float centre = battle.Tower(player2, 1).currentHealth;
    const float lane = battle.Tower(player2, 2).currentHealth;

    EXPECT_EQ(RunToEnd(), 6);
    // Player 1's three towers come first, then player 2's. Player 1 lost just the centre, yet its
    // lanes are reported as 0 too; player 2 has 0 only for the lane that was felled.
    EXPECT_THAT(link.towerReports, testing::ElementsAre(TowerHealths{0, 0, 0, 0, centre, lane}));
    const std::string rewards = Rewards();
    EXPECT_THAT(rewards, testing::StartsWith(fmt::format("-{} +", 1000 - UserInfoData::medal())));
    EXPECT_EQ(UserInfoData::medal(), server.PlayerOf(1).medals);
    EXPECT_EQ(server.CountOf("LoseGame"), 1);
    EXPECT_EQ(Stars(), "*--***");
    EXPECT_FALSE(battle.player.Sees("Rewards/Box"));
}

TEST_F(Ending, WhenBothCentreTowersFallEveryTowerDoesAndItIsADraw) {
    // No time is run between the two blows, so both centres are down by the time the battle is
    // judged.
    battle.Fell(player1, 1);
    battle.Fell(player2, 1);

    EXPECT_EQ(RunToEnd(), 5);
    // Two towers were struck, but all six are reported as fallen.
    EXPECT_THAT(link.towerReports.at(0), Each(0));
    battle.player.WaitFor("Draw");
    // A draw is reported to the server as WinGame.
    EXPECT_EQ(server.CountOf("WinGame"), 1);
}

TEST_F(Ending, TheLeaderWinsAtTimeUp) {
    // Both lanes fall but the centre stands, so the battle has to go on to the full 180 seconds.
    battle.Fell(player2, 0);
    battle.Fell(player2, 2);
    battle.RunUntilClock(170);
    EXPECT_EQ(battle.player.TextOf("Announcement"), "10");
    EXPECT_EQ(battle.player.TextOf("Countdown"), "00:10");

    EXPECT_EQ(RunToEnd(), 180);
    // An untouched tower shows that sudden death, which hurts every tower, never began.
    EXPECT_EQ(battle.Tower(player1, 0).currentHealth, battle.Tower(player1, 0).health);
    Rewards();
    EXPECT_EQ(Stars(), "**----");
}

TEST_F(Ending, SuddenDeathWearsEveryTowerDownUntilOneSideLeads) {
    // Each blow takes 50, so this tower goes from 120 to 70 to 20 and falls at the third, at
    // 181.04. The undamaged towers lose 150 by then and stand, which gives player 2 the lead.
    battle.Tower(player1, 0).currentHealth = 120;
    battle.RunUntilClock(180);
    EXPECT_EQ(battle.player.TextOf("Announcement"), "Sudden death!");

    // Blows at 180, 180.52 and 181.04, and the leader is seen a step later.
    EXPECT_EQ(RunToEnd(), Decimal(18108, 2));
    EXPECT_EQ(Over().GetGameWinner(), player2);
    EXPECT_EQ(battle.Tower(player2, 1).currentHealth, battle.Tower(player2, 1).health - 150);
    EXPECT_EQ(battle.player.TextOf("Countdown"), "00:00");
}

TEST_F(Ending, ACentreTowerThatFallsBetweenTwoChecksInSuddenDeathTakesItsLanesAlong) {
    battle.RunUntilClock(180);
    ASSERT_EQ(battle.player.TextOf("Announcement"), "Sudden death!");
    // At 180.2 the tower check at 180 is past and the one at 181 is still to come.
    battle.RunUntilClock(Decimal(18020, 2));
    battle.Fell(player2, 1);

    EXPECT_LT(RunToEnd(), 181) << "sudden death ends it before the next tower check";
    EXPECT_EQ(Over().GetPlayer2TowersNum(), 0);
    Rewards();
    EXPECT_EQ(Stars(), "***---") << "the winner is paid for three towers";
}

TEST_F(Ending, ASurrenderLosesTheStakeAtOnceAndTellsNobody) {
    // The second call stands for an end that arrives after the surrender. It has to be ignored:
    // one ending is noted and the stake is lost once.
    phone.app.Run([] {
        Over().SurrenderGame();
        Over().GameOver(false);
    });
    EXPECT_TRUE(battle.player.Sees("ResultPage"));
    EXPECT_EQ(Rewards(), "-30 +0");

    EXPECT_EQ(endings.size(), 1u);
    EXPECT_EQ(UserInfoData::medal(), 970);
    // Neither the server nor the other phone gets a result from a surrender.
    EXPECT_EQ(server.CountOf("WinGame") + server.CountOf("LoseGame"), 0);
    EXPECT_TRUE(link.towerReports.empty());
}

TEST_F(Ending, ASurrenderShowsItsTitleAndRewardsAtOnceAndTakesDownTheToastsOfPlay) {
    GameMessageManager& toasts = *GameMessageManager::instance();
    phone.app.Run([&] {
        toasts.ShowEnergyCostNotEnoughMessage();
        toasts.ShowMessage("1:00");
    });
    // Without this check the toast's absence below would prove nothing.
    ASSERT_TRUE(battle.player.Sees("EnergyToast/Body"));
    phone.app.Run([] { Over().SurrenderGame(); });
    phone.RunFor(0.3f);

    EXPECT_TRUE(battle.player.Sees("ResultPage/Defeat"));
    EXPECT_TRUE(battle.player.Sees("Rewards"));
    EXPECT_FALSE(battle.player.Sees("EnergyToast/Body"));
    EXPECT_FALSE(battle.player.Sees("Announcement"));
    // Once the battle is over, a new toast must not come up either.
    phone.app.Run([&] { toasts.ShowEnergyCostNotEnoughMessage(); });
    EXPECT_FALSE(battle.player.Sees("EnergyToast/Body"));
}

// Does without the fixture, whose constructor runs into play at once: here the medals have to be
// lowered first, on the server and on the phone alike.
TEST(Stake, APlayerWithFewMedalsStakesThoseAndNeverOwesAny) {
    test::TestApp phone;
    SimulatedServer& server = SimulatedServer::Of(phone.app.GetPlatform());
    test::RecordingLink link{phone};
    test::Battle battle{phone};
    server.EditPlayer(1, [](server::Player& player) { player.medals = 10; });
    UserInfoData::medal() = 10;
    battle.RunUntilPlay();
    phone.RunFor(0.5f);
    // With 10 medals the stake is 10 and not 30, which leaves 0 instead of -20.
    EXPECT_EQ(UserInfoData::medal(), 0);

    battle.Fell(player2, 1);
    battle.player.WaitFor("Rewards", 15);
    EXPECT_EQ(UserInfoData::medal(), server.PlayerOf(1).medals);
}

TEST_F(Ending, RewardsWaitForALateAnswer) {
    server.SetHealth(SimulatedServer::Health::Stalling);
    battle.Fell(player1, 1);
    // The way home opens even while the answer is held back; only the rewards wait for it.
    battle.player.WaitForControl("ResultPage/Ok", 15);
    EXPECT_FALSE(battle.player.Sees("Rewards"));

    server.SetHealth(SimulatedServer::Health::Up);
    EXPECT_THAT(Rewards(), testing::StartsWith("-"));
}

// The back-end pays a result however late the phone hears of it, so the page shows what it paid.
TEST_F(Ending, AWinAnsweredPastTheTimeOutSaysSoAndThenShowsWhatWasPaid) {
    battle.Fell(player2, 1);
    // The answer comes after the stars, which take five seconds from the end.
    server.delay = 3'000'000;
    battle.player.WaitFor("ResultPage/AnswerLate", 15);
    EXPECT_EQ(battle.player.TextOf("ResultPage/AnswerLate"), "Headquarters has not answered yet…");
    EXPECT_FALSE(battle.player.Sees("Rewards"));

    battle.player.WaitUntilGone("ResultPage/AnswerLate");
    // Taken after the late note has gone, so that it holds the player as paid.
    const server::Player paid = server.PlayerOf(1);
    const ApplicationModel& model = *ApplicationModel::instance();
    EXPECT_EQ(Rewards(), fmt::format("+{} +{}", paid.medals - 1000, model.rewardCoin));
    EXPECT_EQ(battle.player.TextOf("Rewards/Gems"), fmt::format("+{}", model.rewardGem));
    EXPECT_GT(model.rewardGem, 0);
    EXPECT_EQ(battle.player.TextOf("ResultPage/Player/Medals"), std::to_string(paid.medals));
    EXPECT_EQ(UserInfoData::medal(), paid.medals);
    EXPECT_TRUE(data::TreasureBoxManager::instance()->FindTreasureBox("treasureBox1"));
    EXPECT_EQ(server.CountOf("WinGame"), 1);
}

TEST_F(Ending, AResultAnsweredAfterThePlayerWentHomeIsCreditedThere) {
    // Coins and gems are compared by how much they grew, because the login set-up makes only the
    // medals equal on both sides. Medals can therefore be compared outright.
    const server::Player before = server.PlayerOf(1);
    const int coins = UserInfoData::coin();
    const int gems = UserInfoData::gem();
    battle.Fell(player2, 1);
    server.SetHealth(SimulatedServer::Health::Stalling);
    battle.player.WaitForControl("ResultPage/Ok", 15);
    battle.player.Tap("ResultPage/Ok");
    ASSERT_TRUE(phone.RunUntil([&] { return phone.app.Scenes().ActiveName() == "Main"; }, 5));
    phone.RunFor(1);

    server.SetHealth(SimulatedServer::Health::Up);
    phone.RunFor(10);
    const server::Player paid = server.PlayerOf(1);
    // If nothing had been paid, the sums below would hold even without any credit.
    ASSERT_GT(paid.gems, before.gems);
    EXPECT_EQ(UserInfoData::coin(), coins + paid.coins - before.coins);
    EXPECT_EQ(UserInfoData::gem(), gems + paid.gems - before.gems);
    EXPECT_EQ(UserInfoData::medal(), paid.medals);
    EXPECT_EQ(battle.player.TextOf("PlayerBar/Gems/Count"), std::to_string(UserInfoData::gem()));
    EXPECT_EQ(battle.player.TextOf("PlayerBar/Coins/Count"), std::to_string(UserInfoData::coin()));
}

TEST_F(Ending, AFailedResultChangesNothingAndStillLeadsHome) {
    server.SetHealth(SimulatedServer::Health::Failing);
    battle.Fell(player2, 1);
    battle.player.WaitForControl("ResultPage/Ok", 15);

    EXPECT_FALSE(battle.player.Sees("Rewards"));
    EXPECT_TRUE(battle.player.Sees("ResultPage/Refused"));
    // The stake was taken at the start and stays taken: 1000 - 30.
    EXPECT_EQ(UserInfoData::medal(), 970);
    EXPECT_EQ(ApplicationModel::instance()->rewardCoin, 0);
    battle.player.Tap("ResultPage/Ok");
    EXPECT_TRUE(phone.RunUntil([&] { return phone.app.Scenes().ActiveName() == "Main"; }, 1));
}

// A start of the server hands back the stake of a battle that its new book cannot pay, and refuses
// the result. The page says so, and the phone takes the back-end's numbers, on the page and at
// home.
TEST_F(Ending, ARefusedResultSaysSoAndThePhoneShowsTheBackEndsMedals) {
    phone.RunFor(0.5f);
    ASSERT_EQ(UserInfoData::medal(), 970);
    // The exchange hands back the 30 and clears the stake in one step, so the server is at 1000
    // again and has no stake left to settle when the result comes in.
    server.EditPlayer(1, [](server::Player& player) {
        player.AddMedals(std::exchange(player.stake, server::Player::kNoStake));
    });
    battle.Fell(player2, 1);
    battle.player.WaitFor("ResultPage/Refused", 15);

    EXPECT_EQ(battle.player.TextOf("ResultPage/Refused"),
              "Headquarters did not accept this result.");
    EXPECT_FALSE(battle.player.Sees("Rewards"));
    EXPECT_FALSE(battle.player.Sees("ResultPage/AnswerLate"));
    // The phone stood at 970, so 1000 can only have come from the back-end.
    EXPECT_EQ(UserInfoData::medal(), 1000);
    EXPECT_EQ(battle.player.TextOf("ResultPage/Player/Medals"), "1000");
    EXPECT_EQ(ApplicationModel::instance()->rewardCoin, 0);

    battle.player.Tap("ResultPage/Ok");
    ASSERT_TRUE(phone.RunUntil([&] { return phone.app.Scenes().ActiveName() == "Main"; }, 1));
    phone.RunFor(1);
    EXPECT_EQ(battle.player.TextOf("Profile/Medals/Value"), "1000");
    EXPECT_EQ(server.PlayerOf(1).medals, 1000);
}

TEST_F(Ending, AWinWithEverySlotTakenSaysSo) {
    // The slots are filled on the server alone, so the phone has to learn from there that no box
    // could be given.
    server.EditPlayer(1, [&](server::Player& player) {
        for (auto& slot : player.slots) slot.kind = server.Backend().economy.wonBoxes.front();
    });
    battle.Fell(player2, 1);
    battle.player.WaitFor("Rewards/Box/SlotsFull", 15);
}

}  // namespace
}  // namespace zq::match
