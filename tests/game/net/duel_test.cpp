/*
 * Plays whole matches between two simulated phones over a network shaped by Conditions, and checks
 * that both battles come out the same. Most tests set up a Duel, change its phones or hooks, and
 * only then call Play, whose Outcome tells of differences, errors and waiting. Some also keep the
 * relayed messages and give them to Replay, to check that the judge reaches the result the phones
 * did. The seeds are fixed, so a failure can be played again.
 */
#include "tools/duel/duel.h"

#include <gmock/gmock.h>

#include "game/data/application_model.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_card.h"
#include "game/match/game_card_manager.h"
#include "game/match/game_manager.h"
#include "game/units/battlefield.h"
#include "platform/headless/simulated_server.h"
#include "tests/support/test_app.h"
#include "tools/duel/judgement.h"
#include "tools/duel/message_fuzzer.h"

namespace zq::duel {
namespace {

using testing::ContainsRegex;
using testing::IsEmpty;

/// On a calm network, neither battle waits for the other, not even for a moment.
void ExpectAgreement(std::uint64_t seed, const Conditions& conditions, bool isCalm = false) {
    const Outcome outcome = Duel(test::GameContent(), seed, conditions).Play();
    EXPECT_EQ(outcome.difference, "") << "seed " << seed;
    EXPECT_THAT(outcome.errors, IsEmpty()) << "seed " << seed;
    // A match in which nothing happened would agree too, so at least one tower must have fallen.
    EXPECT_GT(outcome.towersFallen, 0) << "seed " << seed;
    if (isCalm) {
        // Both waits must be exactly zero, with no tolerance.
        EXPECT_EQ(outcome.waited, (std::array<float, 2>{})) << "seed " << seed;
    }
}

// The leading values are the round trip and the jitter in milliseconds, then the frame rate of
// each phone.
TEST(Duel, PhonesAgreeOnAGoodNetwork) { ExpectAgreement(1, {40, 10, {30, 20}}, true); }

TEST(Duel, PhonesAgreeOnTheWorstNetwork) { ExpectAgreement(2, {600, 100, {15, 20}, 1000}, true); }

TEST(Duel, PhonesAgreeAfterACatchUpThatOutlastsTheIntro) {
    ExpectAgreement(5, {400, 50, {30, 20}, 4000});
}

/// Freezes one phone and then the other for `seconds`, with some play between, all match long.
void ExpectAgreementDespiteStalls(std::uint64_t seed, float seconds) {
    Duel duel(test::GameContent(), seed, {.roundTrip = 300});
    // The first stall comes at 12 seconds. With stalls of 3 seconds the next ones start at 22 and
    // 32, which leaves seven seconds of play in between.
    Micros nextStall = ToMicros(12.0f);
    int stalls = 0;
    duel.afterFrame = [&] {
        if (duel.Phones().Now() < nextStall) return;
        // Putting off a phone's next frame freezes it while the other runs on. The counter's
        // parity picks phone 0 first, then phone 1.
        duel.Phones()[stalls++ % 2].nextFrame += ToMicros(seconds);
        nextStall += ToMicros(seconds + 7);
    };

    EXPECT_EQ(duel.Play().difference, "") << "seed " << seed << ", stalls of " << seconds;
    // At least two stalls, so each phone has been frozen once.
    EXPECT_GT(stalls, 1);
}

TEST(Duel, PhonesAgreeThoughTheyStallInMidBattle) { ExpectAgreementDespiteStalls(6, 3); }

TEST(LongDuel, PhonesAgreeAfterStallsOfAnyLength) {
    std::uint64_t seed = 20;
    for (const float seconds : {0.5f, 1.2f, 2.0f, 8.0f, 40.0f}) {
        ExpectAgreementDespiteStalls(seed++, seconds);
    }
}

class LongDuels : public testing::TestWithParam<Conditions> {};

TEST_P(LongDuels, PhonesAgreeAtEveryStepAndNeverWait) {
    // Seeds follow from the round trip, so 250 plays 1250 to 1254. The two rows with 600 share
    // their seeds, but play them under different conditions.
    const std::uint64_t first = 1000 + GetParam().roundTrip;
    for (std::uint64_t seed = first; seed < first + 5; ++seed) {
        ExpectAgreement(seed, GetParam(), true);
    }
}

const Conditions kConditions[] = {
    {0, 0, {15, 144}, 1000},
    {20, 0, {30, 30}, 0},
    {80, 100, {30, 24}, 190},
    {250, 30, {20, 60}, 700},
    {400, 100, {45, 15}, 0},
    {600, 100, {15, 15}, 400},
    {.roundTrip = 10, .jitter = 0, .framesPerSecond = {144, 15}, .isEager = true},
    {.roundTrip = 600,
     .jitter = 100,
     .framesPerSecond = {15, 20},
     .startLag = 1000,
     .isEager = true},
};
// GoogleTest wants a different name for each row. Two rows have a round trip of 600, and the
// prefix keeps them apart as RoundTrip600 and EagerRoundTrip600.
INSTANTIATE_TEST_SUITE_P(Long, LongDuels, testing::ValuesIn(kConditions), [](const auto& row) {
    return (row.param.isEager ? "EagerRoundTrip" : "RoundTrip") +
           std::to_string(row.param.roundTrip);
});

/// Where the phones agree only because each waits for the other.
struct HardNetwork {
    const char* name;
    Conditions conditions;
};

class HardDuels : public testing::TestWithParam<HardNetwork> {};

TEST_P(HardDuels, PhonesWaitForEachOtherAndAgree) {
    for (std::uint64_t seed = 2000; seed < 2005; ++seed) {
        // Not marked as calm, so the phones may wait here as long as they agree in the end.
        ExpectAgreement(seed, GetParam().conditions);
    }
}

const HardNetwork kHardNetworks[] = {
    {"Jitter", {.roundTrip = 100, .jitter = 2500, .framesPerSecond = {30, 24}}},
    {"LateStart", {.roundTrip = 1600, .jitter = 20, .startLag = 2000}},
    {"FourSeconds",
     {.roundTrip = 4000, .jitter = 200, .framesPerSecond = {30, 20}, .startLag = 4000}},
    {"OneWay", {.roundTrip = 200, .jitter = 20, .oneWay = 1200}},
    {"Holds", {.roundTrip = 200, .jitter = 50, .framesPerSecond = {45, 30}, .hold = 5000}},
    {"Stalls", {.roundTrip = 300, .jitter = 20, .framesPerSecond = {30, 60}, .stall = 5000}},
    // Players who play right when a wait ends, and just before time-up.
    {"EagerJitter",
     {.roundTrip = 100, .jitter = 2500, .framesPerSecond = {30, 24}, .isEager = true}},
    {"EagerSlowLine",
     {.roundTrip = 2200, .jitter = 20, .framesPerSecond = {15, 60}, .isEager = true}},
    {"EagerOneWay", {.roundTrip = 300, .jitter = 100, .oneWay = 2000, .isEager = true}},
    {"EagerHolds",
     {.roundTrip = 200, .jitter = 50, .framesPerSecond = {45, 30}, .hold = 5000, .isEager = true}},
    {"EagerStalls",
     {.roundTrip = 150, .jitter = 50, .framesPerSecond = {60, 30}, .stall = 3000, .isEager = true}},
};
INSTANTIATE_TEST_SUITE_P(Long, HardDuels, testing::ValuesIn(kHardNetworks),
                         [](const auto& row) { return std::string(row.param.name); });

// Nothing can fall due before the intro's end plus the least lead of any input, so a phone that
// hears nothing at all runs that far and no further. A card played right after the intro then
// lands at the same step on both phones.
TEST(Duel, ALineHeldFromTheStartStopsTheClockOneLeadAfterTheIntro) {
    Duel duel(test::GameContent(), 7);
    PhonePair& phones = duel.Phones();
    // Play is not used here. The battle is entered by hand and run frame by frame, so that the
    // clocks can be read in between.
    phones.EnterBattle();
    Phone& held = phones[0];
    Phone& player = phones[1];
    const Micros end = phones.Now() + ToMicros(8.0f);
    phones.Server().hold = [&](std::uint64_t phone, bool toServer, Micros arrival) {
        // Whatever would reach phone 14, twice the seed, before `end` arrives at `end` instead.
        // What it sends itself still goes through on time.
        return phone == 2 * 7 && !toServer && arrival < end ? end : arrival;
    };
    const auto clock = [](Phone& phone) {
        return phone.Ask([] { return match::GameManager::instance()->TimeAfterStart(); });
    };
    Decimal heldUntil;
    bool hasPlayed = false;
    duel.afterFrame = [&] {
        if (!hasPlayed && clock(player) >= Decimal(25, 1)) {
            hasPlayed = true;
            // A card of its hand, as the other phone follows it.
            player.app.Run([&] {
                match::GameCard& slot = *match::GameCardManager::instance()->Hand().front();
                // Copied before the card leaves the panel, so its name and level are still at hand
                // for the message.
                const data::Card card = slot.GetCard();
                match::GameCardManager::instance()->RemoveCardFromPanel(slot);
                match::GameManager::instance()->SendDeployArmyToOpponent(card.name, card.level,
                                                                         {-4, 0, 2});
            });
        }
        // Overwritten on each frame while the line is held, so it ends as the clock's last reading
        // before the release.
        if (phones.Now() < end) heldUntil = clock(held);
    };
    while (duel.RunFrame() && (clock(held) < 10 || clock(player) < 10)) continue;

    ASSERT_TRUE(hasPlayed);
    const Decimal firstInput =
        held.Ask([] { return match::GameManager::instance()->firstInputTime; });
    const Decimal leastLead = 1;
    EXPECT_LT(heldUntil, firstInput + leastLead);
    // Together the two bounds allow a single step: the last one before the first input's time plus
    // the lead. Stopping a step sooner or later fails.
    EXPECT_GE(heldUntil + units::MyTime::decimalFixedDeltaTime, firstInput + leastLead);
    EXPECT_EQ(duel.Difference(), "");
}

TEST(LongDuel, PlayersOfDifferentLevelsAndTestersAgreeToo) {
    for (std::uint64_t seed = 10; seed < 18; ++seed) {
        Duel duel(test::GameContent(), seed);
        Phone& phone = duel.Phones()[0];
        data::ApplicationModel& model = *phone.Ask(data::ApplicationModel::instance);
        model.userInfo.level += 2;
        // The changes are made on one phone and before Play, so the other can learn of them only
        // through the match itself. Even seeds also make that player a tester.
        model.userInfo.medal += 1;
        model.userInfo.isTester = seed % 2 == 0;
        model.GetCardByName(phone.general)->level += 3;
        for (const std::string& card : phone.deck) model.GetCardByName(card)->level += 1;

        EXPECT_EQ(duel.Play().difference, "") << "seed " << seed;
    }
}

TEST(LongDuel, AHouseAccountWhoseGeneralDrewItsLevelIsJudgedAsBothPhonesPlayedIt) {
    for (std::uint64_t seed = 20; seed < 24; ++seed) {
        Duel duel(test::GameContent(), seed);
        duel.Phones().keepsRelayed = true;
        Phone& phone = duel.Phones()[0];
        phone.Ask(data::ApplicationModel::instance)->userInfo.isTester = true;
        // Stored before the general's level is set below, so the server's copy does not come from
        // the drawn level.
        duel.Phones().StoreOnServer(0);
        phone.Ask([&] {
            data::ApplicationModel& model = *data::ApplicationModel::instance();
            const auto range = data::ApplicationModel::TesterGeneralLevels(
                model.GetCardByName(phone.general)->rarity);
            // Even seeds take the lowest level of the range, odd ones the level above it.
            model.ResetUsedGeneralLevelForTester(range.lowest + int(seed) % 2);
            return 0;
        });
        const Outcome outcome = duel.Play();
        SCOPED_TRACE(seed);
        EXPECT_EQ(outcome.difference, "");
        const Judgement judgement = Replay(test::GameContent(), duel.Phones().Relayed(), {}, {}, {},
                                           duel.Phones().Records());
        EXPECT_TRUE(EndsAsPlayed(judgement, duel.Phones(), outcome.steps, false));
    }
}

// A phone that answers but whose clock reports stop would hold the other still for good.
TEST(LongDuel, ThePhoneWhoseClockStandsStillIsDroppedAndTheOtherPlaysOn) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        Duel duel(test::GameContent(), seed, {.mutesClock = true});
        duel.Phones().keepsRelayed = true;
        const Outcome outcome = duel.Play();
        SCOPED_TRACE(seed);
        EXPECT_EQ(outcome.difference, "");
        // A step above zero means that a phone was dropped; the test after this one expects zero,
        // with both playing to the end.
        EXPECT_GT(outcome.leaveStep, 0);
        // If phone 0 did not leave, phone 1 is taken to have, and the next line checks it.
        const int left = outcome.results[0] == "left" ? 0 : 1;
        EXPECT_EQ(outcome.results[left], "left");
        EXPECT_THAT(outcome.results[1 - left], testing::AnyOf("win", "loss", "draw"));
        EXPECT_LT(outcome.waited[1 - left], 25);
        // Nobody relays what the stayer played against after the drop, so the judge tells nothing.
        const Judgement judgement = Replay(test::GameContent(), duel.Phones().Relayed(), {}, {}, {},
                                           duel.Phones().Records());
        EXPECT_TRUE(EndsAsPlayed(judgement, duel.Phones(), outcome.steps, true));
        // The dropped phone stood still until it knew, and lost all that time.
        for (int phone = 0; phone < 2; ++phone) {
            // The tenth of a second is slack for rounding the two times to frames.
            EXPECT_LE(outcome.waited[phone], outcome.lost[phone] + 0.1f) << "phone " << phone;
        }
    }
}

// Without the reports repeated, one lost here stops both battles until the room drops a phone.
TEST(LongDuel, LostClockReportsNeverStopABattleForGood) {
    for (const std::uint64_t seed : {3, 7}) {
        const Outcome outcome =
            Duel(test::GameContent(), seed, {.roundTrip = 300, .stall = 5000, .losesClock = 100})
                .Play();
        SCOPED_TRACE(seed);
        EXPECT_EQ(outcome.difference, "");
        EXPECT_EQ(outcome.leaveStep, 0);
        EXPECT_THAT(outcome.results, testing::Each(testing::AnyOf("win", "loss", "draw")));
        // Waiting is expected here, but it has to end. Neither phone may stand still for a minute
        // in all.
        EXPECT_LT(std::max(outcome.waited[0], outcome.waited[1]), 60);
    }
}

// The honest phone refuses what the rebuilt one breaks, and the judge never sides with the cheat.
TEST(LongDuel, APhoneRebuiltToBreakARuleIsRefusedAndTheJudgeSidesWithTheOther) {
    for (const Cheat cheat : {Cheat::None, Cheat::Energy, Cheat::Level, Cheat::Card, Cheat::Hand,
                              Cheat::Past, Cheat::Zone, Cheat::Fix}) {
        SCOPED_TRACE(NameOf(cheat));
        // Even Cheat::None has a rebuilt phone, one that breaks no rule. It is the control: no
        // refusals, and full agreement.
        Duel duel(test::GameContent(), 40, {.cheat = cheat, .hasCheater = true});
        duel.Phones().keepsRelayed = true;
        const Outcome outcome = duel.Play();
        ASSERT_TRUE(outcome.cheater);
        const int honest = 1 - *outcome.cheater;
        // Each warning starts with its phone's letter, so with phone 1 honest only lines from "b:
        // " count.
        const auto refusals = std::ranges::count_if(outcome.firstWarnings, [&](const auto& line) {
            return line.starts_with(fmt::format("{}: Dropped a", "ab"[honest])) ||
                   line.starts_with(fmt::format("{}: Moved a deploy", "ab"[honest]));
        });
        EXPECT_EQ(refusals > 0, cheat != Cheat::None);
        EXPECT_EQ(outcome.Agreed(), cheat == Cheat::None);

        PhonePair& phones = duel.Phones();
        const Judgement judgement =
            Replay(test::GameContent(), phones.Relayed(), {}, {}, {}, phones.Records());
        // The judge may come to no outcome when a rule was broken, and that is accepted. If it
        // names one, it must match what the honest phone played; with no rule broken it has to
        // match in any case.
        if (judgement.outcome || cheat == Cheat::None) {
            EXPECT_TRUE(EndsAsPlayedOn(judgement, phones, honest, outcome.lastSteps[honest]));
        }
    }
}

// Shows that the comparison can fail at all, which gives the empty differences elsewhere their
// meaning.
TEST(LongDuel, ALostDeployIsReportedAsADifference) {
    const Outcome outcome = Duel(test::GameContent(), 3, {.losesFirstDeploy = true}).Play();

    EXPECT_THAT(outcome.difference, ContainsRegex("^step [0-9]+, army .*, field "));
}

TEST(LongDuel, ASeedReplaysItsMatch) {
    const auto play = [] {
        Duel duel(test::GameContent(), 4);
        // Set before Play, which hands back one trace for each phone.
        duel.keepsTraces = true;
        return duel.Play().traces;
    };
    const auto traces = play();

    EXPECT_THAT(traces[0], testing::StartsWith("1 "));
    EXPECT_NE(traces[0], traces[1]);
    // Compared inside EXPECT_TRUE, so a failure does not print two whole traces.
    EXPECT_TRUE(play() == traces);
}

TEST(Duel, HostileMessagesDoNoHarm) {
    for (const std::uint64_t seed : {1, 2}) {
        EXPECT_THAT(MessageFuzzer(test::GameContent(), seed).Run(20), IsEmpty());
    }
}

}  // namespace
}  // namespace zq::duel
