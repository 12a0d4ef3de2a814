/*
 * Plays two simulated phones against each other over a simulated room server and checks the link
 * between them: the handshake, the shared clock, malformed messages, waiting for a silent
 * opponent, departures, the chat and the tester's panels. A test usually builds a Phones pair,
 * shapes the network through its conditions or the server's hooks, moves time on with PlayTo,
 * RunFor or RunUntil, and then asks each phone for its state. Receive bypasses the network, while
 * the hooks drop, delay or merely watch real traffic. A hook stays in force until it is replaced,
 * so its order relative to PlayTo matters.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cmath>
#include <utility>

#include "engine/online/room_service.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/data/opponent_data_manager.h"
#include "game/debug/debug_info_manager.h"
#include "game/framework/network_check_manager.h"
#include "game/match/army_time_manager.h"
#include "game/match/energy_cost_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/net/latency_manager.h"
#include "game/net/photon_manager.h"
#include "game/net/start_game_photon_view.h"
#include "platform/headless/finger.h"
#include "platform/headless/simulated_server.h"
#include "tests/support/test_app.h"
#include "tools/duel/phone_pair.h"

namespace zq::net {
namespace {

using data::ApplicationModel;
using duel::Phone;
using online::Payload;
using testing::HasSubstr;
using enum OpponentOpCode;

/// Two phones that nobody plays. The test fails if either logs an error.
struct Phones : duel::PhonePair {
    explicit Phones(const duel::Conditions& conditions = {})
        : PhonePair(test::GameContent(), 1, conditions) {}
    // Runs before the PhonePair base is destroyed, so both logs can still be read. A pair built
    // inside a loop is checked at the end of each pass.
    ~Phones() {
        for (int i = 0; i < 2; ++i) EXPECT_THAT((*this)[i].Log().errors, testing::IsEmpty());
    }

    /// Until the match clock of both has passed `seconds`.
    void PlayTo(int seconds) {
        // A missing GameManager means that no battle has begun. So PlayTo can be called again with
        // a later time, and PlayTo(0) still enters the battle.
        if (!Master().Ask(match::GameManager::instance)) EnterBattle();
        // The slower clock decides; the other may already be past `seconds` on return.
        RunUntil("the clock",
                 [&] { return ClockOf(Master()) >= seconds && ClockOf(Guest()) >= seconds; });
    }
    // Needs a phone that has entered its battle, since the manager's pointer is used at once.
    static float ClockOf(Phone& phone) {
        return phone.Ask(match::ArmyTimeManager::instance)->GetTimeSinceLevelLoad().ToFloat();
    }
};

// Runs inside the phone's app, so that instance() gives this phone's manager and not the other's.
// The message never passes the server, and so neither dropCall nor hold affects it.
void Receive(Phone& phone, OpponentOpCode opCode, const Payload& payload) {
    phone.app.Run(
        [&] { PhotonManager::instance()->ReceiveDataFromOpponent(int(opCode), payload); });
}

/// The component of the active object of that name, or none.
template <class T>
T* Shown(Phone& phone, std::string_view path) {
    // The first match counts when several objects fit the path. An empty list gives null, which
    // the tests read as not on screen.
    const std::vector<SceneObject*> found = headless::Finger(phone.app).FindAll(path);
    return found.empty() ? nullptr : found.front()->GetComponent<T>();
}

/// The health of every tower at the start, the room master's first, as a phone sees them.
std::vector<float> TowersAtStart(Phone& phone, bool isMaster) {
    return phone.Ask([&] {
        const match::GameOverManager& referee = *match::GameOverManager::instance();
        std::vector<float> healths;
        // Each phone sees itself as player1. Swapping the sides for the guest puts the master's
        // three towers first in both lists, so that they compare element by element.
        for (const auto side :
             isMaster ? std::array{units::PlayerSide::player1, units::PlayerSide::player2}
                      : std::array{units::PlayerSide::player2, units::PlayerSide::player1}) {
            for (int tower = 0; tower < 3; ++tower)
                healths.push_back(referee.GetMainTowerHP(side, tower));
        }
        return healths;
    });
}

TEST(StartHandshake, BothPhonesPlayEachSeatAsTheBackEndRecordedIt) {
    // An unaltered pair supplies the tower healths that both phones of the altered pair must show.
    Phones fair;
    fair.EnterBattle();
    const std::vector<float> towers = TowersAtStart(fair.Master(), true);

    // A rebuilt phone that claims player and general level 100, beyond what the back-end holds.
    Phones phones;
    // The claim is made in the phone's own model and not stored on the server, so the back-end
    // keeps the true level. It must come before EnterBattle, when the handshake takes place.
    data::ApplicationModel& liar = *phones[0].Ask(ApplicationModel::instance);
    const int level = liar.userInfo.level;
    liar.userInfo.level = 100;
    // The level played is the card's level plus one, so 99 here claims 100.
    liar.GetCardByName(phones[0].general)->level = 99;
    phones.EnterBattle();

    for (int i = 0; i < 2; ++i) {
        // Which phone becomes the room's master is not assumed; comparing addresses tells which
        // order of sides to read.
        EXPECT_EQ(TowersAtStart(phones[i], &phones[i] == &phones.Master()), towers) << i;
    }
    const data::OpponentData& seen =
        phones[1].Ask(data::OpponentDataManager::instance)->GetOpponentData();
    EXPECT_EQ(seen.level, level);
    // The general's card has the same level number as the player in this content, hence the
    // player's true level plus one.
    EXPECT_EQ(seen.generalLevel, level + 1);
    EXPECT_EQ(phones[0].Ask([] { return ApplicationModel::instance()->GetUsedGeneral().level; }),
              level + 1);
}

TEST(StartHandshake, AHouseAccountsGeneralFightsAtTheLevelItDrewBeforeTheSearch) {
    // The level that the phone drew, as a house account's does before each search: within the
    // range of its general's rarity, beyond it, and the same draw by a player who is none.
    const struct {
        bool isTester;
        bool isInRange;
        // True only where a tester draws within the range; in the other two cases the stored level
        // must be played.
        bool isDrawnLevelPlayed;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& drawing : cases) {
        // Named, since clang 14 lets no lambda capture a structured binding.
        const bool isTester = drawing.isTester;
        const bool isInRange = drawing.isInRange;
        const bool isDrawnLevelPlayed = drawing.isDrawnLevelPlayed;
        SCOPED_TRACE(fmt::format("tester {} in range {}", isTester, isInRange));
        Phones phones;
        const std::string general = phones[0].general;
        const std::pair<int, int> levels = phones[0].Ask([&] {
            ApplicationModel& model = *ApplicationModel::instance();
            model.userInfo.isTester = isTester;
            const data::Card& card = *model.GetCardByName(general);
            const auto range = ApplicationModel::TesterGeneralLevels(card.rarity);
            // The draw must differ from the stored level, or the test could not tell which of them
            // was played. So it is the highest of the range, or the lowest if the card already
            // stands at the highest. A draw beyond the range is the highest plus ten.
            const int inRange = card.level == range.highest ? range.lowest : range.highest;
            return std::pair(card.level, isInRange ? inRange : range.highest + 10);
        });
        const int stored = levels.first;
        const int drawn = levels.second;
        // Gives the back-end the tester flag set above before the battle starts, because the seat
        // is played as the back-end has it recorded. The draw comes after this and is not stored.
        phones.StoreOnServer(0);
        phones[0].Ask([&] {
            ApplicationModel::instance()->ResetUsedGeneralLevelForTester(drawn);
            return 0;
        });
        phones.EnterBattle();

        // A stored 5 is played as 6, and a drawn 8 as 9.
        const int played = (isDrawnLevelPlayed ? drawn : stored) + 1;
        EXPECT_EQ(
            phones[0].Ask([] { return ApplicationModel::instance()->GetUsedGeneral(); }).level,
            played);
        const data::OpponentData& seen =
            phones[1].Ask(data::OpponentDataManager::instance)->GetOpponentData();
        EXPECT_EQ(seen.generalName, general);
        EXPECT_EQ(seen.generalLevel, played);
    }
}

TEST(StartHandshake, EachPhoneGetsTheOthersProfileAndTheLowerArena) {
    Phones phones;
    // The zones differ, so each phone must take the other's into account: with 4 and 2, both have
    // to settle on 2, whichever is master.
    phones[0].Ask(ApplicationModel::instance)->userInfo.warZone = 4;
    phones[1].Ask(ApplicationModel::instance)->userInfo.warZone = 2;

    phones.EnterBattle();

    for (int i = 0; i < 2; ++i) {
        const data::OpponentData& seen =
            phones[i].Ask(data::OpponentDataManager::instance)->GetOpponentData();
        const data::UserInfo& other = phones[1 - i].Ask(ApplicationModel::instance)->userInfo;
        // The whole profile is compared at once, so a field that is lost or swapped on the way
        // shows up here.
        EXPECT_EQ(seen, (data::OpponentData{other.name, other.level, other.medal,
                                            phones[1 - i].general, other.level + 1, "US"}));
        EXPECT_EQ(phones[i].Ask(ApplicationModel::instance)->battleWarZone, 2);
    }
}

TEST(StartHandshake, AProfileThatMakesNoSenseStartsNoBattle) {
    // Each pair overwrites one key of a genuine profile. The rest stays valid, so a refusal can
    // only come from that one value.
    const Payload::Entry faults[] = {{4, "Tank"}, {4, "Nobody"}, {7, 0}, {2, 1 << 30}, {1, 5}};
    for (const auto& [key, value] : faults) {
        SCOPED_TRACE(key);
        Phones phones;
        std::optional<online::RemoteCall> profile;
        // From the first profile on, this drops every call, so no genuine profile arrives and the
        // battle cannot start by itself. A later profile replaces the one kept.
        phones.Server().dropCall = [&](std::uint64_t, const online::RemoteCall& call) {
            if (call.name == "ReceiveOpponentData") profile = call;
            return profile.has_value();
        };
        phones.Meet();
        phones.RunFor(1);
        // Without this the altered profile would be dropped by the hook as well, and the phone
        // would never judge it.
        phones.Server().dropCall = {};

        std::get<Payload>(profile.value().arguments[0]).Set(key, value);
        // Sent from the second phone to the others in the room, so it reaches the first one as an
        // ordinary call from its opponent.
        phones[1].app.Run(
            [&] { GetDevice<online::RoomService>().Call(online::CallTarget::Others, *profile); });
        phones.RunFor(1);

        EXPECT_TRUE(phones[0].Log().Contains("Dropped an opponent's profile"));
        // Still null, since the refused profile must not lead into a battle.
        EXPECT_FALSE(phones[0].Ask(match::GameManager::instance));
    }
}

TEST(Latency, TheLaterPhoneCatchesUpOnce) {
    // Had nothing been made up, the lag would leave the clocks about 0.9 s apart, far outside the
    // 0.13 s allowed.
    Phones phones({.roundTrip = 200, .jitter = 0, .startLag = 900});
    phones.PlayTo(3);
    EXPECT_NEAR(Phones::ClockOf(phones[0]), Phones::ClockOf(phones[1]), 0.13f);

    // A further reply arrives with a time of 9 s. If the phone corrected its clock a second time,
    // the two would drift apart and the last check would fail.
    Receive(phones[0], StartTimeFixReply, Payload().Set(1, std::int64_t{0}).Set(2, 9.0f));
    phones.RunFor(0.2f);
    EXPECT_NEAR(Phones::ClockOf(phones[0]), Phones::ClockOf(phones[1]), 0.13f);
}

TEST(Latency, ASlowFrameAroundTheStartLeavesTheClocksTogether) {
    // Moves the stall through the first two seconds of the battle in steps of a tenth, with a new
    // pair each time, because the start messages it can delay fall at different moments.
    for (float stallFrom = 0; stallFrom < 2; stallFrom += 0.1f) {
        Phones phones({.roundTrip = 200});
        phones.EnterBattle();
        phones.RunFor(stallFrom);
        // Puts off this phone's next frame by 1.5 s while the other phone runs on.
        phones[0].nextFrame += ToMicros(1.5f);

        phones.PlayTo(4);

        EXPECT_NEAR(Phones::ClockOf(phones[0]), Phones::ClockOf(phones[1]), 0.4f) << stallFrom;
    }
}

TEST(Latency, TheRoundTripIsMeasuredAndShown) {
    const struct {
        int roundTrip;
        const char* icon;
        bool warns;
    } cases[] = {{100, "signal5", false}, {520, "signal3", false}, {1800, "signal0", true}};

    for (const auto& [roundTrip, icon, warns] : cases) {
        Phones phones({.roundTrip = roundTrip, .jitter = 0});
        phones.PlayTo(8);

        const LatencyManager& latency = *phones[0].Ask(LatencyManager::instance);
        const int measured = latency.GetCurrentLatency();
        // The measure may lie above the line's own round trip by up to 70 ms, but not below it:
        // for 520, between 520 and 590.
        EXPECT_NEAR(measured, roundTrip + 35, 35);
        // The value in seconds is capped at 1.5: a round trip of 1800 ms gives 1.500, while 520 ms
        // gives about 0.52.
        EXPECT_EQ(latency.GetLatencySeconds(), Decimal(std::min(measured, 1500), 3));
        // Under no bars, no round trip is shown.
        const ui::Label* shown = Shown<ui::Label>(phones[0], "RoundTrip");
        if (icon == std::string("signal0")) {
            EXPECT_EQ(shown, nullptr);
        } else {
            EXPECT_EQ(shown->Text(), std::to_string(measured));
        }
        EXPECT_EQ(Shown<ui::Image>(phones[0], "Signal/Bars")->GetSprite()->name, icon);
        EXPECT_EQ(Shown<ui::Image>(phones[0], "Signal/Warning") != nullptr, warns);
    }
}

TEST(Latency, AForgedEchoNeverMakesItNegative) {
    Phones phones;
    phones.EnterBattle();
    // INT64_MAX is a stamp far in the future, INT64_MIN would overflow a plain subtraction from
    // the present time, and 0 makes the ping as old as the Unix epoch.
    for (const std::int64_t stamp : {INT64_MAX, INT64_MIN, std::int64_t{0}}) {
        Receive(phones[0], LatencyEcho, Payload().Set(1, stamp));
        EXPECT_GE(phones[0].Ask(LatencyManager::instance)->GetCurrentLatency(), 0);
    }
}

TEST(OpponentMessages, ABrokenListKeepsTheFixesBeforeTheBreak) {
    const std::vector<match::FixPositionData> sent(3, {"Tank#7", {1, 0, -2}, 4.5f});
    std::vector<match::FixPositionData> fixes;

    // Key 1 holds the count. A count far beyond the entries present fails, while a negative one
    // decodes as a valid empty list.
    EXPECT_FALSE(DecodeFixes(Encode(sent).Set(1, 1'000'000), fixes));
    EXPECT_TRUE(DecodeFixes(Encode(sent).Set(1, -1), fixes));
    EXPECT_TRUE(fixes.empty());
    // The three fixes sit under keys 2 to 4, so a number under key 4 spoils only the last.
    // Decoding reports the failure but keeps the first two.
    EXPECT_FALSE(DecodeFixes(Encode(sent).Set(4, 0.5f), fixes));
    EXPECT_EQ(Encode(fixes), Encode(std::span(sent).first(2)));
}

TEST(OpponentMessages, ADeckLevelRequestIsAnsweredInItsOwnPayload) {
    Phones phones;
    phones.EnterBattle();
    Payload reply;
    // Argument 0 is the op code and argument 1 the payload. The reply is copied here on its way
    // through the server, and every call is then dropped, so nothing reaches the other phone.
    phones.Server().dropCall = [&](std::uint64_t, const online::RemoteCall& call) {
        if (*call.Argument<int>(0) == int(DeckLevelReply)) reply = *call.Argument<Payload>(1);
        return true;
    };

    Payload request = Encode(std::vector<std::string>{"Nothing", "Tank", "Smith"});
    Receive(phones[0], DeckLevelRequest, request);

    const int level = phones[0].Ask(ApplicationModel::instance)->GetArmyCard("Tank")->level;
    // The request holds the count 3 and then three names. Only Tank is answered, so the count
    // becomes 1 and key 2 holds its name and level; the old entries under keys 3 and 4 stay, since
    // the reply reuses the request's payload.
    EXPECT_EQ(reply, request.Set(1, 1).Set(2, Payload().Set(1, "Tank").Set(2, level)));
}

TEST(OpponentMessages, APaddedRequestDoesNotCostThePhoneItsConnection) {
    Phones phones;
    phones[0].Ask(ApplicationModel::instance)->userInfo.isTester = true;
    phones.PlayTo(1);
    // A reply that reuses the request's payload would carry this padding back out. Were such a
    // message too big for the room, its sender would lose the seat, and the player count at the
    // end would fall below 2.
    const std::string padding(20'000, 'x');

    Receive(phones[0], LatencyPing, Payload().Set(1, std::int64_t{1}).Set(3, padding));
    Receive(phones[0], StartTimeFixRequest, Payload().Set(1, std::int64_t{1}).Set(3, padding));
    Receive(phones[0], DeckLevelRequest, Payload().Set(1, 0).Set(3, padding));
    Receive(phones[0], DeckLevelRequest, Encode(std::vector{padding}));
    // A tester tells the other phone of a late fix by its name.
    Receive(phones[0], FixPosition, Encode(std::vector{match::FixPositionData{padding}}));
    phones.RunFor(1);

    EXPECT_EQ(phones[0].app.GetPlatform().Get<online::RoomService>().PlayerCount(), 2);
}

/// The network holds all that goes from the phone of `index`, or to it, for `seconds` from now.
void Hold(Phones& phones, int index, bool toServer, float seconds) {
    const Micros end = phones.Now() + ToMicros(seconds);
    // Captures by value, because the hook outlives this call. It takes the place of any earlier
    // hold, so two phones cannot be held by calling this twice.
    phones.Server().hold = [=](std::uint64_t phone, bool up, Micros arrival) {
        // The server numbers the phones from 2, so index 0 is phone 2 and index 1 is phone 3. In a
        // hold of 4 s, a message due after 1 s arrives at 4 s, along with the others held; one due
        // at 5 s keeps its time.
        return phone == std::uint64_t(2 + index) && up == toServer && arrival < end ? end : arrival;
    };
}

// Counts lines, not occurrences, so a test can require that a message was logged exactly once or
// not again, which Contains cannot tell.
int LinesWith(Phone& phone, std::string_view text) {
    return int(std::ranges::count_if(phone.Log().lines, [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

TEST(Waiting, ABattleThatHearsNothingOfTheOtherStandsStillSaysSoAndThenCatchesUp) {
    Phones phones({.roundTrip = 100});
    phones.PlayTo(12);
    Phone& held = phones[0];
    const auto waiting = [&] { return held.Ask(match::ArmyTimeManager::instance)->IsWaiting(); };
    const auto energy = [&] {
        return held.Ask(match::EnergyCostManager::instance)->GetFloatEnergyPoint();
    };
    const float clock = Phones::ClockOf(held);
    // Only what goes to this phone is held. Its own reports still get out, which is how the other
    // phone learns that its clock has stopped.
    Hold(phones, 0, false, 4);

    // So short a silence lies within what the opponent has already promised, so the battle must
    // run on without a sign.
    phones.RunFor(0.3f);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(Shown<Component>(held, "Waiting"), nullptr);
    phones.RunFor(1.5f);
    ASSERT_TRUE(waiting());
    const float stopped = Phones::ClockOf(held);
    const float stoppedEnergy = energy();
    // Just short of the last promise that came, 1.1 s past a clock up to a fifth of a second old.
    EXPECT_GE(stopped, clock + 0.8f);
    EXPECT_LE(stopped, clock + 1.14f);
    // Both values must be exactly equal to those before, since a wait stops the battle fully and
    // does not merely slow it.
    phones.RunFor(1.5f);
    EXPECT_EQ(Phones::ClockOf(held), stopped);
    EXPECT_EQ(energy(), stoppedEnergy);
    const auto* sign = Shown<ui::Label>(held, "Waiting/Message");
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->Text(), "Waiting for your opponent's connection…");
    EXPECT_EQ(Shown<ui::Image>(held, "Bars")->GetSprite()->name, "signal0");
    EXPECT_EQ(Shown<ui::Label>(held, "RoundTrip"), nullptr) << "no stale round trip under it";
    // The other phone hears the held one's clock stand still, and waits too.
    EXPECT_TRUE(phones[1].Ask(match::ArmyTimeManager::instance)->IsWaiting());

    const auto waited = [&] {
        return held.Ask([] { return match::ArmyTimeManager::instance()->SecondsWaited(); });
    };
    // Now 4.1 s after the hold began, so the held messages landed 0.1 s ago and the wait is over.
    phones.RunFor(0.8f);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(Shown<Component>(held, "Waiting"), nullptr);
    // The silence lasted 4 s, of which the battle played on for `stopped - clock`. If that was 1
    // s, about 3 s are owed.
    EXPECT_NEAR(waited(), 4 - (stopped - clock), 0.35f);

    // Made up as a film that runs faster for a while, never by a leap.
    float mostInFrame = 0;
    for (const Micros end = phones.Now() + ToMicros(3.2f); phones.Now() < end;) {
        const float before = Phones::ClockOf(held);
        // RunFrame tells whose frame it ran; the held phone's clock is compared over its own
        // frames only.
        if (phones.RunFrame() == 0)
            mostInFrame = std::max(mostInFrame, Phones::ClockOf(held) - before);
    }
    EXPECT_LE(mostInFrame, 0.12f);
    // By now a ping has come back in good time, and the bars and the round trip show again.
    EXPECT_NE(Shown<ui::Label>(held, "RoundTrip"), nullptr);
    EXPECT_NEAR(Phones::ClockOf(held), Phones::ClockOf(phones[1]), 0.3f);
    // 4.1 s up to the end of the hold and 3.2 s of catching up make 7.3 s, so the clock stands
    // where it would have without the hold.
    EXPECT_NEAR(Phones::ClockOf(held), clock + 7.3f, 0.3f) << "the held time is made up";
    // SecondsWaited is the time still owed, not a running total, so it falls back to nearly zero.
    EXPECT_LT(waited(), 0.1f);
}

TEST(Waiting, AnInputFallsDueNoEarlierThanTheLastPromiseThoughTheRoundTripShrinks) {
    Phones phones({.roundTrip = 1800, .jitter = 0});
    phones.PlayTo(12);
    float promised = 0;
    float deployed = 0;
    // Only watches phone 2, which is phones[0], and drops nothing. Calls of another shape lack
    // these arguments, so the pointers are checked before use.
    phones.Server().dropCall = [&](std::uint64_t phone, const online::RemoteCall& call) {
        const int* opCode = call.Argument<int>(0);
        const auto* payload = call.Argument<Payload>(1);
        if (phone != 2 || !opCode || !payload) return false;
        if (*opCode == int(MatchClock)) promised = *payload->Find<float>(1);
        if (*opCode == int(DeployArmy)) deployed = DecodeDeploy(*payload)->timeAfterStart;
        return false;
    };
    phones.RunFor(0.5f);
    const float clock = Phones::ClockOf(phones[0]);
    // On this slow line the promise runs about 2.2 s ahead of the clock, twice the lead of about
    // 1.1 s on a fast one.
    EXPECT_NEAR(promised, clock + 2.2f, 0.15f);

    // The next echo is fast, and so a card played now would have the least lead again.
    phones.Server().SetRoundTrip(100, 0);
    phones.RunUntil("a fast echo", [&] {
        return phones[0].Ask(LatencyManager::instance)->GetCurrentLatency() < 200;
    });
    // Copied before the deploy, because the hook overwrites `promised` with each new report that
    // passes.
    const float told = promised;
    phones[0].app.Run([] {
        match::GameManager::instance()->SendDeployArmyToOpponent("Tank", 1, {-5, 0, 2});
    });
    phones.RunFor(0.1f);
    // Checks the setup: the old promise must still lie beyond the least lead. Otherwise the deploy
    // could match it without having been held back by it.
    EXPECT_GT(told, Phones::ClockOf(phones[0]) + 1.1f);
    EXPECT_EQ(deployed, told);
}

TEST(Waiting, GameOverEndsTheWaitAndTheResultPageComes) {
    Phones phones({.roundTrip = 100});
    phones.PlayTo(12);
    Phone& held = phones[0];
    // Outlasts the whole test, so the wait can end only through game over and not through a late
    // report.
    Hold(phones, 0, false, 30);
    phones.RunFor(2);
    ASSERT_TRUE(held.Ask(match::ArmyTimeManager::instance)->IsWaiting());

    held.app.Run([] { match::GameOverManager::instance()->GameOver(false); });
    // The time that the wait held is given up, not made up: the page comes 2 s after game over.
    phones.RunFor(1.8f);
    EXPECT_EQ(Shown<Component>(held, "ResultPage"), nullptr);
    // Three seconds after game over in all, so the page has had time to open even though the phone
    // still hears nothing.
    phones.RunFor(1.2f);

    EXPECT_FALSE(held.Ask(match::ArmyTimeManager::instance)->IsWaiting());
    EXPECT_EQ(Shown<Component>(held, "Waiting"), nullptr);
    EXPECT_NE(Shown<Component>(held, "ResultPage"), nullptr);
}

// A phone may run only the least lead past the last report that came, and on a line of 1.9 s a
// report takes nearly that long. Reports that come often keep the battle at the pace of real time;
// as seldom as on a good line, they would make it wait. A good line needs few.
TEST(Waiting, ASlowLineKeepsPaceWithFrequentReportsAndAGoodOneSendsFew) {
    const struct {
        int roundTrip;
        // Match seconds per real second. Over the 20 s measured, 0.97 allows the clock to fall
        // behind by 0.6 s.
        float leastPace;
        float mostReportsPerSecond;
    } lines[] = {{1900, 0.97f, 21}, {100, 0.99f, 6}};
    for (const auto& [roundTrip, leastPace, mostReports] : lines) {
        SCOPED_TRACE(roundTrip);
        Phones phones({.roundTrip = roundTrip, .jitter = 0});
        phones.PlayTo(12);
        int reports = 0;
        phones.Server().dropCall = [&](std::uint64_t phone, const online::RemoteCall& call) {
            const int* opCode = call.Argument<int>(0);
            // Adds one for each clock report that the first phone sends; nothing is dropped, so
            // the count does not disturb the battle.
            reports += phone == 2 && opCode && *opCode == int(MatchClock);
            return false;
        };
        const float clock = Phones::ClockOf(phones[0]);
        constexpr float kSeconds = 20;
        phones.RunFor(kSeconds);

        EXPECT_GE((Phones::ClockOf(phones[0]) - clock) / kSeconds, leastPace);
        // Over 20 s this allows 420 reports on the slow line and 120 on the good one.
        EXPECT_LE(float(reports) / kSeconds, mostReports);
    }
}

TEST(Waiting, AnInputMadeWhileTheBattleWaitsCountsFromTheClockThatStandsStill) {
    Phones phones({.roundTrip = 100});
    phones.PlayTo(12);
    Phone& held = phones[0];
    Hold(phones, 0, false, 6);
    // Two seconds before the hold ends, so the battle is certain to be still waiting when the
    // times are read.
    phones.RunFor(4);
    ASSERT_TRUE(held.Ask(match::ArmyTimeManager::instance)->IsWaiting());
    // Both times are read in one call, so no frame can pass between them and exact equality can be
    // asked for.
    const auto [clock, present] = held.Ask([] {
        const match::GameManager& game = *match::GameManager::instance();
        return std::pair{game.TimeAfterStart(), game.PresentTimeAfterStart()};
    });
    // Else a card played now would land as much later as the battle has waited.
    EXPECT_EQ(present, clock);
}

TEST(Waiting, AClockReportThatMakesNoSenseIsDroppedWithOneLine) {
    Phones phones;
    phones.PlayTo(6);
    Phone& phone = phones[0];
    Hold(phones, 1, true, 30);  // Only the reports below reach the phone.
    // Lets the messages that had already left the server arrive, so that none of them mixes with
    // the reports made up below.
    phones.RunFor(0.5f);
    const auto mayCome = [&](float time) {
        return phone.Ask(
            [&] { return PhotonManager::instance()->MayStillSendInputFor(Decimal(time)); });
    };
    // A report of 7.5 promises that no input for an earlier time will follow. The limit itself
    // stays open: 7.48 is closed, 7.5 is not.
    Receive(phone, MatchClock, Payload().Set(1, 7.5f));
    EXPECT_FALSE(mayCome(7.48f));
    EXPECT_TRUE(mayCome(7.5f));

    const struct {
        float seconds;
        std::string_view fault;
    } reports[] = {{NAN, "no number"},         {INFINITY, "no number"},
                   {7.0f, "runs backwards"},   {-1.0f, "runs backwards"},
                   {1e9f, "beyond the match"}, {12.5f, "beyond the match"}};
    for (const auto& [seconds, fault] : reports) {
        SCOPED_TRACE(seconds);
        const int before = LinesWith(phone, "Dropped a clock report");
        Receive(phone, MatchClock, Payload().Set(1, seconds));
        EXPECT_EQ(LinesWith(phone, "Dropped a clock report"), before + 1);
        EXPECT_TRUE(phone.Log().Contains(fault));
        // A refused report must leave the earlier promise in force.
        EXPECT_TRUE(mayCome(7.5f));
    }
    // An int where a float belongs, so the payload itself fails to decode and a different line is
    // logged.
    Receive(phone, MatchClock, Payload().Set(1, 6));
    EXPECT_TRUE(phone.Log().Contains("Dropped a malformed message 191"));

    // Once the battle is over, the other phone's reports are only late.
    phone.app.Run([] { match::GameOverManager::instance()->GameOver(false); });
    const int before = LinesWith(phone, "Dropped a clock report");
    Receive(phone, MatchClock, Payload().Set(1, 1e9f));
    EXPECT_EQ(LinesWith(phone, "Dropped a clock report"), before);
}

// Reports that are lost while a promise stands still would leave both phones waiting for each
// other until the room drops one; the promise is told again within a second.
TEST(Waiting, APromiseThatStandsStillIsToldAgainSoALostReportCostsAMomentOnly) {
    Phones phones({.roundTrip = 100});
    phones.PlayTo(12);
    const auto waiting = [&](int index) {
        return phones[index].Ask(match::ArmyTimeManager::instance)->IsWaiting();
    };
    // The hook refers to this variable, so the loss can be ended later without replacing the hook.
    bool isLosing = true;
    phones.Server().dropCall = [&](std::uint64_t phone, const online::RemoteCall& call) {
        const int* opCode = call.Argument<int>(0);
        // Only the second phone's clock reports are lost. Its other messages pass, so the room
        // goes on hearing from it and does not drop it.
        return isLosing && phone == 3 && opCode && *opCode == int(MatchClock);
    };
    phones.RunFor(4);
    ASSERT_TRUE(waiting(0));
    // The first phone stops for want of reports, its own promise then stops growing, and so the
    // second phone has to wait too.
    ASSERT_TRUE(waiting(1)) << "the second phone's promise stands still";
    isLosing = false;
    const float clock = Phones::ClockOf(phones[0]);

    // Long enough for a repeat within a second, its way across, and some play after that; the
    // clock must have moved on by more than 0.3 s.
    phones.RunFor(1.6f);
    EXPECT_FALSE(waiting(0));
    EXPECT_FALSE(waiting(1));
    EXPECT_GT(Phones::ClockOf(phones[0]), clock + 0.3f);
}

// Only the room decides that a player has gone. A phone that it hears nothing of is dropped once
// the room's patience runs out, and then the other plays on, told; the dropped one says why.
TEST(Waiting, UntilTheRoomDropsAPhoneThatItHearsNothingOf) {
    Phones phones;
    // Twelve seconds is past the first ten, in which a built-in opponent would take over, so the
    // stayer is told instead.
    phones.PlayTo(12);
    Phone& stayer = phones[0];
    Phone& silent = phones[1];
    Hold(phones, 1, true, 60);
    // After 18 s of silence the room still keeps the seat: the stayer waits, with no notice and no
    // result yet. Four seconds later the patience has run out.
    phones.RunFor(18);
    ASSERT_TRUE(stayer.Ask(match::ArmyTimeManager::instance)->IsWaiting());
    EXPECT_EQ(Shown<Component>(stayer, "OpponentLeftToast"), nullptr);
    EXPECT_FALSE(silent.Ask(match::GameOverManager::instance)->IsGameOver());

    phones.RunFor(4);
    EXPECT_FALSE(stayer.Ask(match::ArmyTimeManager::instance)->IsWaiting());
    EXPECT_NE(Shown<Component>(stayer, "OpponentLeftToast"), nullptr);
    phones.RunFor(3);
    // The clock had stopped at about 13 s, so passing 16 shows that the battle plays on after the
    // notice.
    EXPECT_GT(Phones::ClockOf(stayer), 16);
    EXPECT_NE(Shown<Component>(silent, "ResultPage/LeftDropped"), nullptr);
    EXPECT_EQ(silent.Ask([] { return match::GameOverManager::instance()->ShownResult(); }), "left");
}

// The wait holds engine time, so the restart counts real time.
TEST(Waiting, AFailedConnectionCheckStillRestartsTheApp) {
    Phones phones;
    phones.PlayTo(12);
    phones.Server().SetHealth(headless::SimulatedServer::Health::Down);
    phones.RunFor(2);
    Phone& phone = phones[0];
    ASSERT_TRUE(phone.Ask(match::ArmyTimeManager::instance)->IsWaiting());
    // Asked for in the middle of the wait. The app must have left the battle scene 1.5 s later,
    // though the battle's time stands still.
    phone.app.Run([] { framework::NetworkCheckManager::instance()->CheckConnection(); });
    phones.RunFor(1.5f);
    EXPECT_NE(phone.app.Scenes().ActiveName(), "PlayGame1");
    phones.Server().SetHealth(headless::SimulatedServer::Health::Up);
}

// A phone whose own connection breaks takes its seat back, and neither side misses a message.
TEST(Waiting, APhoneWhoseConnectionBreaksRestoresItAndTheBattleGoesOn) {
    Phones phones;
    phones.PlayTo(12);
    // Phone 3 is phones[1], the one whose log must then tell of a single return.
    phones.Server().Cut(3);
    // The battle has already begun, so this only waits until both clocks reach 30, which they
    // could not do if either phone kept waiting.
    phones.PlayTo(30);
    EXPECT_EQ(LinesWith(phones[1], "Back in the room"), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(phones[i].Ask(ApplicationModel::instance)->isOpponentLeft);
        EXPECT_FALSE(phones[i].Ask(match::GameOverManager::instance)->IsGameOver());
        EXPECT_FALSE(phones[i].app.GetPlatform().Get<online::RoomService>().IsRestoring());
    }
}

TEST(OpponentLeaves, EarlyTheBuiltInOneTakesOverAndLaterThePlayerIsTold) {
    // The takeover window closes at 10 s: 0 and 9 lie within it, 11 beyond.
    for (const int second : {0, 9, 11}) {
        SCOPED_TRACE(second);
        Phones phones;
        phones.PlayTo(second);
        Phone& stayer = phones.Guest();
        int takeovers = 0;
        stayer.Ask(PhotonManager::instance)->OnOpponentLeftEarly.Subscribe(stayer.app, [&] {
            ++takeovers;
        });

        phones.Master().app.Run([] { PhotonManager::instance()->LeaveRoom(); });
        phones.RunFor(0.5f);

        EXPECT_EQ(takeovers, second < 10 ? 1 : 0);
        EXPECT_EQ(Shown<Component>(stayer, "OpponentLeftToast") != nullptr, second >= 10);
        EXPECT_TRUE(stayer.Ask(ApplicationModel::instance)->isOpponentLeft);
        // The room's master is the one that left, yet the guest must not take over that role.
        EXPECT_FALSE(stayer.Ask(match::GameManager::instance)->IsMasterClient());
    }
}

// The room drops an opponent whose connection has died once its patience runs out, and meanwhile
// the battle stands still. So the takeover window counts the battle's own time, not the wait, up
// to when the opponent was last heard from: the stayer runs on for its opponent's lead before it
// waits, the more so on a slow link.
TEST(OpponentLeaves, OneWhoseConnectionDiesEarlyIsReplacedByTheBuiltInOne) {
    struct Case {
        int cut;
        int roundTrip;
    };
    // The cut decides, not the stayer's clock. With a cut at 9.5 s the stayer plays on about a
    // second, past 10 s on its own clock, and the takeover must still come. A cut at 10.5 s is too
    // late.
    for (const auto& [cut, roundTrip] : {Case{3000, 80}, Case{6000, 80}, Case{9500, 80},
                                         Case{8000, 1500}, Case{10'500, 80}, Case{30'000, 80}}) {
        SCOPED_TRACE(fmt::format("cut at {} ms, round trip {} ms", cut, roundTrip));
        Phones phones({.roundTrip = roundTrip, .cut = cut});
        phones.EnterBattle();
        // Takeovers are counted on both phones, because the test does not assume which of them
        // loses its connection.
        std::array<int, 2> takeovers{};
        for (int i = 0; i < 2; ++i) {
            phones[i]
                .Ask(PhotonManager::instance)
                ->OnOpponentLeftEarly.Subscribe(phones[i].app, [&takeovers, i] { ++takeovers[i]; });
        }
        const auto isTold = [&](int i) {
            return phones[i].Ask(ApplicationModel::instance)->isOpponentLeft;
        };
        // The limit grows with the cut: for 3000 ms it is 43 s, which leaves 40 s for the room to
        // give up the silent phone.
        phones.RunUntil(
            "the notice", [&] { return isTold(0) || isTold(1); }, cut / 1000 + 40);
        const int stayer = isTold(0) ? 0 : 1;
        EXPECT_EQ(takeovers[stayer], cut < 10'000 ? 1 : 0);
        EXPECT_EQ(Shown<Component>(phones[stayer], "OpponentLeftToast") != nullptr, cut >= 10'000);
        // The wait must be over for good, not merely interrupted by the notice.
        phones.RunFor(5);
        EXPECT_FALSE(phones[stayer].Ask(match::ArmyTimeManager::instance)->IsWaiting());
    }
}

// Once the room has said that the opponent has gone, the battle is the stayer's alone: an outage of
// its own, past the room's patience or past the phone's tries to get back, ends nothing.
TEST(OpponentLeaves, TheStayerPlaysOnThroughAnOutageOfItsOwn) {
    for (const float seconds : {25.0f, 40.0f}) {
        SCOPED_TRACE(seconds);
        Phones phones;
        phones.PlayTo(3);
        Phone& stayer = phones.Guest();
        phones.Master().app.Run([] { PhotonManager::instance()->LeaveRoom(); });
        phones.RunFor(1);
        ASSERT_TRUE(stayer.Ask(ApplicationModel::instance)->isOpponentLeft);

        const int index = &stayer == &phones[0] ? 0 : 1;
        const Micros end = phones.Now() + ToMicros(seconds);
        // Holds both directions for this phone, whereas Hold covers only one, so the room and the
        // phone hear nothing of each other.
        phones.Server().hold = [=](std::uint64_t phone, bool, Micros arrival) {
            return phone == std::uint64_t(2 + index) && arrival < end ? end : arrival;
        };
        const float clock = Phones::ClockOf(stayer);
        phones.RunFor(seconds + 5);
        // The clock is read 5 s after the outage ends, so it may have lost less than 5 s in all; a
        // battle that waited out the outage would fail.
        EXPECT_GT(Phones::ClockOf(stayer), clock + seconds);
        EXPECT_TRUE(stayer.Log().Contains("Lost the seat in the room"));
        // Plays the match to its own end, to show that the lost seat did not decide the result.
        phones.RunUntil(
            "the end", [&] { return stayer.Ask(match::GameOverManager::instance)->IsGameOver(); },
            400);
        phones.RunFor(3);
        EXPECT_NE(stayer.Ask([] { return match::GameOverManager::instance()->ShownResult(); }),
                  "left");
    }
}

TEST(EmojiChat, WhatOnePlayerPicksShowsOnBothPhonesForAMoment) {
    Phones phones;
    phones.PlayTo(6);
    const auto pick = [&](std::string_view choice) {
        // The first tap opens the panel and the second picks from it. Half a second after each
        // lets the panel open and the choice reach the other phone.
        for (const std::string_view control : {std::string_view("ChatButton"), choice}) {
            EXPECT_TRUE(headless::Finger(phones[0].app).Tap(control)) << control;
            phones.RunFor(0.5f);
        }
    };

    pick("Phrases/Wow");
    // Picking something closes the panel, so every pick has to begin with the chat button.
    EXPECT_FALSE(Shown<Component>(phones[0], "ChatPanel"));
    EXPECT_EQ(Shown<ui::Label>(phones[0], "PlayerBubble/Phrase")->Text(), "Wow!");
    EXPECT_EQ(Shown<ui::Label>(phones[1], "OpponentBubble/Phrase")->Text(), "Wow!");

    pick("Pictures/Salute");
    // The picture takes the place of the phrase in the same bubble, although the phrase's own time
    // may not be up.
    EXPECT_FALSE(Shown<ui::Label>(phones[1], "OpponentBubble/Phrase"));
    // This message must leave the bubble as it is: the salute is still the face shown.
    Receive(phones[1], Emoji, Payload().Set(1, "victory"));
    EXPECT_EQ(Shown<ui::Image>(phones[1], "OpponentBubble/Face")->GetSprite()->name, "emojiSalute");

    phones.RunFor(3);
    EXPECT_FALSE(Shown<ui::Image>(phones[1], "OpponentBubble/Face"));
}

TEST(TesterPanels, OnlyATesterSeesTheTimingAndBothViewsOfTheTowers) {
    Phones phones;
    phones[0].Ask(ApplicationModel::instance)->userInfo.isTester = true;
    phones.PlayTo(12);
    // The text goes from the second phone to the tester's panel. Its opening bracket must arrive
    // as a square one, or it would close the colour tag of the line that shows it.
    phones[1].app.Run([] { debug::DebugInfoManager::instance()->SetDebugInfo("</color>late"); });
    // Both phones must end the match, since the panel sets the two phones' views of the towers
    // side by side.
    for (int i = 0; i < 2; ++i) {
        phones[i].app.Run([] { match::GameOverManager::instance()->GameOver(false); });
    }
    phones.RunFor(0.5f);

    const std::string lines = Shown<ui::Label>(phones[0], "Timing/Lines")->Text();
    for (const char* line : {" MyDiffSeconds", " <color=green>DiffSeconds:", "  executeTimeDiff:",
                             " <color=green>[/color>late</color>"}) {
        EXPECT_THAT(lines, HasSubstr(line));
    }
    const std::string towers = Shown<ui::Label>(phones[0], "Towers/Healths")->Text();
    const std::string theirs = towers.substr(0, towers.find('\n'));
    // Six whole numbers: three towers for each of the two sides.
    EXPECT_THAT(theirs, testing::MatchesRegex("O:([0-9]+, ){5}[0-9]+"));
    // The second line must repeat the first exactly, which shows that both phones ended with the
    // same healths in the same order.
    EXPECT_EQ(towers, theirs + "\n" + theirs);
    EXPECT_FALSE(Shown<ui::Label>(phones[1], "Timing/Lines"));
}

}  // namespace
}  // namespace zq::net
