#include "game/net/battle_replay.h"

#include <gmock/gmock.h>

#include <sstream>

#include "apps/server/replay_judge.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_over_manager.h"
#include "game/units/army/unit_balance.h"
#include "tests/support/test_app.h"
#include "tools/duel/duel.h"

namespace zq::duel {
namespace {

using net::RelayedCall;
using net::ReplayLimits;
using net::ReplayOutcome;
using units::PlayerSide;

/// A battle that two phones played, and how each saw its end, by seat.
struct Played {
    Outcome outcome;
    std::vector<RelayedCall> relayed;
    std::string mastersTrace;
    std::array<std::array<int, 2>, 2> towersLost{};
    std::array<match::TowerHealths, 2> towerHealths{};
};

/// `balance` as both phones had it from the back-end.
Played Play(std::uint64_t seed, const Conditions& conditions = {},
            const data::PrefabPropertyData& balance = {}) {
    Duel duel(test::GameContent(), seed, conditions);
    for (int index = 0; index < 2; ++index) {
        duel.Phones()[index].Ask([&] { units::ApplyUnitBalance(balance); });
    }
    duel.keepsTraces = true;
    Played played{.outcome = duel.Play()};
    PhonePair& phones = duel.Phones();
    played.relayed = phones.Relayed();
    for (int index = 0; index < 2; ++index) {
        Phone& phone = phones[index];
        const bool isMaster = &phone == &phones.Master();
        if (isMaster) played.mastersTrace = played.outcome.traces[std::size_t(index)];
        phone.Ask([&] {
            const match::GameOverManager& referee = *match::GameOverManager::instance();
            // The room master's side is player1 on its own phone, and player2 on the other.
            const std::array seats = isMaster
                                         ? std::array{PlayerSide::player1, PlayerSide::player2}
                                         : std::array{PlayerSide::player2, PlayerSide::player1};
            for (int seat = 0; seat < 2; ++seat) {
                played.towersLost[std::size_t(index)][std::size_t(seat)] =
                    3 - referee.GetTowersNum(seats[std::size_t(seat)]);
                for (int tower = 0; tower < 3; ++tower) {
                    played.towerHealths[std::size_t(index)][std::size_t(seat * 3 + tower)] =
                        referee.GetMainTowerHP(seats[std::size_t(seat)], tower);
                }
            }
        });
    }
    return played;
}

struct Replayed {
    std::optional<ReplayOutcome> outcome;
    std::string trace;
};

/// On a phone of its own, which plays neither side.
Replayed Replay(std::span<const RelayedCall> calls, const ReplayLimits& limits = {},
                const data::PrefabPropertyData& balance = {}) {
    test::TestApp judge;
    net::BattleReplay replay(calls, limits);
    Replayed replayed;
    replay.afterStep = [&] {
        AppendTrace(match::ArmyTimeManager::instance()->StepCount(), replayed.trace);
    };
    replayed.outcome =
        replay.Play(judge.app, balance, [&](Micros span) { judge.time->now += span; });
    return replayed;
}

/// As the server asks it.
server::JudgedOutcome Judge(const Played& played, const server::Settings& settings = {}) {
    server::RelayedBattle battle{.players = {"master", "guest"}};
    for (const RelayedCall& call : played.relayed) {
        battle.calls.push_back({call.seat, call.name, call.args});
    }
    return server::ReplayJudge(settings, test::GameContent()).Judge(battle);
}

int CountOf(const std::vector<RelayedCall>& calls, int seat, net::OpponentOpCode opCode) {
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
    const std::string firstStep = a.substr(0, a.find(' ') + 1);
    while (std::getline(replay, b) && !b.starts_with(firstStep)) continue;
    while (a == b && !a.empty()) {
        if (!std::getline(master, a)) a.clear();
        if (!std::getline(replay, b)) b.clear();
    }
    return a == b ? "" : fmt::format("master's phone: '{}', replay: '{}'", a, b);
}

void ExpectReplayedAsPlayed(const Played& played, std::string_view what,
                            const server::Settings& settings = {}) {
    ASSERT_EQ(played.outcome.difference, "") << what;
    const server::JudgedOutcome judged = Judge(played, settings);
    EXPECT_TRUE(judged.known) << what;
    EXPECT_EQ(judged.towersLost, played.towersLost[0]) << what;

    const Replayed replayed = Replay(played.relayed, {}, server::BalanceOf(settings));

    ASSERT_TRUE(replayed.outcome) << what;
    for (int phone = 0; phone < 2; ++phone) {
        EXPECT_EQ(replayed.outcome->towersLost, played.towersLost[std::size_t(phone)]) << what;
        EXPECT_EQ(replayed.outcome->towerHealths, played.towerHealths[std::size_t(phone)]) << what;
    }
    EXPECT_EQ(replayed.outcome->steps, played.outcome.steps) << what;
    EXPECT_EQ(FirstDifference(played.mastersTrace, replayed.trace), "") << what;
}

/// Steps of a battle that reaches time-up, three minutes after the start.
constexpr int kStepsToTimeUp = 180 * 25;

TEST(Judge, ReplaysABattleAsBothPhonesSawIt) {
    const Played played = Play(37);
    // What this battle is here for: it runs to time-up, and both phones fix positions.
    ASSERT_GT(played.outcome.steps, kStepsToTimeUp);
    ASSERT_GT(CountOf(played.relayed, 0, net::OpponentOpCode::FixPosition), 0);
    ASSERT_GT(CountOf(played.relayed, 1, net::OpponentOpCode::FixPosition), 0);

    ExpectReplayedAsPlayed(played, "seed 37");
}

TEST(LongJudge, ReplaysBattlesPlayedOnAnyNetwork) {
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
    EXPECT_TRUE(!untuned.outcome || untuned.outcome->towerHealths != played.towerHealths[0]);
}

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
    calls.insert(calls.begin() + std::ptrdiff_t(calls.size() / 2), extra);
    return calls;
}

TEST(Judge, TellsNothingOfCallsThatHoldNoWholeBattle) {
    const std::vector<RelayedCall>& calls = ShortBattle().relayed;
    const std::vector<RelayedCall> firstHalf(calls.begin(), calls.begin() + calls.size() / 2);
    const std::vector<RelayedCall> lastSecondOnly(calls.end() - 1, calls.end());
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
    };
    for (const auto& [what, log] : broken) {
        EXPECT_FALSE(Replay(log).outcome) << what;
    }
}

TEST(Judge, PassesOverCallsThatNoPhoneCouldRead) {
    std::vector<RelayedCall> calls = ShortBattle().relayed;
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
    EXPECT_EQ(replayed.outcome->towersLost, ShortBattle().towersLost[0]);
}

TEST(Judge, GivesUpOnABattleBeyondItsLimits) {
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

}  // namespace
}  // namespace zq::duel
