/*
 * Plays a battle again on a headless App and reports how it ended. A battle played alone is
 * rebuilt from its text log, any other from the calls and records that were relayed. The balance
 * rows are converted once, when the judge is made, and the content is kept from one judgement to
 * the next.
 */
#include "apps/server/replay_judge.h"

#include "engine/content/content.h"
#include "engine/scene/app.h"
#include "game/net/battle_replay.h"
#include "platform/headless/headless_platform.h"

namespace zq::server {
namespace {

/// As a phone reads the row from the back-end's answer.
data::ArmyPrefabProperty ArmyRow(const BalanceRow& row) {
    return {.prefabName = row.prefabName,
            .prefabType = row.prefabType,
            .damage = float(row.damage),
            .health = float(row.health),
            .moveSpeed = float(row.moveSpeed),
            .fireRate = float(row.fireRate),
            .spawnArmyBaseLevel = row.spawnArmyBaseLevel};
}

data::GeneralPrefabProperty GeneralRow(const BalanceRow& row) {
    return {.prefabName = row.prefabName,
            .prefabType = row.prefabType,
            .spawnArmyBaseLevel = row.spawnArmyBaseLevel};
}

}  // namespace

data::PrefabPropertyData BalanceOf(const Settings& settings) {
    data::PrefabPropertyData balance;
    for (const BalanceRow& row : settings.armyBalance) {
        balance.armyPrefabPropertys.push_back(ArmyRow(row));
    }
    for (const BalanceRow& row : settings.generalBalance) {
        balance.generalPrefabPropertys.push_back(GeneralRow(row));
    }
    return balance;
}

ReplayJudge::ReplayJudge(const Settings& settings, std::shared_ptr<const Content> content)
    : balance(BalanceOf(settings)), content(std::move(content)) {}

ReplayJudge::~ReplayJudge() = default;

JudgedOutcome ReplayJudge::Judge(const RelayedBattle& battle) {
    // Judgements that arrive together wait here for a single load. If loading throws, the flag
    // stays unset and the next judgement tries again.
    std::call_once(isRead, [this] {
        if (!content) content = Content::Load(Content::GameFolders());
    });

    std::optional<net::BattleReplay> replay;
    std::optional<data::FakeBattleLog> log;
    if (battle.isAlone) {
        log = data::FakeBattleLogFromText(battle.log);
        // Text that cannot be read as a log ends here with a default outcome, before an App is
        // built.
        if (!log) return {};
        replay.emplace(*log);
    } else {
        std::vector<net::RelayedCall> calls;
        calls.reserve(battle.calls.size());
        for (const RelayedCall& call : battle.calls) {
            calls.push_back({call.seat, call.name, call.args});
        }
        replay.emplace(calls, net::ReadRecords(battle.records));
    }

    const headless::HeadlessOptions options;
    App phone(content, headless::MakeHeadlessPlatform(options));
    // The lambda adds each span that the replay asks for to the options' clock, so that clock
    // moves on without any waiting.
    const std::optional<net::ReplayOutcome> outcome =
        replay->Play(phone, balance, [&time = *options.time](Micros span) { time.now += span; });
    if (!outcome) return {.breaker = replay->Breaker()};
    // Multiplying before ToInt keeps the fraction: 12.5 s becomes 12500 ms, where converting first
    // would lose the half second.
    constexpr int kMsPerSecond = 1000;
    // Without a log there is nothing to compare with, and isAsLogged is simply true.
    return {.known = true,
            .towersLost = outcome->towersLost,
            .lastedMs = (outcome->lasted * kMsPerSecond).ToInt(),
            .isAsLogged = !log || net::BattleReplay::EndsAsLogged(*outcome, *log)};
}

}  // namespace zq::server
