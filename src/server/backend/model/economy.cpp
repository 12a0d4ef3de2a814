/*
 * Fills an Economy from cards.yaml and economy.yaml and answers lookups on it. The order of
 * reading matters: the cards come first because the new player's cards are looked up among them,
 * and the boxes come before the battle rewards, which name boxes. The readers fill one shared
 * Economy step by step, and a value that breaks a rule ends the load. Later calls turn names,
 * levels and medals into rows of these tables, with set answers for levels and medals outside
 * them.
 */
#include "server/backend/model/economy.h"

#include <algorithm>

#include "server/util/yaml_section.h"

namespace zq::server {
namespace {

constexpr int kHighestCost = 10;
constexpr int kThousand = 1000;
constexpr size_t kCardsPerRarity = 8;

// The pointer leads into `rows`, so it holds only until that vector grows or goes away. Of two
// rows with the same name, the first is found.
template <typename Row>
const Row* FindByName(const std::vector<Row>& rows, std::string_view name) {
    const auto found = std::ranges::find(rows, name, &Row::name);
    return found == rows.end() ? nullptr : &*found;
}

// Row 0 is the step up from level 1, and lower levels use it as well. With three rows, level 3
// gives the third, and level 4 gives the third row's coins with copies and progress of 99,999.
// `steps` must not be empty, as back() needs a row; ReadLevels refuses empty tables.
LevelStep StepFrom(const std::vector<LevelStep>& steps, int level) {
    const size_t row = std::max(level, 1) - 1;
    if (row < steps.size()) return steps[row];
    return {Economy::kOutOfReach, steps.back().coins, Economy::kOutOfReach};
}

CardKind ReadCard(const std::string& name, YamlSection& row) {
    // isalnum is undefined for a negative char, so the letters are taken as unsigned.
    const auto isPlain = [](unsigned char c) { return std::isalnum(c) != 0; };
    if (!std::ranges::all_of(name, isPlain)) row.Fail("a card's name is letters and digits");
    const std::string type = row.Text("type");
    if (type != "Army" && type != "General") row.Fail("the type is Army or General");
    const auto rarity = std::ranges::find(kRarityNames, row.Text("rarity"));
    if (rarity == kRarityNames.end()) row.Fail("the rarity is Common, Rare or Epic");
    // The position of the name picks the rarity, so kRarityNames and kRarities must keep the same
    // order.
    return {name, type == "Army", kRarities[rarity - kRarityNames.begin()],
            row.Int("cost", 1, kHighestCost), row.Int("deployZone", 0, 2)};
}

// A list without entries gives 0 to 0. [5, 20] is taken; [20, 5] fails, and so does a list of one
// or three numbers.
IntRange ReadRange(YamlSection& row, const std::string& key) {
    std::vector<int> ends;
    row.List(key, [&](YamlSection& end) { ends.push_back(end.Between(0, YamlSection::kLargest)); });
    if (ends.empty()) return {};
    if (ends.size() != 2 || ends[0] > ends[1]) row.Fail("'" + key + "' is [least, most]");
    return {ends[0], ends[1]};
}

BoxKind ReadBox(const std::string& name, YamlSection& row) {
    BoxKind box{.name = name, .type = row.Int("type", 1, 3), .cards = row.Int("cards", 1, 1000)};
    row.Optional("rare", box.rare, 0, box.cards);
    // Rare and epic cards together must fit in the box: with 10 cards of which 3 are rare, at most
    // 7 may be epic.
    row.Optional("epic", box.epic, 0, box.cards - box.rare);
    box.coins = ReadRange(row, "coins");
    box.gems = ReadRange(row, "gems");
    row.Optional("unlockHours", box.unlockHours, 1, 48);
    row.Optional("price", box.price, 1);
    return box;
}

void ReadPrize(YamlSection& battle, const std::string& key, Prize& prize) {
    battle.Section(key, [&](YamlSection& row) {
        // medalsPerTower has a range of its own because it may be negative.
        prize = {row.Int("medals"), row.Int("medalsPerTower", -100, 100), row.Int("coins"),
                 row.Int("coinsPerTower"), row.Int("gems")};
    });
}

void ReadNewPlayer(YamlSection& player, Economy& economy) {
    economy.newPlayer = {player.Int("medals"), player.Int("gems"), player.Int("coins")};
    player.List("cards", [&](YamlSection& card) {
        economy.newPlayer.cards.push_back(card.As<std::string>());
        if (!economy.FindCard(economy.newPlayer.cards.back())) card.Fail("no such card");
    });
}

void ReadBoxes(YamlSection& file, Economy& economy) {
    file.Section("boxes", [&](YamlSection& boxes) {
        boxes.Entries([&](const std::string& name, YamlSection& row) {
            economy.boxes.push_back(ReadBox(name, row));
        });
        // This can be asked only after the last entry, as the free box may stand anywhere in the
        // section.
        if (!economy.FindBox(Economy::kFreeBox)) boxes.Fail("the free box is missing");
    });
    file.Section("boxLuck", [&](YamlSection& luck) {
        economy.rarePerThousand = luck.Int("rare", 0, kThousand);
        economy.epicPerThousand = luck.Int("epic", 0, kThousand);
    });
    economy.freeBoxHours = file.Int("freeBoxHours", 1, 48);
}

void ReadBattle(YamlSection& battle, Economy& economy) {
    economy.stake = battle.Int("stake");
    ReadPrize(battle, "win", economy.win);
    ReadPrize(battle, "draw", economy.draw);
    ReadPrize(battle, "loss", economy.loss);
    battle.Section("shortestBattle", [&](YamlSection& shortest) {
        // The file gives seconds and the Economy keeps milliseconds: 90 becomes 90,000.
        economy.shortestBattleMs = int64_t{shortest.Int("allTowers", 0, 3600)} * 1000;
        economy.timeUpBattleMs = int64_t{shortest.Int("timeUp", 0, 3600)} * 1000;
    });
    // Order and repeats are kept, so a box listed twice is in wonBoxes twice.
    battle.List("boxes", [&](YamlSection& name) {
        const BoxKind* box = economy.FindBox(name.As<std::string>());
        if (!box || box->unlockHours == 0) name.Fail("no box of this name unlocks in a slot");
        economy.wonBoxes.push_back(box->name);
    });
    if (economy.wonBoxes.empty()) battle.Fail("a win needs a box to give");
}

void ReadLevels(YamlSection& file, Economy& economy) {
    file.Section("cardLevels", [&](YamlSection& levels) {
        for (const Rarity rarity : kRarities) {
            auto& steps = economy.cardLevels[rarity];
            levels.List(kRarityNames[rarity], [&](YamlSection& row) {
                steps.push_back({row.Int("copies", 1), row.Int("coins"), row.Int("progress")});
            });
            // The test for an empty table must come first, as steps[0] needs a row.
            if (steps.empty() || steps[0].copies != 2) levels.Fail("a first row costs 2 copies");
        }
    });
    file.List("playerLevels", [&](YamlSection& row) {
        // A player's step costs no copies, so that field is 0 in these rows.
        economy.playerLevels.push_back({0, row.Int("coins"), row.Int("progress", 1)});
    });
    if (economy.playerLevels.empty()) file.Fail("'playerLevels' is missing");
}

// `read` turns one section into a Row, which is stored under the rarity's enum value. The table is
// walked by kRarities, not by the order of the file.
template <typename Row, typename Read>
void ReadByRarity(YamlSection& file, const std::string& key, ByRarity<Row>& rows, Read read) {
    file.Section(key, [&](YamlSection& table) {
        for (const Rarity rarity : kRarities) {
            table.Section(kRarityNames[rarity],
                          [&](YamlSection& row) { rows[rarity] = read(row); });
        }
    });
}

void ReadShop(YamlSection& file, Economy& economy) {
    ReadByRarity(file, "dailyCards", economy.dailyCards, [](YamlSection& row) {
        return Economy::DailyCard{row.Int("price", 1), row.Int("perDay")};
    });
    ReadByRarity(file, "adCards", economy.adCards, [](YamlSection& row) {
        const Economy::AdCard card{row.Int("stock"), row.Int("perVideo", 1)};
        // A stock of 6 at 2 per video is three videos, while 5 at 2 would leave one card over and
        // fails. The least perVideo of 1 keeps this from dividing by zero.
        if (card.stock % card.perVideo != 0) row.Fail("the stock is a whole number of videos");
        return card;
    });
    economy.adCardHours = file.Int("adCardHours", 1, 48);
    file.Section("gemVideo", [&](YamlSection& video) {
        economy.gemsPerVideo = video.Int("gems");
        economy.gemVideosPerDay = video.Int("perDay");
    });
    file.List("coinPacks", [&](YamlSection& pack) {
        // The price in gems is the key, so a later pack with the same price replaces the earlier
        // one.
        economy.coinsForGems[pack.Int("gems", 1)] = pack.Int("coins");
    });
    file.Section("gemPacks", [&](YamlSection& packs) {
        packs.Entries([&](const std::string& product, YamlSection& gems) {
            economy.gemsOfProduct[product] = gems.Between(1, YamlSection::kLargest);
        });
    });
}

}  // namespace

Economy Economy::Load(const std::string& folder) {
    Economy economy;
    YamlSection::ReadFile(folder + "/cards.yaml", [&](YamlSection& file) {
        file.Entries([&](const std::string& name, YamlSection& row) {
            economy.cards.push_back(ReadCard(name, row));
        });
        // The count is right only once the whole table is read, so this comes after the entries.
        for (const Rarity rarity : kRarities) {
            if (economy.CardsOf(rarity).size() < kCardsPerRarity) {
                file.Fail("boxes and offers need 8 cards of each rarity");
            }
        }
    });
    YamlSection::ReadFile(folder + "/economy.yaml", [&](YamlSection& file) {
        file.Section("newPlayer", [&](YamlSection& player) { ReadNewPlayer(player, economy); });
        file.List("warZones",
                  [&](YamlSection& zone) { economy.warZones.push_back(zone.As<int>()); });
        ReadBoxes(file, economy);
        file.Section("battle", [&](YamlSection& battle) { ReadBattle(battle, economy); });
        ReadLevels(file, economy);
        ReadShop(file, economy);
        economy.rankingRows = file.Int("rankingRows", 1, 200);
    });
    return economy;
}

std::string Economy::GameFolder() { return ZQ_ECONOMY_DIR; }

const CardKind* Economy::FindCard(std::string_view name) const { return FindByName(cards, name); }

const BoxKind* Economy::FindBox(std::string_view name) const { return FindByName(boxes, name); }

// The pointers lead into `cards` and keep the table's order; they must not outlive this Economy.
std::vector<const CardKind*> Economy::CardsOf(Rarity rarity) const {
    std::vector<const CardKind*> found;
    for (const CardKind& card : cards) {
        if (card.rarity == rarity) found.push_back(&card);
    }
    return found;
}

// Counts the thresholds reached, so their order in the file does not matter. With 0, 100 and 300,
// a player with 150 medals is in zone 2. The result is at least 1, even below the first threshold
// or with no thresholds.
int Economy::WarZone(int medals) const {
    const auto reached = std::ranges::count_if(warZones, [&](int from) { return medals >= from; });
    return std::max(1, static_cast<int>(reached));
}

LevelStep Economy::CardStep(Rarity rarity, int level) const {
    LevelStep step = StepFrom(cardLevels[rarity], level);
    // For a card the progress is a reward, which its page shows. The top level promises none.
    if (step.copies == kOutOfReach) step.progress = 0;
    return step;
}

// Unlike CardStep, this leaves the progress of the top step at kOutOfReach. Player::AddProgress
// stops one short of that number, so the cost is never met.
LevelStep Economy::PlayerStep(int level) const { return StepFrom(playerLevels, level); }

}  // namespace zq::server
