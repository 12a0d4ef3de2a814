// Stakes, results and the rankings that come of them.

#include <algorithm>

#include "server/backend/rules/rules.h"

namespace zq::server {
namespace {

constexpr int kTowers = 3;

/// A stake that is still open belongs to a battle that was given up, and is lost.
Response BattleMedal(Call& call) {
    call.player.stake = std::min(call.economy.stake, call.player.medals);
    call.player.medals -= call.player.stake;
    return ScriptData();
}

/// Hands the stake back and pays the prize. `sign` says whether its medals are won or lost.
Json Settle(Call& call, const Prize& prize, int sign) {
    Player& player = call.player;
    if (player.stake == Player::kNoStake) throw Refusal{"no battle under way"};
    player.AddMedals(std::exchange(player.stake, Player::kNoStake));

    const int towers = call.Int("destroyTowers");
    const int coins = prize.coins + towers * prize.coinsPerTower;
    const int medalsBefore = player.medals;
    player.AddMedals(sign * std::max(0, prize.medals + towers * prize.medalsPerTower));
    player.AddCoins(coins);
    player.AddGems(prize.gems);
    return {{"isSuccess", true},
            {"medals", std::abs(player.medals - medalsBefore)},
            {"coins", coins},
            {"gems", prize.gems},
            {"warZone", call.economy.WarZone(player.medals)}};
}

Json AwardBox(Call& call) {
    Player& player = call.player;
    const auto slot = std::ranges::find(player.slots, "", &SlotBox::kind);
    if (slot == player.slots.end()) return EmptyBoxRecord();
    const auto& turns = call.economy.wonBoxes;
    *slot = {.kind = turns[player.boxesWon % turns.size()],
             .warZone = call.economy.WarZone(player.medals),
             .isFirst = player.boxesWon == 0};
    ++player.boxesWon;
    return SlotRecord(call, slot - player.slots.begin());
}

int TowerLead(const Call& call) {
    return call.Int("destroyTowers") - call.Int("beDestroyedTowers");
}

Response WinGame(Call& call) {
    if (TowerLead(call) < 0) throw Invalid("destroyTowers");
    Json result = Settle(call, TowerLead(call) > 0 ? call.economy.win : call.economy.draw, 1);
    result["treasureBox"] = AwardBox(call);
    return ScriptData(result);
}

Response LoseGame(Call& call) {
    if (TowerLead(call) >= 0) throw Invalid("destroyTowers");
    return ScriptData(Settle(call, call.economy.loss, -1));
}

/// The leaders, and below them the player, when not among them. Equal medals share a rank.
Response GetMedalRanking(Call& call) {
    const Player& me = call.player;
    const std::string country = call.Int("isLocal") != 0 ? me.country : "";
    const std::vector<Standing> leaders = call.store.Leaders(country, call.economy.rankingRows);
    Json rows = Json::array();
    const auto add = [&](int rank, const Standing& standing) {
        rows.push_back({{"rank", rank},
                        {"score", standing.medals},
                        {"userName", standing.name},
                        {"level", standing.level},
                        {"isMe", standing.player == me.key}});
    };
    int rank = 1;
    for (int i = 0; i < std::ssize(leaders); ++i) {
        if (i > 0 && leaders[i].medals < leaders[i - 1].medals) rank = i + 1;
        add(rank, leaders[i]);
    }
    if (std::ranges::count(leaders, me.key, &Standing::player) == 0) {
        add(call.store.PlayersAbove(country, me.medals) + 1,
            {me.key, me.name, me.level, me.medals});
    }
    return ScriptData({{"rankingDatas", std::move(rows)}});
}

}  // namespace

std::span<const Route> BattleRoutes() {
    constexpr Attribute kDestroyed{"destroyTowers", Attribute::kInt, 0, kTowers};
    constexpr Attribute kLost{"beDestroyedTowers", Attribute::kInt, 0, kTowers};
    constexpr Attribute kSeconds{"remainingSeconds", Attribute::kInt, 0, 600};
    static const Route routes[] = {
        {EventPath("BattleMedal"), BattleMedal},
        {EventPath("WinGame"),
         WinGame,
         {kDestroyed, kLost, kSeconds, {"warZone", Attribute::kInt, 1, 4}}},
        {EventPath("LoseGame"), LoseGame, {kDestroyed, kLost, kSeconds}},
        {EventPath("GetMedalRanking"), GetMedalRanking, {{"isLocal", Attribute::kInt, 0, 1}}},
    };
    return routes;
}

}  // namespace zq::server
