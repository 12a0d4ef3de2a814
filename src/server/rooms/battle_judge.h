#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zq::server {

/// One call that a room relayed during a battle, as the room protocol carried it.
struct RelayedCall {
    /// 0 for the player who was the room's master when the battle began, 1 for the other.
    int seat = 0;
    /// The remote call's name, such as "ReceiveDataFromOpponent".
    std::string name;
    /// The call's arguments as the JSON text of the room protocol.
    std::string args;
};

/// All that a room saw of one battle: who played it, when it began, and what they told each other.
/// Or a battle against the built-in opponent, which no room saw: its player's phone logged it.
struct RelayedBattle {
    /// The players' keys, the master's first.
    std::array<std::string, 2> players;
    /// Unix milliseconds.
    int64_t beganAt = 0;
    std::vector<RelayedCall> calls;
    /// The arguments of the call by which the room handed both phones the seats' records when the
    /// battle began, as JSON text; empty when it handed out none.
    std::string records;
    bool isAlone = false;
    /// Against the built-in opponent: the JSON text that its phone sent with the result, from
    /// which the battle follows. The player is seat 0. Empty for a room battle.
    std::string log;
};

/// What a replay of a relayed battle ended as.
struct JudgedOutcome {
    /// False when the battle could not be replayed to its end.
    bool known = false;
    /// The towers that each seat lost, by seat.
    std::array<int, 2> towersLost{};
    /// How long the battle lasted in match time, from its start to its end. Milliseconds.
    int64_t lastedMs = 0;
    /// The seat whose part of the record broke a bound of the replay, and so lost the battle by
    /// it; -1 for none. A record that no seat broke and that holds no whole battle is not known.
    int breaker = -1;
    /// False when a logged battle's replay ended otherwise than its log says.
    bool isAsLogged = true;
};

/// Answers "what did this relayed battle end as?" by playing it again, bounded in time and memory.
/// The back-end asks it off the request thread, before it pays a result of a room battle. Several
/// replays may run at once, each on a thread of its own.
class BattleJudge {
public:
    virtual ~BattleJudge() = default;
    virtual JudgedOutcome Judge(const RelayedBattle& battle) = 0;
};

}  // namespace zq::server
