#pragma once

#include <optional>

#include "engine/online/remote_call.h"
#include "game/data/battle_records.h"
#include "game/data/records.h"
#include "game/match/opponent_link.h"

/// The wire form of what two phones tell each other in a battle. A message is an op code and a
/// payload; positions are in the sender's frame.
namespace zq::net {

enum class OpponentOpCode {
    LatencyPing = 151,          ///< 1: the sender's time stamp.
    LatencyEcho = 152,          ///< The ping, unchanged.
    StartTimeFixRequest = 161,  ///< 1: the sender's time stamp.
    StartTimeFixReply = 162,    ///< The request, and 2: the replier's match clock.
    GameResultTowerHp = 171,    ///< 1 to 3: the sender's towers; 4 to 6: the others.
    DeckLevelRequest = 181,     ///< A list of card names.
    DeckLevelReply = 182,       ///< A list of {1: card name, 2: level}.
    /// 1: the earliest time after the start at which an input that the sender may still send can
    /// fall due.
    MatchClock = 191,
    DeployArmy = 202,               ///< 1: card name, 2: level, 3: position, 4: time.
    FixPosition = 302,              ///< A list of {1: army name, 2: shift, 3: time}.
    Emoji = 800,                    ///< 1: its code.
    DebugTimeDiffMessage = 810,     ///< 1: a line for testers.
    DebugTimeSinceLevelLoad = 811,  ///< 1: the sender's match clock.
    DebugStartTimeDiff = 812,       ///< 1: the seconds by which the sender was behind.
    DebugMatchFoundTime = 813,      ///< 1: milliseconds since the match was found, less 5000.
};

/// A player as the start handshake tells the other phone of them.
struct OpponentProfilePayload {
    data::OpponentData player;
    int warZone = 0;
};

/// A list is its length under key 1 and its items from this key on.
inline constexpr int kFirstListKey = 2;

online::Payload Encode(const match::DeployArmyPayload& deploy);
online::Payload Encode(std::span<const match::FixPositionData> fixes);
online::Payload Encode(const match::TowerHealths& healths);
online::Payload Encode(const std::vector<std::string>& names);
online::Payload Encode(const OpponentProfilePayload& profile);

/// These check types and counts only, and give none for a payload that fails.
std::optional<match::DeployArmyPayload> DecodeDeploy(const online::Payload& payload);
std::optional<match::TowerHealths> DecodeTowerHealths(const online::Payload& payload);
std::optional<std::vector<std::string>> DecodeNames(const online::Payload& payload);
/// False when the list is broken; `fixes` then holds those before the break.
bool DecodeFixes(const online::Payload& payload, std::vector<match::FixPositionData>& fixes);
/// A reading of the other phone's match clock, when it is one that a match can have.
std::optional<Decimal> DecodeClock(const online::Payload& payload, int key);
/// None also for a profile that no player can have, or whose general the running phone does not
/// know.
std::optional<OpponentProfilePayload> DecodeProfile(const online::Payload& payload);
/// The seats of a room battle as the room hands them out: 1: the seed, 2 and 3: the seats, each
/// 1: name, 2: level, 3: medals, 4: general, 5: its level, 6: 1 for a house account, 7: the deck,
/// a list of {1: card name, 2: level}. None for one that no back-end could have recorded.
std::optional<data::BattleRecords> DecodeRecords(const online::Payload& payload);

}  // namespace zq::net
