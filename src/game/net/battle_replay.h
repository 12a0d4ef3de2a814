#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/core/platform.h"
#include "engine/online/remote_call.h"
#include "game/data/battle_records.h"
#include "game/data/fake_battle_log.h"
#include "game/data/records.h"
#include "game/match/opponent_link.h"
#include "game/net/opponent_messages.h"

namespace zq {
class App;
}

namespace zq::net {

/// One call that a room relayed in a battle, as the room protocol carried it.
struct RelayedCall {
    /// 0 for the player who was the room's master when the battle began, 1 for the other.
    int seat = 0;
    std::string name;
    /// The JSON text of the call's "args".
    std::string args;
};

/// The seats' records as the phones read them from the JSON text of the arguments of the room's
/// call; none when it made none, or when no phone could read it.
std::optional<data::BattleRecords> ReadRecords(std::string_view args);

/// What a replay may cost. One that would cost more ends without an outcome.
struct ReplayLimits {
    /// Of match clock. Sudden death fells a tower long before.
    Decimal longestBattle = 600;
    /// Of this machine's real time.
    Micros longestRun = 8'000'000;
    /// Cards played by one side: several times what energy allows in the longest battle, at a
    /// point each second and a half, and few enough that their armies stay small in memory.
    int mostDeploys = 1000;
};

/// How a replayed battle ended.
struct ReplayOutcome {
    /// By seat.
    std::array<int, 2> towersLost{};
    /// The room master's towers 0, 1 and 2, then the other's.
    match::TowerHealths towerHealths{};
    /// The simulation steps that the battle ran.
    int steps = 0;
    /// Of match clock, from the start to the end.
    Decimal lasted;
};

/// Plays a battle again from what its room relayed, as a third phone that plays neither side. The
/// battle follows from the two players' profiles, the cards and position fixes that each phone
/// sent, and the back-end's balance rows, so the replay ends as both phones' battle did. It plays
/// from the room master's seat, and checks each side's input as the other side's phone checked it
/// when it came in: an input that phone dropped is dropped here too.
///
/// Each input is handed over before the first step that reaches the last promise that its sender
/// had made before it: no input falls due before the promise that preceded it, so it comes in time,
/// and what either phone promises can only make its own inputs come too late.
class BattleReplay {
public:
    /// Reads the calls; the battle's own traffic beyond its inputs is passed over. With the seats'
    /// records that the room handed out, the replay plays both seats by them, as the phones did.
    explicit BattleReplay(std::span<const RelayedCall> calls,
                          std::optional<data::BattleRecords> records = {},
                          const ReplayLimits& limits = {});
    /// A battle against the built-in opponent, from what its phone logged. The replay is then that
    /// phone: the opponent plays on it from the seed, and the player's cards come in as logged,
    /// each a second before it falls due, checked as a relayed card is.
    explicit BattleReplay(const data::FakeBattleLog& log, const ReplayLimits& limits = {});

    /// False when the calls lack a player's profile, hold text that no room relays, or more cards
    /// than the limits allow.
    bool IsReadable() const { return isReadable; }
    /// The seat that sent more cards than the limits allow, and so lost the battle; -1 for none.
    int Breaker() const { return breaker; }

    /// On `app`, a phone that has run nothing yet, whose clocks move on only when `advance` is told
    /// to. None when the calls are unreadable, or the battle outruns the limits or the calls: a
    /// battle's end can be told only once each phone has promised beyond it, for only then has
    /// every input that it sent for that far come in. So the replay stops where a promise stops.
    std::optional<ReplayOutcome> Play(App& app, const data::PrefabPropertyData& balance,
                                      const std::function<void(Micros)>& advance);

    /// Whether a replay of a logged battle ended as its phone saw it end: in the same step, with
    /// every tower's health the same.
    static bool EndsAsLogged(const ReplayOutcome& outcome, const data::FakeBattleLog& log) {
        return outcome.steps == log.steps && outcome.towerHealths == log.towerHealths;
    }

    /// Called after every simulation step, for whoever watches.
    std::function<void()> afterStep;

private:
    struct Input {
        OpponentOpCode opCode;
        online::Payload payload;
        /// Of the match clock, counted from the start: it is handed over before the step that
        /// reaches it.
        Decimal heardBy;
    };

    struct Seat {
        /// As they came; the first that makes sense counts, as on the other phone.
        std::vector<online::Payload> profiles;
        std::vector<Input> inputs;
        std::size_t delivered = 0;
        int deploys = 0;
        /// The last promise that its phone made: the earliest time at which its inputs may fall
        /// due.
        Decimal reported;
    };

    void Read(Seat& seat, const online::RemoteCall& call);
    /// False when a profile makes no sense after all.
    bool Prepare(const data::PrefabPropertyData& balance);
    bool PrepareAlone(const data::PrefabPropertyData& balance);
    void Deliver(Decimal clock);
    std::optional<ReplayOutcome> Conclude() const;

    ReplayLimits limits;
    std::optional<data::BattleRecords> records;
    std::array<Seat, 2> seats;
    /// Against the built-in opponent.
    std::optional<data::FakeBattleLog> alone;
    bool isReadable = true;
    int breaker = -1;
};

}  // namespace zq::net
