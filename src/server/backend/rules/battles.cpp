// Stakes, results and the rankings that come of them.

#include <fmt/core.h>

#include <algorithm>

#include "server/backend/rules/rules.h"

namespace zq::server {
namespace {

constexpr int kTowers = 3;

/// The seed of the built-in opponent's choices in the player's battle under way: the same for the
/// stake and for the result, and another for every stake.
uint32_t BattleSeed(const Player& player) {
    uint64_t hash = 0xcbf29ce484222325;
    for (const char letter :
         fmt::format("{}/{}/{}", player.userId, player.battle, player.stakedAt)) {
        hash = (hash ^ uint8_t(letter)) * 0x100000001b3;
    }
    return uint32_t(Dice(hash).Next());
}

/// A stake that is still open belongs to a battle that was given up, and is lost. The new one
/// belongs to the room battle in which the player sits, or else to a battle against the built-in
/// opponent.
Response BattleMedal(Call& call) {
    Player& player = call.player;
    player.stake = std::min(call.economy.stake, player.medals);
    player.medals -= player.stake;
    player.stakedAt = call.now;
    player.isStakeSettled = false;
    if (!call.battles) {
        player.battle = fmt::format("a{}", call.now);
    } else if (std::optional<std::string> seated = call.battles->BattleOf(player.userId)) {
        player.battle = std::move(*seated);
    } else {
        player.battle = call.battles->BeginAlone();
    }
    return ScriptData({{"battleId", player.battle}, {"seed", BattleSeed(player)}});
}

bool IsRoomBattle(const std::string& battle) { return battle.starts_with('r'); }

/// Refuses the log of a battle against the built-in opponent that names another player, or a seed
/// that the back-end did not hand out: the opponent's deck, levels and pace follow from these.
void CheckLogOfAlone(const Call& call) {
    const Player& player = call.player;
    const auto text = call.attributes.find("battleLog");
    if (text == call.attributes.end())
        throw Refusal{"a win against the built-in opponent must come with what was played"};
    const Json log = Json::parse(text->get<std::string>(), nullptr, false);
    const auto number = [](const Json& json, const char* key) -> std::optional<int64_t> {
        const auto found = json.find(key);
        if (found == json.end() || !found->is_number_integer()) return std::nullopt;
        return found->get<int64_t>();
    };
    if (!log.is_object() || !log.contains("player") || !log["player"].is_object())
        throw Refusal{"the log of this battle cannot be read"};
    const Json& me = log["player"];
    const auto generalName = me.find("generalName");
    if (generalName == me.end() || !generalName->is_string())
        throw Refusal{"the log of this battle cannot be read"};
    // The general is one of the player's, and fights one level above its card.
    const OwnedCard general = player.Card(generalName->get<std::string>());
    if (number(log, "seed") != BattleSeed(player) ||
        number(me, "medal") != player.medals + player.stake ||
        number(me, "level") != player.level || general.level == 0 ||
        number(me, "generalLevel") != general.level + 1)
        throw Refusal{"the log of this battle is not of the player's battle under way"};
}

/// The stored player of the call's battle whose stake is still open, if any.
std::optional<Player> OtherSeat(const Call& call, const std::string& userId) {
    const std::optional<int64_t> key = call.store.FindPlayer(userId);
    if (!key) return std::nullopt;
    Player player = call.store.LoadPlayer(*key);
    if (player.stake == Player::kNoStake || player.battle != call.player.battle)
        return std::nullopt;
    return player;
}

/// A player dropped from the battle lost it, and a start of the server hands no stake of it back.
void Forfeit(const Call& call, const std::string& userId) {
    std::optional<Player> player = OtherSeat(call, userId);
    if (!player) return;
    player->stake = Player::kNoStake;
    call.store.SavePlayer(*player);
}

/// Marks the stake of the other player, whose phone has not reported yet, as the battle's loss.
void SettleFoundLoss(const Call& call, const std::string& userId) {
    std::optional<Player> player = OtherSeat(call, userId);
    if (!player) return;
    player->isStakeSettled = true;
    call.store.SavePlayer(*player);
}

/// What the book of battles made of a result that it did not refuse at once.
struct Checked {
    /// Why a result that the book settled was refused, if it was.
    const char* refusal = nullptr;
    /// The win that the server found for the other player, to be paid with this result.
    std::optional<std::pair<std::string, BattleBook::Claim>> alsoPaid;
};

/// Refuses a result that no battle the server saw can have ended with, and settles the other
/// player's stake that a paid win ends. A game played alone has no book of battles, and its own
/// phone's word is taken.
Checked CheckBattle(Call& call) {
    if (!call.battles) return {};
    const Player& player = call.player;
    const auto named = call.attributes.find("battleId");
    if (named == call.attributes.end() || *named != player.battle)
        throw Refusal{"this result does not name the battle of the stake"};
    const BattleBook::Claim claim{call.Int("destroyTowers"), call.Int("beDestroyedTowers")};
    if (call.now - player.stakedAt < call.economy.SoonestEnd(claim.destroyed, claim.lost))
        throw Refusal{"no battle can end this soon after its stake"};
    if (!IsRoomBattle(player.battle) && claim.IsWin()) CheckLogOfAlone(call);
    BattleBook::Decision decision =
        call.battles->Settle(player.battle, player.userId, claim, player.stakedAt);
    if (!decision.isPaid && !decision.isSettled) throw Refusal{decision.reason};
    if (!decision.isPaid) return {decision.reason};
    if (decision.forfeited) Forfeit(call, *decision.forfeited);
    if (decision.alsoLost) SettleFoundLoss(call, *decision.alsoLost);
    return {nullptr, std::move(decision.alsoPaid)};
}

/// The answer to a result that the book of battles settled and refused: its battle is over for the
/// player, who lost the stake, so that no start of the server hands it back.
Response SettledRefusal(Call& call, const char* reason) {
    call.player.stake = Player::kNoStake;
    return ScriptData({{"isSuccess", false}, {"failReason", reason}});
}

/// Hands the stake back and pays the prize to `call.player`. `sign` says whether its medals are
/// won or lost.
Json Pay(Call& call, const Prize& prize, int sign) {
    Player& player = call.player;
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

Json PayWin(Call& call) {
    Json result = Pay(call, TowerLead(call) > 0 ? call.economy.win : call.economy.draw, 1);
    result["treasureBox"] = AwardBox(call);
    return result;
}

/// Pays the other seat the win that the replay found, as if its phone had reported it.
void PayFoundWin(const Call& call, const std::string& userId, BattleBook::Claim claim) {
    std::optional<Player> player = OtherSeat(call, userId);
    if (!player) return;
    Call won{call.economy, call.settings, call.store, call.dice, call.now};
    won.player = std::move(*player);
    won.attributes = {{"destroyTowers", claim.destroyed}, {"beDestroyedTowers", claim.lost}};
    PayWin(won);
    call.store.SavePlayer(won.player);
}

Response WinGame(Call& call) {
    if (TowerLead(call) < 0) throw Invalid("destroyTowers");
    if (call.player.stake == Player::kNoStake) throw Refusal{"no battle under way"};
    if (const Checked checked = CheckBattle(call); checked.refusal)
        return SettledRefusal(call, checked.refusal);
    return ScriptData(PayWin(call));
}

Response LoseGame(Call& call) {
    if (TowerLead(call) >= 0) throw Invalid("destroyTowers");
    if (call.player.stake == Player::kNoStake) throw Refusal{"no battle under way"};
    const Checked checked = CheckBattle(call);
    if (checked.refusal) return SettledRefusal(call, checked.refusal);
    Json paid = Pay(call, call.economy.loss, -1);
    if (checked.alsoPaid) PayFoundWin(call, checked.alsoPaid->first, checked.alsoPaid->second);
    return ScriptData(paid);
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
    constexpr Attribute kBattle{"battleId", Attribute::kText, 1, 64, true};
    // What a phone logged of a battle against the built-in opponent: a card takes some 80 bytes.
    constexpr Attribute kLog{"battleLog", Attribute::kText, 0, 16 * 1024, true};
    static const Route routes[] = {
        {EventPath("BattleMedal"), BattleMedal},
        {EventPath("WinGame"),
         WinGame,
         {kDestroyed, kLost, kSeconds, {"warZone", Attribute::kInt, 1, 4}, kBattle, kLog}},
        {EventPath("LoseGame"), LoseGame, {kDestroyed, kLost, kSeconds, kBattle, kLog}},
        {EventPath("GetMedalRanking"), GetMedalRanking, {{"isLocal", Attribute::kInt, 0, 1}}},
    };
    return routes;
}

}  // namespace zq::server
