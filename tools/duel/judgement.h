#pragma once

#include <optional>

#include "game/net/battle_replay.h"
#include "tools/duel/phone_pair.h"

namespace zq::duel {

/// How a battle ended as one phone saw it, by seat: the room master's first.
struct SeatsEnd {
    bool operator==(const SeatsEnd&) const = default;

    std::array<int, 2> towersLost{};
    match::TowerHealths towerHealths{};
};

SeatsEnd EndAsSeen(PhonePair& phones, int index);
SeatsEnd EndOf(const net::ReplayOutcome& outcome);

/// What a replay came to, and what it cost.
struct Judgement {
    std::optional<net::ReplayOutcome> outcome;
    std::vector<std::string> errors;
    float seconds = 0;  ///< Of real time.
};

/// Plays the battle again from what the room relayed, on a third headless phone that plays neither
/// side, by the seats' `records` that the room handed out. `afterStep` is called after each of its
/// steps.
Judgement Replay(std::shared_ptr<const Content> content, std::span<const net::RelayedCall> calls,
                 const data::PrefabPropertyData& balance = {}, const net::ReplayLimits& limits = {},
                 std::function<void()> afterStep = {},
                 std::optional<data::BattleRecords> records = {});

/// Plays the battle that `replay` holds, as above.
Judgement Replay(std::shared_ptr<const Content> content, net::BattleReplay& replay,
                 const data::PrefabPropertyData& balance = {},
                 std::function<void()> afterStep = {});

/// Whether the judge ended the battle in the step in which both phones ended, as they did. Of a
/// battle from which a player left, the other phone playing on alone, it must tell nothing.
bool EndsAsPlayed(const Judgement& judgement, PhonePair& phones, int steps, bool isLeft);
/// Whether it ended the battle in the step and with the towers of the one phone.
bool EndsAsPlayedOn(const Judgement& judgement, PhonePair& phones, int index, int steps);
/// What it came to for each phone, as a result page says it: "win", "loss" or "draw".
std::optional<std::array<std::string, 2>> ResultsByPhone(const Judgement& judgement,
                                                         PhonePair& phones);

}  // namespace zq::duel
