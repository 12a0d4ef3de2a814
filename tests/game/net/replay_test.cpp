/*
 * Checks that a battle can be played again from nothing but the calls that the room relayed, and
 * that the server's judge can rely on this. `Play` lets two simulated phones fight and keeps the
 * calls, the records, the master's trace and the end as each phone saw it; `Replay` and `Judge`
 * then run the calls without phones. Later tests damage the calls or tighten the limits to see
 * when there is no outcome. The last one follows the result into the back-end, which pays a win
 * only if the replay confirms it. Battles are chosen by seed, so a change to the game can turn a
 * seed into a different battle.
 */
#include "game/net/battle_replay.h"

#include <gmock/gmock.h>

#include <future>
#include <map>
#include <sstream>

#include "apps/server/replay_judge.h"
#include "engine/json/json.h"
#include "game/data/application_model.h"
#include "game/match/army_time_manager.h"
#include "game/units/army/unit_balance.h"
#include "platform/headless/simulated_server.h"
#include "server/backend/backend_worker.h"
#include "tests/support/test_app.h"
#include "tools/duel/duel.h"
#include "tools/duel/judgement.h"

namespace zq::duel {
namespace {

using net::RelayedCall;
using net::ReplayLimits;
using net::ReplayOutcome;

/// A battle that two phones played, and how each saw its end.
struct Played {
    Outcome outcome;
    /// As the room recorded it for the back-end's judge.
    std::optional<server::RelayedBattle> recorded;
    std::vector<RelayedCall> relayed;
    std::optional<data::BattleRecords> records;
    // Only the master's trace is kept, as the one that `FirstDifference` compares with the replay.
    std::string mastersTrace;
    std::array<SeatsEnd, 2> ends;
};

/// `balance` as both phones had it from the back-end. `prepare` may change the first phone, and
/// its back-end too unless the phone `lies`.
Played Play(std::uint64_t seed, const Conditions& conditions = {},
            const data::PrefabPropertyData& balance = {},
            const std::function<void(Phone&)>& prepare = {}, bool lies = false) {
    Duel duel(test::GameContent(), seed, conditions);
    PhonePair& phones = duel.Phones();
    for (int index = 0; index < 2; ++index) {
        // Both phones get the rows before `prepare` runs and before the battle starts; rows on one
        // phone alone would make the two play different battles.
        phones[index].Ask([&] { units::ApplyUnitBalance(balance); });
    }
    if (prepare) prepare(phones[0]);
    // Left out for a phone that lies: the back-end then keeps the old levels while the phone
    // itself holds the changed ones.
    if (prepare && !lies) phones.StoreOnServer(0);
    duel.keepsTraces = true;
    phones.keepsRelayed = true;
    // Braced initialisers run from left to right, so the battle is over by the time the calls and
    // the records are read. Both keeping flags have to be set before this line.
    Played played{.outcome = duel.Play(), .relayed = phones.Relayed(), .records = phones.Records()};
    const std::string player = phones.Server().PlayerOf(2 * seed).userId;
    if (const std::optional<std::string> battle = phones.Server().Battles().BattleOf(player)) {
        played.recorded = phones.Server().Battles().Relayed(*battle);
    }
    for (int index = 0; index < 2; ++index) {
        played.ends[std::size_t(index)] = EndAsSeen(phones, index);
        // Which phone is the master is asked after the battle, by comparing addresses, since it
        // need not be the first one.
        if (&phones[index] == &phones.Master()) {
            played.mastersTrace = played.outcome.traces[std::size_t(index)];
        }
    }
    return played;
}

struct Replayed {
    // Empty if the replay came to no end that it could vouch for. The trace may still hold the
    // steps up to that point.
    std::optional<ReplayOutcome> outcome;
    std::string trace;
};

Replayed Replay(std::span<const RelayedCall> calls, const ReplayLimits& limits = {},
                const data::PrefabPropertyData& balance = {},
                const std::optional<data::BattleRecords>& records = {}) {
    Replayed replayed;
    const Judgement judgement = duel::Replay(
        test::GameContent(), calls, balance, limits,
        [&] { AppendTrace(match::ArmyTimeManager::instance()->StepCount(), replayed.trace); },
        records);
    // Holds for damaged calls too: a replay that gives up must do so without logging an error.
    EXPECT_THAT(judgement.errors, testing::IsEmpty());
    replayed.outcome = judgement.outcome;
    return replayed;
}

/// As the server asks it, of the battle that the room recorded.
server::JudgedOutcome Judge(const Played& played, const server::Settings& settings = {}) {
    // `ASSERT_TRUE` would not compile in a function that returns a value, so the failure is added
    // by hand and an empty verdict returned.
    if (!played.recorded) {
        ADD_FAILURE() << "the room recorded no battle";
        return {};
    }
    return server::ReplayJudge(settings, test::GameContent()).Judge(*played.recorded);
}

int CountOf(const std::vector<RelayedCall>& calls, int seat, net::OpponentOpCode opCode) {
    // Doubled braces stand for single ones in a format string, so op code 202 looks for
    // `[{"i":202}`. The closing brace keeps op code 20 from matching 202.
    const std::string start = fmt::format("[{{\"i\":{}}}", int(opCode));
    return int(std::ranges::count_if(calls, [&](const RelayedCall& call) {
        return call.seat == seat && call.args.starts_with(start);
    }));
}

/// The first line from the master's first traced step on in which the two differ.
std::string FirstDifference(const std::string& mastersTrace, const std::string& replayed) {
    std::istringstream master(mastersTrace);
    std::istringstream replay(replayed);
    std::string a;
    std::string b;
    std::getline(master, a);
    // The step number with its space, so that step 12 does not match a line of step 120. Lines of
    // the replay before the master's first traced step are skipped, not reported.
    const std::string firstStep = a.substr(0, a.find(' ') + 1);
    while (std::getline(replay, b) && !b.starts_with(firstStep)) continue;
    while (a == b && !a.empty()) {
        // Cleared by hand because a failed `getline` need not empty the string. When both traces
        // end together, both are empty and the result is ""; when one is longer, its next line is
        // reported against ''.
        if (!std::getline(master, a)) a.clear();
        if (!std::getline(replay, b)) b.clear();
    }
    return a == b ? "" : fmt::format("master's phone: '{}', replay: '{}'", a, b);
}

// Compares in two ways: the judge, given what the room recorded, must know the battle and the
// towers lost; a direct replay of the relayed calls must also match in steps and trace. The phones
// have to agree with each other first, as `ends[0]` then stands for both.
void ExpectReplayedAsPlayed(const Played& played, std::string_view what,
                            const server::Settings& settings = {}) {
    ASSERT_EQ(played.outcome.difference, "") << what;
    ASSERT_EQ(played.ends[0], played.ends[1]) << what;
    const server::JudgedOutcome judged = Judge(played, settings);
    EXPECT_TRUE(judged.known) << what;
    EXPECT_EQ(judged.towersLost, played.ends[0].towersLost) << what;

    // The rows come from the same settings that the judge had, so both replays play by the same
    // balance.
    const Replayed replayed =
        Replay(played.relayed, {}, server::BalanceOf(settings), played.records);
    ASSERT_TRUE(replayed.outcome) << what;
    EXPECT_EQ(EndOf(*replayed.outcome), played.ends[0]) << what;
    EXPECT_EQ(replayed.outcome->steps, played.outcome.steps) << what;
    EXPECT_EQ(FirstDifference(played.mastersTrace, replayed.trace), "") << what;
}

/// Steps of a battle that reaches time-up, three minutes after the start.
constexpr int kStepsToTimeUp = 180 * 25;

TEST(Judge, ReplaysABattleAsBothPhonesSawIt) {
    const Played played = Play(33);
    // What this battle is here for: it runs to time-up, and both phones fix positions.
    ASSERT_GT(played.outcome.steps, kStepsToTimeUp);
    ASSERT_GT(CountOf(played.relayed, 0, net::OpponentOpCode::FixPosition), 0);
    ASSERT_GT(CountOf(played.relayed, 1, net::OpponentOpCode::FixPosition), 0);

    ExpectReplayedAsPlayed(played, "seed 33");
    const server::JudgedOutcome judged = Judge(played);
    // A step lasts 40 ms, 25 to the second, so the 4500 steps to time-up make 180,000 ms.
    EXPECT_GE(judged.lastedMs, 180'000) << "it lasted to time-up";
    EXPECT_LE(judged.lastedMs, played.outcome.steps * 40) << "and no longer than its steps";
}

TEST(LongJudge, ReplaysBattlesPlayedOnAnyNetwork) {
    // Rows without field names depend on the order of the fields in `Conditions`: the second has a
    // round trip of 600, a jitter of 100 and frame rates of 15 and 20.
    const std::pair<std::uint64_t, Conditions> battles[] = {
        {1, {}},
        {2, {600, 100, {15, 20}, 1000}},
        {5, {400, 50, {30, 20}, 4000}},
        {6, {.roundTrip = 200, .jitter = 50, .framesPerSecond = {45, 30}, .hold = 5000}},
        {7, {.roundTrip = 300, .jitter = 20, .framesPerSecond = {30, 60}, .stall = 5000}},
        {8, {.roundTrip = 200, .jitter = 20, .oneWay = 1200}},
    };
    for (const auto& [seed, conditions] : battles) {
        ExpectReplayedAsPlayed(Play(seed, conditions), fmt::format("seed {}", seed));
    }
}

TEST(Judge, PlaysWithTheBalanceRowsOfTheBackEnd) {
    const server::Settings settings{
        .armyBalance = {{.prefabName = "LaneTower", .health = 1500},
                        {.prefabName = "Soldiers", .damage = 90, .moveSpeed = 2.5}},
        .generalBalance = {{.prefabName = "Nelson", .spawnArmyBaseLevel = 5}}};
    const Played played = Play(4, {}, server::BalanceOf(settings));

    ExpectReplayedAsPlayed(played, "tuned", settings);
    // Without them it is another battle, which may even outlast the calls.
    const Replayed untuned = Replay(played.relayed);
    // Shows that the rows had an effect on this battle. If the replay ignored them on both
    // occasions, the check above could pass without proving anything.
    EXPECT_TRUE(!untuned.outcome || EndOf(*untuned.outcome) != played.ends[0]);
}

TEST(LongJudge, ReplaysBattlesOfPlayersOfDifferentLevelsAndOfTesters) {
    for (std::uint64_t seed = 10; seed < 14; ++seed) {
        // Seeds 10 and 12 have a tester, 11 and 13 do not. The changes also go to the back-end,
        // because `lies` keeps its default, so the phone and its records agree.
        const Played played = Play(seed, {}, {}, [seed](Phone& phone) {
            data::ApplicationModel& model = *phone.Ask(data::ApplicationModel::instance);
            model.userInfo.level += 3;
            model.userInfo.medal += 1;
            // A tester's level follows the other player's, on both phones alike.
            model.userInfo.isTester = seed % 2 == 0;
            model.GetCardByName(phone.general)->level += 2;
            for (const std::string& card : phone.deck) model.GetCardByName(card)->level += 1;
        });
        ExpectReplayedAsPlayed(played, fmt::format("seed {}", seed));
    }
}

TEST(LongJudge, APhoneThatClaimsHigherLevelsPlaysTheBattleOfItsRecordsEverywhere) {
    // The same seed without the claim, as the measure: the lying phone must bring about exactly
    // this battle, on both phones and in the replay.
    const Played fair = Play(12);
    const Played lying = Play(
        12, {}, {},
        [](Phone& phone) {
            data::ApplicationModel& model = *phone.Ask(data::ApplicationModel::instance);
            model.userInfo.level = 100;
            model.GetCardByName(phone.general)->level = 99;
        },
        true);
    // The back-end never heard of the levels 100 and 99, so the records passed to the replay still
    // hold the true ones.
    ExpectReplayedAsPlayed(lying, "a lying phone");
    EXPECT_EQ(lying.ends[0], fair.ends[0]);
    EXPECT_EQ(lying.outcome.steps, fair.outcome.steps);
}

// Played on first use and then shared by the tests below. They get a const reference and copy the
// calls before changing them.
const Played& ShortBattle() {
    static const Played played = Play(3);
    return played;
}

std::vector<RelayedCall> Without(std::vector<RelayedCall> calls, int seat, std::string_view name) {
    std::erase_if(calls,
                  [&](const RelayedCall& call) { return call.seat == seat && call.name == name; });
    return calls;
}

std::vector<RelayedCall> With(std::vector<RelayedCall> calls, const RelayedCall& extra) {
    // Puts the extra call before index size / 2, for instance before the sixth of ten, so that it
    // arrives while the battle is under way.
    calls.insert(calls.begin() + std::ptrdiff_t(calls.size() / 2), extra);
    return calls;
}

/// The calls without those of `seat` from its first promise past `clock` on.
std::vector<RelayedCall> PromisingUpTo(std::vector<RelayedCall> calls, int seat, float clock) {
    const std::string promise = fmt::format("[{{\"i\":{}}}", int(net::OpponentOpCode::MatchClock));
    // Captured by reference, so the flag survives if the algorithm copies the predicate. The
    // predicate relies on seeing the calls in the order in which they were relayed.
    bool isPast = false;
    std::erase_if(calls, [&](const RelayedCall& call) {
        if (call.seat == seat && !isPast && call.args.starts_with(promise)) {
            const std::size_t at = call.args.find("\"f\":");
            // The offset of 4 skips `"f":` itself, and `stof` stops after the number. A promise of
            // exactly `clock` stays, as only a later one sets the flag.
            isPast = at != std::string::npos && std::stof(call.args.substr(at + 4)) > clock;
        }
        // The first promise past `clock` is removed as well, and after it everything else from
        // this seat, whatever its kind. The other seat's calls stay.
        return call.seat == seat && isPast;
    });
    return calls;
}

/// A promise of `seat` that its inputs fall due at `clock` or later.
RelayedCall Promise(int seat, float clock) {
    return {seat, "ReceiveDataFromOpponent",
            fmt::format(R"([{{"i":{}}},{{"m":{{"1":{{"f":{}}}}}}}])",
                        int(net::OpponentOpCode::MatchClock), clock)};
}

TEST(Judge, TellsNothingOfCallsThatHoldNoWholeBattle) {
    const std::vector<RelayedCall>& calls = ShortBattle().relayed;
    const std::optional<ReplayOutcome> whole = Replay(calls).outcome;
    // If the untouched calls gave no outcome either, the empty results below would say nothing
    // about the damage.
    ASSERT_TRUE(whole);
    const float end = whole->lasted.ToFloat();
    std::vector<RelayedCall> promisedToTheEnd = PromisingUpTo(calls, 1, end);
    // A promise for exactly the end still leaves room for an input that falls due at that moment,
    // so the outcome must remain open.
    promisedToTheEnd.push_back(Promise(1, end));
    const std::vector<RelayedCall> firstHalf(calls.begin(), calls.begin() + calls.size() / 2);
    const std::vector<RelayedCall> lastSecondOnly(calls.end() - 1, calls.end());
    // Text that does not parse, or a seat other than 0 and 1, spoils the whole log. The next test
    // has calls that parse and come from a real seat, and those are merely passed over.
    const RelayedCall notJson{0, "ReceiveDataFromOpponent", "[{\"i\":202},"};
    const RelayedCall nowhere{2, "ReceiveDataFromOpponent", "[]"};
    const struct {
        const char* what;
        std::vector<RelayedCall> calls;
    } broken[] = {
        {"no calls", {}},
        {"half of them", firstHalf},
        {"the last alone", lastSecondOnly},
        {"no profile of the second seat", Without(calls, 1, "ReceiveOpponentData")},
        {"arguments that are no JSON", With(calls, notJson)},
        {"a third seat", With(calls, nowhere)},
        {"one seat's promises stop short of the end", PromisingUpTo(calls, 1, end - 1)},
        {"one seat's promises stop at the end", promisedToTheEnd},
    };
    for (const auto& [what, log] : broken) {
        EXPECT_FALSE(Replay(log).outcome) << what;
    }
}

TEST(Judge, PassesOverCallsThatNoPhoneCouldRead) {
    std::vector<RelayedCall> calls = ShortBattle().relayed;
    // All of these are well-formed JSON from seat 0 or 1. What is wrong lies deeper: a missing or
    // ill-typed value, an op code such as 999, or a method such as `Elsewhere`.
    for (
        const RelayedCall& hostile : std::initializer_list<RelayedCall>{
            {1, "ReceiveDataFromOpponent", R"([{"i":202},{"m":{"1":{"s":"Tank"}}}])"},
            {1, "ReceiveDataFromOpponent",
             R"([{"i":202},{"m":{"1":{"s":"Nuke"},"2":{"i":3},"3":{"v":[null,0,0]},"4":{"f":9}}}])"},
            {0, "ReceiveDataFromOpponent", R"([{"i":302},{"m":{"1":{"i":40}}}])"},
            {1, "ReceiveDataFromOpponent", R"([{"x":1}])"},
            {0, "ReceiveDataFromOpponent", R"([{"i":999},{"m":{}}])"},
            {1, "ReceiveOpponentData", R"([{"s":"not a profile"}])"},
            {0, "Elsewhere", "[]"},
        }) {
        calls = With(std::move(calls), hostile);
    }

    const Replayed replayed = Replay(calls);
    ASSERT_TRUE(replayed.outcome);
    // Surviving the calls is not enough; the battle must also end as it did without them.
    EXPECT_EQ(EndOf(*replayed.outcome), ShortBattle().ends[0]);
}

TEST(Judge, NamesTheSeatThatSentMoreCardsThanTheLimitAsTheLoser) {
    server::RelayedBattle battle;
    for (const RelayedCall& call : ShortBattle().relayed) {
        battle.calls.push_back({call.seat, call.name, call.args});
    }
    server::ReplayJudge judge({}, test::GameContent());
    // The same battle breaks no limit before the junk goes in, so the 1 below can only come from
    // the junk.
    EXPECT_EQ(judge.Judge(battle).breaker, -1);
    const server::RelayedCall junk{
        1, "ReceiveDataFromOpponent",
        fmt::format(R"([{{"i":{}}},{{"m":{{}}}}])", int(net::OpponentOpCode::DeployArmy))};
    // One more than the limit from the junk alone, so the count is exceeded however many cards
    // this seat really played. The calls count although their maps are empty.
    battle.calls.insert(battle.calls.begin() + std::ptrdiff_t(battle.calls.size() / 2),
                        ReplayLimits{}.mostDeploys + 1, junk);
    const server::JudgedOutcome judged = judge.Judge(battle);
    // There is no known result, and yet the judge can say who is to blame for that.
    EXPECT_FALSE(judged.known);
    EXPECT_EQ(judged.breaker, 1);
}

TEST(Judge, GivesUpOnABattleBeyondItsLimits) {
    // Each row tightens one limit and leaves the others at their defaults, so a row can only fail
    // to give up because of its own limit.
    const struct {
        const char* what;
        ReplayLimits limits;
    } tight[] = {
        {"match clock", {.longestBattle = 20}},
        {"real time", {.longestRun = 0}},
        {"cards played", {.mostDeploys = 3}},
    };
    for (const auto& [what, limits] : tight) {
        EXPECT_FALSE(Replay(ShortBattle().relayed, limits).outcome) << what;
    }
}

/// What the back-end answered: its script data, where it has some.
using Answer = std::future<Json>;

/// Sends a request as the server's own front does, through the worker that makes a win wait.
Answer Send(server::BackendWorker& worker, server::Request request) {
    // The callback outlives this function and a promise cannot be copied, so the two share it
    // through a pointer.
    auto answer = std::make_shared<std::promise<Json>>();
    Answer future = answer->get_future();
    worker.Submit(std::move(request), [answer](const server::Response& response) {
        const Json parsed = Json::Parse(response.body).value_or(Json());
        // An answer without script data is passed on whole, so that its other fields can still be
        // read; a body that is no JSON becomes an empty value.
        answer->set_value(parsed["scriptData"].IsNull() ? parsed : parsed["scriptData"]);
    });
    return future;
}

server::Request WinClaim(const std::string& token, const std::string& battle, int destroyed,
                         int lost) {
    Json body;
    body.Set("destroyTowers", destroyed).Set("beDestroyedTowers", lost);
    body.Set("remainingSeconds", 3).Set("warZone", 1).Set("battleId", battle);
    return {std::string(server::path::kEvent) + "WinGame", token, body.ToString()};
}

/// Whether it was paid, or why not.
std::string Verdict(const Json& answer) {
    return answer["isSuccess"].As<bool>() ? "paid" : answer["failReason"].As<std::string>();
}

TEST(LongJudge, PaysARoomWinOnlyWhenTheReplayOfWhatTheRoomRelayedConfirmsIt) {
    const struct {
        const char* what;
        /// Seconds after the stake at which the loser claims 3-0 while the battle goes on.
        std::optional<float> forgesAt;
        /// Whether the loser claims the win at the end; otherwise its phone never reports.
        bool forgesAtEnd;
        const char* forgersVerdict;
    } cases[] = {
        {"the loser's phone never reports", std::nullopt, false, ""},
        {"the loser claims 3-0 at 30 s", 30, false, "no replay confirmed this win"},
        {"both claim the win at the end", std::nullopt, true, "the replay of this battle ended"},
    };
    // The battle is the same in every row: the first tells who loses it.
    std::string loser;
    // Each row plays the battle afresh with its own server and worker. Their order matters: the
    // first row forges nothing and finds out the loser, whom the second needs during its battle.
    for (const auto& row : cases) {
        Duel duel(test::GameContent(), 3);
        headless::SimulatedServer& server = duel.Phones().Server();
        server.checksResults = true;
        server.Battles().SetJudge(
            std::make_shared<server::ReplayJudge>(server::Settings{}, test::GameContent()));
        server::BackendWorker worker(server.Backend());

        // Battles by token, as the stakes answered; and the results that the phones sent.
        std::map<std::string, std::string> staked;
        std::map<std::string, std::string> players;
        std::map<std::string, std::string> tokens;
        std::optional<Micros> stakedAt;
        std::map<std::string, server::Request> results;
        server.intercept = [&](const server::Request& request) -> std::optional<server::Response> {
            // Both phones' results are kept from the back-end, so the test decides when and in
            // what order they arrive. `emplace` keeps the first of each kind if a phone sends it
            // again.
            if (request.path.ends_with("Game")) {
                results.emplace(request.path.substr(request.path.rfind('/') + 1), request);
                return server::Response::Error(server::status::kFailed, "result", "held back");
            }
            const bool isLogin = request.path == server::path::kDeviceLogin;
            if (!isLogin && !request.path.ends_with("BattleMedal")) return std::nullopt;
            // Handled here in order to read the tokens and battle ids. The answer must then be
            // returned: with `nullopt` the back-end would get the same login or stake a second
            // time.
            const server::Response answer = server.Backend().Handle(request);
            const Json read = Json::Parse(answer.body).value_or(Json());
            if (isLogin) {
                players[read["token"].As<std::string>()] = read["userId"].As<std::string>();
                tokens[read["userId"].As<std::string>()] = read["token"].As<std::string>();
                return answer;
            }
            staked[request.token] = read["scriptData"]["battleId"].As<std::string>();
            // Keeps the time of the first stake; the second phone's does not move it.
            stakedAt = stakedAt.value_or(duel.Phones().Now());
            return answer;
        };
        std::optional<Json> forged;
        duel.afterFrame = [&] {
            // Forges once, in the first frame at least `forgesAt` seconds after the stake: 30
            // becomes 30,000,000 microseconds.
            if (!row.forgesAt || forged || !stakedAt ||
                duel.Phones().Now() < *stakedAt + Micros(*row.forgesAt * 1'000'000)) {
                return;
            }
            const std::string& token = tokens[loser];
            // Waits for the answer inside the frame, so the verdict falls while the battle is
            // unfinished and no replay can confirm the claim.
            forged = Send(worker, WinClaim(token, staked[token], 3, 0)).get();
        };
        const Outcome outcome = duel.Play();
        ASSERT_EQ(outcome.difference, "") << row.what;
        ASSERT_TRUE(results.contains("WinGame") && results.contains("LoseGame")) << row.what;
        const server::Request& win = results["WinGame"];
        const server::Request& loss = results["LoseGame"];
        if (loser.empty()) loser = players[loss.token];
        // The roles must be the same in every row, or the forged claim would have come from the
        // winner.
        ASSERT_EQ(players[loss.token], loser) << row.what;

        ASSERT_EQ(forged.has_value(), row.forgesAt.has_value()) << row.what;
        if (forged) {
            EXPECT_THAT(Verdict(*forged), testing::HasSubstr(row.forgersVerdict));
        }
        if (row.forgesAtEnd) {
            const Json lost = Json::Parse(loss.body).value_or(Json());
            // The loser's own counts, swapped: a report of 1 destroyed and 3 lost becomes a claim
            // of 3 destroyed and 1 lost, which mirrors its real report.
            Answer forgery = Send(worker, WinClaim(loss.token, staked[loss.token],
                                                   lost["beDestroyedTowers"].As<int>(),
                                                   lost["destroyTowers"].As<int>()));
            // Sent before the forgery's answer is awaited, so the back-end has both claims to one
            // battle, the false one first.
            Answer honest = Send(worker, win);
            EXPECT_EQ(Verdict(honest.get()), "paid") << row.what;
            EXPECT_THAT(Verdict(forgery.get()), testing::HasSubstr(row.forgersVerdict)) << row.what;
        } else {
            // The honest win is paid though the loser never reported, and also after its early
            // forgery was refused.
            EXPECT_EQ(Verdict(Send(worker, win).get()), "paid") << row.what;
        }
    }
}

}  // namespace
}  // namespace zq::duel
