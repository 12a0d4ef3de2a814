/*
 * Replays a relayed battle on an app of its own and checks its end against what the phones saw.
 * Replay makes the Judgement; EndAsSeen and EndOf put a phone's view and the replay's outcome into
 * the same seat order, so that the checks can compare them with ==. EndAsSeen reads the phone's
 * live battle, which must therefore still be there.
 */
#include "tools/duel/judgement.h"

#include <chrono>

#include "game/match/game_over_manager.h"

namespace zq::duel {
namespace {

using units::PlayerSide;

constexpr int kTowers = 3;

}  // namespace

SeatsEnd EndAsSeen(PhonePair& phones, int index) {
    Phone& phone = phones[index];
    // The room master's side is player1 on its own phone, and player2 on the other.
    const bool isMaster = &phone == &phones.Master();
    const std::array seats = isMaster ? std::array{PlayerSide::player1, PlayerSide::player2}
                                      : std::array{PlayerSide::player2, PlayerSide::player1};
    return phone.Ask([&] {
        const match::GameOverManager& referee = *match::GameOverManager::instance();
        SeatsEnd end;
        for (std::size_t seat = 0; seat < 2; ++seat) {
            end.towersLost[seat] = kTowers - referee.GetTowersNum(seats[seat]);
            for (int tower = 0; tower < kTowers; ++tower) {
                // Six healths in a row, three for each seat: seat 1, tower 2 lands at 1 * 3 + 2 =
                // 5.
                end.towerHealths[seat * kTowers + std::size_t(tower)] =
                    referee.GetMainTowerHP(seats[seat], tower);
            }
        }
        return end;
    });
}

SeatsEnd EndOf(const net::ReplayOutcome& outcome) {
    return {outcome.towersLost, outcome.towerHealths};
}

// The replay object lives only for this call, which suffices because the inner Replay returns a
// finished Judgement.
Judgement Replay(std::shared_ptr<const Content> content, std::span<const net::RelayedCall> calls,
                 const data::PrefabPropertyData& balance, const net::ReplayLimits& limits,
                 std::function<void()> afterStep, std::optional<data::BattleRecords> records) {
    net::BattleReplay replay(calls, std::move(records), limits);
    return Replay(std::move(content), replay, balance, std::move(afterStep));
}

Judgement Replay(std::shared_ptr<const Content> content, net::BattleReplay& replay,
                 const data::PrefabPropertyData& balance, std::function<void()> afterStep) {
    const auto began = std::chrono::steady_clock::now();
    const headless::HeadlessOptions options;
    App judge(std::move(content), headless::MakeHeadlessPlatform(options));
    replay.afterStep = std::move(afterStep);
    Judgement judgement;
    // The replay moves the judge's simulated clock itself through this callback, so it need not
    // wait for real time. `seconds` is taken from steady_clock and tells the real cost.
    judgement.outcome =
        replay.Play(judge, balance, [&time = *options.time](Micros span) { time.now += span; });
    judgement.errors = judge.GetPlatform().Get<headless::RecordedLog>().errors;
    judgement.seconds =
        std::chrono::duration<float>(std::chrono::steady_clock::now() - began).count();
    return judgement;
}

// Without an outcome this is false, and the phone is not asked.
bool EndsAsPlayedOn(const Judgement& judgement, PhonePair& phones, int index, int steps) {
    return judgement.outcome && judgement.outcome->steps == steps &&
           EndOf(*judgement.outcome) == EndAsSeen(phones, index);
}

std::optional<std::array<std::string, 2>> ResultsByPhone(const Judgement& judgement,
                                                         PhonePair& phones) {
    if (!judgement.outcome) return {};
    const std::array<int, 2>& lost = judgement.outcome->towersLost;
    std::array<std::string, 2> results;
    for (int index = 0; index < 2; ++index) {
        const std::size_t seat = &phones[index] == &phones.Master() ? 0 : 1;
        const int mine = lost[seat];
        const int theirs = lost[1 - seat];
        // With towers lost {1, 2}, the master's phone has 1 against 2 and gets "win"; the other
        // gets "loss".
        results[std::size_t(index)] = mine < theirs ? "win" : mine > theirs ? "loss" : "draw";
    }
    return results;
}

bool EndsAsPlayed(const Judgement& judgement, PhonePair& phones, int steps, bool isLeft) {
    // After a leave the only right answer is no outcome, and the step and the towers are not
    // looked at.
    if (isLeft) return !judgement.outcome;
    return judgement.outcome && judgement.outcome->steps == steps &&
           EndOf(*judgement.outcome) == EndAsSeen(phones, 0) &&
           EndOf(*judgement.outcome) == EndAsSeen(phones, 1);
}

}  // namespace zq::duel
