/*
 * Plays through the menu's treasure boxes by tapping controls against a SimulatedServer, with
 * hours passing in single frames. BoxOwner stores a player on the server and then starts the game;
 * a test taps its way to an order, takes the prizes from the opening page, and checks gems,
 * timers, notices and the number of requests. kRequests puts the same five ways of ordering
 * through double taps, failures, late answers, repeated delivery and a change of scene.
 * ExpectModelMatchesBackend then shows whether phone and server still agree.
 */
#include <gmock/gmock.h>

#include "engine/animation/animator.h"
#include "engine/ui/canvas.h"
#include "game/match/game_manager.h"
#include "game/menu/boxes/box_kinds.h"
#include "game/menu/boxes/chest_model.h"
#include "game/units/army/main_tower.h"
#include "platform/sandbox/kept_notifications.h"
#include "tests/game/menu/backend_mirror.h"
#include "tests/support/page_shots.h"

namespace zq::test {
namespace {

using data::UserInfoData;
using testing::ElementsAre;
using Health = headless::SimulatedServer::Health;
using Slots = std::array<server::SlotBox, 4>;
using Taps = std::vector<std::string>;

constexpr int kGems = 5000;
constexpr int kHour = 3600;

std::int64_t SecondsFromLaunch(int seconds) {
    return headless::SimulatedTime::kUnixAtStart / 1000 + seconds * 1000;
}

void TapAll(Driver& player, const Taps& taps) {
    for (const std::string& control : taps) player.Tap(control);
}

/// Every way to get at a box, for a player with a ready one in slot 1 and a locked one in slot 2.
const std::pair<const char*, Taps> kRequests[] = {
    {"OpenTreasureBox", {"Slot1"}},
    {"OpenTreasureBox", {"Slot2", "OpenNowButton"}},
    {"OpenFreeTreasureBox", {"FreeBox"}},
    {"BuyTreasureBox", {"ShopButton", "Boxes/rare_small_box", "OpenNowButton"}},
    {"UnlockTreasureBox", {"Slot2", "UnlockButton"}},
};

// The third value of a slot is the instant at which its unlocking ends. The 1 of the small box is
// long past, so that box is ready; the large box has none and is locked. The player has to be
// stored before Start, so that the game finds these slots when it loads.
struct BoxOwner : MenuApp<> {
    explicit BoxOwner(Slots slots = {{{"small_box", 1, 1}, {"large_box"}}}, int gems = kGems) {
        server->EditPlayer(1, [&](server::Player& stored) {
            stored.gems = gems;
            stored.slots = slots;
        });
        Start();
    }

    /// Taps the opening page until it closes. Each line is a prize and the number left.
    std::vector<std::string> TakePrizes() {
        // Looks for the page at once and does not wait for it: if it is not up, the list comes
        // back empty. Each round lets the prize settle for a second before reading it, and the
        // short run after the tap gives the page time to close, so that the loop does not go round
        // once too often.
        std::vector<std::string> seen;
        while (player.Sees("OpenBoxPage")) {
            player.WaitFor("Prize");
            phone.RunFor(1);
            seen.push_back(fmt::format("{} {} {}, {} left", player.TextOf("Prize/Type"),
                                       player.TextOf("Prize/Name"), player.TextOf("Prize/Count"),
                                       player.TextOf("CardsLeft")));
            player.Tap("OpenBoxPage/Dim");
            phone.RunFor(0.2f);
        }
        return seen;
    }
    // A single long frame, so that the timers meet the whole jump at once and hours cost no more
    // than a moment.
    void Wait(int seconds) { phone.RunFrame(seconds * kMicrosPerSecond); }
    /// In how many whole minutes, to the nearest, the scheduled notices fire.
    std::vector<std::int64_t> Notices() const {
        std::vector<std::int64_t> minutes;
        for (const auto& [id, notice] : GetDevice<sandbox::KeptNotifications>().Scheduled()) {
            const auto now = std::int64_t(data::TreasureBox::GetNowMilliseconds());
            // Half a minute is added before the division, which rounds to the nearest minute:
            // 10,859,000 ms give 181.
            minutes.push_back((notice.fireTime - now + 30'000) / 60'000);
        }
        return minutes;
    }
    void AnswerWith(const std::string& scriptData) {
        // Answers in place of the back-end for paths that end in "TreasureBox", which covers the
        // four box events. The back-end does not carry those orders out, so its player and the
        // phone's model may differ afterwards. Other requests get an empty optional and go through
        // as usual. The text is captured by copy because the function outlives this call.
        server->intercept = [=](const server::Request& request) {
            std::optional<server::Response> answer;
            if (request.path.ends_with("TreasureBox")) {
                answer = {200, fmt::format(R"({{"scriptData": {}}})", scriptData)};
            }
            return answer;
        };
    }
};

TEST(Boxes, AWonBoxUnlocksInItsOwnTimeAndOpensForNothing) {
    BoxOwner game(Slots{});
    Driver& player = game.player;
    player.Tap("BattleButton");
    player.WaitForControl("Cards/Slot1", 20);
    // A blow far beyond what tower 1 can take wins the battle at once. The player began with empty
    // slots, so the box won lands in slot 1.
    game.phone.app.Run([] {
        match::GameManager::instance()
            ->StandingTower(units::PlayerSide::player2, 1)
            ->Attacked(1e6f);
    });
    player.Tap("ResultPage/Ok", 15);
    WaitForMenu(game.phone);
    EXPECT_EQ(player.TextOf("Slot1/Locked"), "3 H");
    ExpectModelMatchesBackend(game.phone);

    TapAll(player, {"Slot1", "UnlockButton"});
    player.WaitUntilGone("BoxPage");
    // The price is a gem for each ten minutes begun, counted in whole minutes left: just under 180
    // minutes cost 18, and just under 60 cost 6.
    EXPECT_EQ(player.TextOf("Slot1/OpenNow"), "18");
    // The notice is set for about a minute after the three hours are over.
    EXPECT_THAT(game.Notices(), ElementsAre(181));
    ExpectModelMatchesBackend(game.phone);

    game.Wait(2 * kHour);
    EXPECT_EQ(player.TextOf("Slot1/OpenNow"), "6");
    game.Wait(kHour);
    EXPECT_TRUE(player.Sees("Slot1/Ready"));
    // Read before the box is opened, because a ready one must cost nothing, and a small box holds
    // no gems that could hide a charge.
    const int gems = UserInfoData::gem();
    player.Tap("Slot1");
    game.TakePrizes();
    EXPECT_EQ(UserInfoData::gem(), gems);
    EXPECT_FALSE(player.Sees("Slot1/Box"));
    EXPECT_THAT(game.Notices(), ElementsAre());
    ExpectModelMatchesBackend(game.phone);
}

TEST(Boxes, OneUnlocksAtATimeAndGemsOpenAnyAtOnce) {
    // The extra 40 seconds let start-up time pass while the countdown still shows 75 minutes. The
    // large box takes 48 of the 50 gems, and the 2 left are too few for the 8 that 75 minutes
    // cost.
    BoxOwner game({{{"huge_box", 1, SecondsFromLaunch(75 * 60 + 40)}, {"large_box"}}}, 50);
    Driver& player = game.player;
    EXPECT_EQ(player.TextOf("Slot1/Countdown"), "01:15");

    player.Tap("Slot2");
    EXPECT_EQ(player.TextOf("OpenNowButton/Value"), "48");
    // With slot 1 still unlocking, a second box can only be opened with gems.
    EXPECT_FALSE(player.Sees("UnlockButton"));
    player.Tap("OpenNowButton");
    game.TakePrizes();
    EXPECT_EQ(UserInfoData::gem(), 2);
    ExpectModelMatchesBackend(game.phone);

    TapAll(player, {"Slot1", "OpenNowButton"});
    EXPECT_EQ(player.TextOf("Messages/Toast"), "Not enough gems");
    EXPECT_TRUE(player.Sees("BoxPage"));
    // Only the first order was sent: the phone turns down the one that it cannot pay for without
    // asking the back-end.
    EXPECT_EQ(game.server->CountOf("OpenTreasureBox"), 1);
}

TEST(Boxes, AnOpenPageShowsThePriceThatTheTimerHasComeToAndTheBackEndTakes) {
    BoxOwner game(Slots{{{"small_box", 1, SecondsFromLaunch(12 * 60 + 30)}}});
    Driver& player = game.player;
    player.Tap("Slot1");
    // 12:30 counts as 12 whole minutes and costs 2, 10:30 as 10 and costs 1, and 0:30 as none and
    // costs nothing. The page stays open all the while, so its price has to be kept up to date.
    EXPECT_EQ(player.TextOf("OpenNowButton/Value"), "2");
    game.Wait(2 * 60);
    EXPECT_EQ(player.TextOf("OpenNowButton/Value"), "1");
    game.Wait(10 * 60);
    EXPECT_EQ(player.TextOf("OpenNowButton/Value"), "0") << "in its last minute";
    player.Tap("OpenNowButton");
    game.TakePrizes();
    EXPECT_EQ(game.server->PlayerOf(1).gems, kGems) << "a small box gives none of its own";
    ExpectModelMatchesBackend(game.phone);
}

TEST(Boxes, TheFreeBoxComesBackInTheLastMinuteOfFourHours) {
    BoxOwner game;
    Driver& player = game.player;
    player.Tap("FreeBox");
    game.TakePrizes();
    ExpectModelMatchesBackend(game.phone);
    EXPECT_THAT(game.Notices(), ElementsAre(241));
    // Gives the coin counter time to run up to the new total.
    game.phone.RunFor(4);
    EXPECT_EQ(player.TextOf("PlayerBar/Coins/Count"), std::to_string(UserInfoData::coin()));

    const double left =
        double(UserInfoData::nextFreeBoxTime()) - data::TreasureBox::GetNowMilliseconds();
    // Leaves 90 seconds, at which a tap must not open the box yet. Another 40 seconds leave 50,
    // and within the last minute the box counts as ready.
    game.Wait(int(left / 1000) - 90);
    EXPECT_EQ(player.TextOf("FreeBox/NextGift"), "00:01");
    player.TapAt(ui::Locate(player.WaitFor("FreeBox")).ScreenBox().Centre());
    EXPECT_FALSE(player.Sees("OpenBoxPage"));

    game.Wait(40);
    player.Tap("FreeBox");
    game.TakePrizes();
    EXPECT_EQ(game.server->CountOf("OpenFreeTreasureBox"), 2);
    ExpectModelMatchesBackend(game.phone);
}

TEST(Boxes, TimersGoByTheBackEndsClockHoweverWrongThePhonesIsOrIsSet) {
    // Minutes that the phone's clock is ahead at the start, and once it has been set in the menu,
    // perhaps while the back-end cannot be reached to say what the time is.
    const struct {
        int minutesAhead, minutesAheadLater;
        bool isBackendDown;
    } cases[] = {{5, 5, false},  {-5, -5, false}, {0, 0, false}, {0, 5, false},
                 {0, -5, false}, {0, 5, true},    {0, -5, true}};
    for (const auto& [minutesAhead, minutesAheadLater, isBackendDown] : cases) {
        SCOPED_TRACE(fmt::format("{} then {}{}", minutesAhead, minutesAheadLater,
                                 isBackendDown ? ", back-end down" : ""));
        // Made apart from BoxOwner, because the error of the phone's clock is an option that has
        // to be set before the phone starts.
        const auto server = headless::SimulatedServer::Make();
        server->EditPlayer(1, [](server::Player& stored) {
            stored.slots = {{{"small_box", 1, SecondsFromLaunch(3 * 60 + 30)}}};
            stored.nextFreeBoxTime = SecondsFromLaunch(3 * 60 + 30);
        });
        headless::HeadlessOptions options = server->Phone();
        options.wallClockOffset = minutesAhead * 60 * kMicrosPerSecond;
        TestApp phone(GameContent(), options);
        Driver player(phone);
        StartGame(phone);
        const auto setClock = [later = minutesAheadLater] {
            // Sets how far the clock is ahead in all, not by how much more, so the cases with two
            // equal numbers leave it as it was.
            static_cast<headless::SimulatedClock&>(GetDevice<Clock>())
                .SetWallClockAhead(later * 60 * kMicrosPerSecond);
        };
        if (isBackendDown) {
            server->SetHealth(Health::Down);
            // Until no answer that it asked for before can come any more.
            phone.RunFor(5);
            setClock();
        } else {
            // The clock is changed while the game is in the background, as it is when a player
            // goes to the phone's settings.
            phone.Minimise();
            setClock();
            phone.Restore();
        }
        phone.RunFor(1);
        // A timer that trusted the phone would have run out with the clock five minutes ahead, and
        // would show 00:08 with it five minutes behind. The 30 seconds on top of three minutes
        // cover the time that the test has used so far.
        EXPECT_EQ(player.TextOf("Slot1/Countdown"), "00:03");
        EXPECT_EQ(player.TextOf("FreeBox/NextGift"), "00:03");
        player.TapAt(ui::Locate(player.WaitFor("FreeBox")).ScreenBox().Centre());
        player.Tap("Slot1");
        EXPECT_FALSE(player.Sees("OpenBoxPage"));
        player.Tap("BoxPage/Close");
        server->SetHealth(Health::Up);

        // Less than 30 seconds are left on both timers, inside the last minute, so each box opens
        // with a tap and no page in between.
        phone.RunFrame(3 * 60 * kMicrosPerSecond);
        player.Tap("Slot1");
        player.WaitFor("Prize");
        while (const auto point = player.Reach("OpenBoxPage/Dim")) player.TapAt(*point);
        player.Tap("FreeBox");
        player.WaitFor("Prize");
        // The slot is empty on the server too, so the back-end also found the box ready and did
        // not merely let the phone show it.
        EXPECT_EQ(server->PlayerOf(1).slots[0].kind, "");
    }
}

TEST(Boxes, EveryKindHoldsAndCostsWhatItsPagePromises) {
    BoxOwner game(Slots{}, 7000);
    game.player.Tap("ShopButton");
    for (const menu::BoxKind& kind : menu::kBoxKinds) {
        const std::string name(kind.typeName);
        SCOPED_TRACE(name);
        // The page's figures are a table of the phone's own, apart from the economy that the
        // back-end deals from, so a change to one of them has to be made in the other.
        const server::BoxKind& real = *game.server->Backend().economy.FindBox(name);
        EXPECT_EQ(std::tuple(kind.totalCards, kind.guaranteedRare, kind.guaranteedEpic),
                  std::tuple(real.cards, real.rare, real.epic));
        EXPECT_TRUE(
            kind.coinRange.ends_with(fmt::format("{} - {}", real.coins.least, real.coins.most)));
        // A kind without a price is not bought here; only its figures are compared.
        if (real.price == 0) continue;

        const int gems = UserInfoData::gem();
        game.player.Tap("Boxes/" + name);
        EXPECT_EQ(game.player.TextOf("OpenNowButton/Value"), std::to_string(real.price));
        EXPECT_FALSE(game.player.Sees("UnlockButton"));
        game.player.Tap("OpenNowButton");
        game.player.WaitFor("Stage/Chests/" + name);
        game.TakePrizes();
        // The exact difference also shows that the bought box added no gems of its own.
        EXPECT_EQ(UserInfoData::gem(), gems - real.price);
        ExpectModelMatchesBackend(game.phone);
    }
}

TEST(Boxes, PrizesComeOneForEachTapCardsFirst) {
    BoxOwner game;
    // The name that no card has is passed over and not counted, so the first of the four prizes
    // leaves three. The answer lists coins and gems before the cards, yet the cards are shown
    // first. The back-end never gave these prizes, so the model is not compared with it.
    game.AnswerWith(R"({"isSuccess": true, "treasureBox": {"coin": 120, "gem": 4, "cards": [
        {"n": "Sniper", "a": 3}, {"n": "NoSuchCard", "a": 9}, {"n": "Nuke", "a": 1}]}})");
    game.player.Tap("Slot1");
    EXPECT_THAT(game.TakePrizes(),
                ElementsAre("Rare Sniper x3, 3 left", "Epic Nuke x1, 2 left",
                            "Resource Coins x120, 1 left", "Resource Gems x4, 0 left"));

    // A box with nothing in it must not leave the player stuck: no prize comes, and a single tap
    // closes the page.
    game.AnswerWith(R"({"isSuccess": true, "treasureBox": {}})");
    game.player.Tap("FreeBox");
    game.phone.RunFor(4);
    EXPECT_FALSE(game.player.Sees("Prize"));
    game.player.Tap("OpenBoxPage/Dim");
    game.player.WaitUntilGone("OpenBoxPage", 0.5f);
}

TEST(Boxes, AnEarlyTapBringsTheFirstCardForwardAndNoSecondFollowsByItself) {
    BoxOwner game;
    game.player.Tap("Slot1");
    // Early enough that no card is out yet. The tap must then bring one within 0.4 seconds, and
    // the three quiet seconds after it show that the next card waits for a tap of its own.
    game.phone.RunFor(1.2f);
    game.player.Tap("OpenBoxPage/Dim");
    game.player.WaitFor("Prize", 0.4f);
    const std::string left = game.player.TextOf("CardsLeft");
    game.phone.RunFor(3);
    EXPECT_EQ(game.player.TextOf("CardsLeft"), left);
}

TEST(Boxes, AChestComesShutEachTimeAndOpensClosesAndShakes) {
    // Two boxes of the same kind, so that the second opening would show a chest left open by the
    // first.
    BoxOwner game({{{"small_box", 1, 1}, {"small_box", 1, 1}}});
    game.player.Tap("Slot1");
    game.TakePrizes();
    game.player.Tap("Slot2");
    SceneObject& chest = game.player.WaitFor("Stage/Chests/small_box");
    // Runs for the given time and then looks once, so the times add up: the chest is dropping at
    // 0.5 s and open at 4.5 s. After a shake it has to go back to Closed by itself.
    const auto isSoonIn = [&](const char* state, float seconds) {
        game.phone.RunFor(seconds);
        return chest.GetComponent<animation::Animator>()->IsInState(state);
    };
    EXPECT_TRUE(isSoonIn("Drop", 0.5f));
    EXPECT_TRUE(isSoonIn("Opened", 4));
    chest.GetComponent<menu::ChestModel>()->Close();
    EXPECT_TRUE(isSoonIn("Closed", 0.5f));
    chest.GetComponent<menu::ChestModel>()->Shake();
    EXPECT_TRUE(isSoonIn("Shake", 0.1f));
    EXPECT_TRUE(isSoonIn("Closed", 0.5f));
}

TEST(Boxes, ADoubleTapPaysOnce) {
    for (const auto& [event, taps] : kRequests) {
        SCOPED_TRACE(taps.back());
        BoxOwner game;
        // The answer is held back for 0.3 seconds, so that the later taps land while the first
        // order is still under way.
        game.server->delay = 300'000;
        // Leaves out the last tap, the one that places the order, so that it can be repeated at
        // one fixed point.
        TapAll(game.player, {taps.begin(), taps.end() - 1});
        const Vector2 point = game.player.WaitForControl(taps.back());
        headless::Finger(game.phone.app).TapAt(point);
        game.player.TapAt(point);
        game.player.TapAt(point);
        game.phone.RunFor(1);

        // Unlocking is free, and may be asked for again.
        const bool isUnlock = taps.back() == "UnlockButton";
        // The three unlock requests are let through, so what matters there is that they leave one
        // notice at most and the same end time on both sides.
        EXPECT_EQ(game.server->CountOf(event), isUnlock ? 3 : 1);
        EXPECT_LE(game.Notices().size(), 1u);
        ExpectModelMatchesBackend(game.phone);
    }
}

TEST(Boxes, AFailingBackEndLeavesTheModelAlone) {
    for (const auto& [event, taps] : kRequests) {
        SCOPED_TRACE(taps.back());
        BoxOwner game;
        const data::TreasureBoxSlots& slots =
            data::TreasureBoxManager::instance()->GetTreasureBoxs();
        // The tuple holds copies, even of the slots taken by reference, so the state kept in
        // before does not change along with the model.
        const auto state = [&] {
            return std::tuple(slots, data::ApplicationModel::instance()->GetArmyCards(),
                              UserInfoData::gem(), UserInfoData::coin(),
                              UserInfoData::nextFreeBoxTime());
        };
        const auto before = state();
        TapAll(game.player, {taps.begin(), taps.end() - 1});
        game.player.WaitForControl(taps.back());
        // The back-end fails only from here on, when the pages on the way are already open, so
        // that just the order itself meets the failure.
        game.server->SetHealth(Health::Failing);
        game.player.Tap(taps.back());

        game.player.WaitFor("ServerErrorPage", 2.1f);
        EXPECT_FALSE(game.player.Sees("BoxPage") || game.player.Sees("OpenBoxPage"));
        EXPECT_THAT(game.phone.TakeErrors(), ElementsAre(taps.back() == "UnlockButton"
                                                             ? "UnlockTreasureBoxFail:Network Error"
                                                             : "OpenTresureBoxFail:Network Error"));
        game.server->SetHealth(Health::Up);
        // Leaves time for anything still under way to arrive, which must not change the model
        // either.
        game.phone.RunFor(1);
        EXPECT_TRUE(state() == before);
        ExpectModelMatchesBackend(game.phone);
    }
}

// On a slow link, and from a back-end that is silent for a while and then wakes.
TEST(Boxes, AnOrderWhoseAnswerIsLateSaysSoAndThenShowsWhatItDid) {
    for (const bool isSilent : {false, true}) {
        for (const auto& [event, taps] : kRequests) {
            SCOPED_TRACE(taps.back());
            BoxOwner game;
            TapAll(game.player, {taps.begin(), taps.end() - 1});
            const Vector2 point = game.player.WaitForControl(taps.back());
            // A stalled back-end gives no answer until its health is set to Up again, while the
            // slow one answers by itself.
            if (isSilent) {
                game.server->SetHealth(Health::Stalling);
            } else {
                game.server->delay = 1'300'000;
            }
            game.player.TapAt(point);

            // Even half a minute of silence must bring no error page, since the order may still be
            // carried out and the phone cannot tell yet.
            game.phone.RunFor(isSilent ? 30 : 2.2f);
            EXPECT_EQ(game.player.TextOf("Messages/Toast"), "Headquarters has not answered yet…");
            EXPECT_FALSE(game.player.Sees("ServerErrorPage"));
            EXPECT_THAT(game.phone.TakeErrors(), ElementsAre());
            const bool isOpening = taps.back() != "UnlockButton";
            // The player need not wait, and the chest comes back when its answer does.
            if (isOpening && isSilent) {
                game.player.Tap("OpenBoxPage/Dim");
                game.player.WaitUntilGone("OpenBoxPage");
            }
            game.server->SetHealth(Health::Up);
            if (isOpening) {
                // In the silent case the player has closed the page, so it must come back by
                // itself, and with the prizes in it.
                game.player.WaitFor("OpenBoxPage");
                EXPECT_FALSE(game.TakePrizes().empty()) << "the chest opens with its prizes";
            } else {
                game.player.WaitUntilGone("BoxPage");
                EXPECT_TRUE(game.player.Sees("Slot2/Countdown"));
            }
            EXPECT_FALSE(game.player.Sees("Messages/Toast"));
            // The player tapped once, and however long the wait, the back-end must count one
            // order.
            EXPECT_EQ(game.server->CountOf(event), 1);
            EXPECT_THAT(game.phone.TakeErrors(), ElementsAre());
            ExpectModelMatchesBackend(game.phone);
        }
    }
}

TEST(Boxes, ARequestThatTheNetworkDeliversTwiceIsCarriedOutOnce) {
    for (const auto& [event, taps] : kRequests) {
        SCOPED_TRACE(taps.back());
        BoxOwner game;
        headless::SimulatedServer& server = *game.server;
        // Hands each box order to the back-end twice and gives the phone only the second answer.
        // That one must still read as a success, and a second charge or prize would show as a
        // difference between model and back-end at the end.
        server.intercept = [&server](const server::Request& request) {
            std::optional<server::Response> second;
            if (request.path.ends_with("TreasureBox")) {
                server.Backend().Handle(request);
                second = server.Backend().Handle(request);
            }
            return second;
        };
        TapAll(game.player, taps);
        game.phone.RunFor(2);
        EXPECT_FALSE(game.player.Sees("ServerErrorPage"));
        server.intercept = nullptr;
        ExpectModelMatchesBackend(game.phone);
    }
}

TEST(Boxes, ARefusalGivesItsReasonAndTheBoxStays) {
    BoxOwner game;
    // A refusal arrives as a proper answer with status 200, so it is the isSuccess field that has
    // to stop the opening, not the transport.
    game.AnswerWith(R"({"isSuccess": false, "failReason": "not today"})");
    game.player.Tap("Slot1");
    game.player.WaitFor("ServerErrorPage");
    EXPECT_THAT(game.phone.TakeErrors(), ElementsAre("OpenTresureBoxFail:not today"));
    EXPECT_TRUE(game.player.Sees("Slot1/Ready"));
}

TEST(Boxes, AnAnswerThatOutlivesItsSceneStillReachesTheModel) {
    for (const auto& [event, taps] : kRequests) {
        SCOPED_TRACE(taps.back());
        BoxOwner game;
        // A copy of the stored player, to show below that the order was really carried out.
        const server::Player before = game.server->PlayerOf(1);
        // At 0.8 seconds the answer is still out when the scene is loaded anew, so the page that
        // asked for it is gone by the time it comes.
        game.server->delay = 800'000;
        TapAll(game.player, taps);
        game.phone.LoadScene("Main");
        game.phone.RunFor(2);

        EXPECT_FALSE(game.server->PlayerOf(1) == before);
        // The box in slot 1 is gone only where the order was to open it; the other four orders
        // leave it in its place.
        EXPECT_EQ(game.player.Sees("Slot1/Box"), taps.back() != "Slot1");
        EXPECT_EQ(game.player.TextOf("PlayerBar/Coins/Count"),
                  std::to_string(UserInfoData::coin()));
        ExpectModelMatchesBackend(game.phone);
    }
}

TEST(ScreenBoxes, EveryPageInEveryLanguage) {
    ForEachLanguageAndSize([](PageShots& game) {
        game.server->EditPlayer(1, [](server::Player& stored) {
            stored.gems = kGems;
            stored.slots = {{{"small_box", 1, 1}, {"large_box", 2}, {"huge_box", 2}}};
        });
        game.Start();
        Driver& player = game.player;
        player.Tap("Slot2");
        game.Save("box-page");
        // Starts the large box, so that the page of slot 3 is next pictured as it looks while
        // another box is unlocking.
        player.Tap("UnlockButton");
        game.Save("box-slots");
        player.Tap("Slot3");
        game.Save("box-page-busy");

        player.Tap("OpenNowButton");
        game.Save("box-burst", 1.95f);
        // Taps through the prizes until one shows the part, with 0.6 seconds for each to appear.
        // The box must still have such a prize to come.
        const auto dealUntil = [&](const char* part) {
            for (; !player.Sees(part); game.phone.RunFor(0.6f)) player.Tap("OpenBoxPage/Dim");
        };
        dealUntil("Prize/Flourish");
        game.Save("box-card", 1);
        // Has to follow the Flourish, because coins and gems come only after the cards.
        dealUntil("Prize/Resource");
        game.Save("box-coins");
        player.Tap("OpenBoxPage/Dim");

        player.Tap("FreeBox");
        player.WaitFor("Prize");
        while (const auto point = player.Reach("OpenBoxPage/Dim")) player.TapAt(*point);
        // By now the page is tapped away, and four seconds let the coins finish counting before
        // the menu is pictured.
        game.Save("box-free-taken", 4);
        player.Tap("ShopButton");
        player.WaitForControl("CoinPacks/Small");
        game.Save("box-shop");
        player.Tap("Boxes/epic_huge_box");
        game.Save("box-page-shop");
    });
}

}  // namespace
}  // namespace zq::test
