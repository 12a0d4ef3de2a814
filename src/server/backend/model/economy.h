#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zq::server {

enum Rarity { kCommon, kRare, kEpic };
inline constexpr std::array kRarities = {kCommon, kRare, kEpic};
inline constexpr std::array<const char*, 3> kRarityNames = {"Common", "Rare", "Epic"};

template <typename T>
using ByRarity = std::array<T, kRarities.size()>;

/// One row of the card table.
struct CardKind {
    std::string name;
    bool isArmy = true;
    Rarity rarity = kCommon;
    int cost = 0;
    int deployZone = 1;
};

/// The step from one level to the next. A card's step costs copies and gives progress; the
/// player's step costs progress.
struct LevelStep {
    int copies = 0;
    int coins = 0;
    int progress = 0;
};

struct IntRange {
    int least = 0;
    int most = 0;
};

struct BoxKind {
    std::string name;
    int type = 1;
    int cards = 0;
    int rare = 0;
    int epic = 0;
    IntRange coins;
    IntRange gems;
    int unlockHours = 0;
    int price = 0;
};

/// What a battle's outcome is worth. The medals are gained by a win or draw and lost by a loss.
struct Prize {
    int medals = 0;
    int medalsPerTower = 0;
    int coins = 0;
    int coinsPerTower = 0;
    int gems = 0;
};

/// The cards of the game and every price, timer and reward, as content/economy/ gives them.
struct Economy {
    /// Reads cards.yaml and economy.yaml in `folder`. Throws with file and line on any fault.
    static Economy Load(const std::string& folder = GameFolder());
    static std::string GameFolder();

    const CardKind* FindCard(std::string_view name) const;
    const BoxKind* FindBox(std::string_view name) const;
    std::vector<const CardKind*> CardsOf(Rarity rarity) const;
    int WarZone(int medals) const;

    /// The step up from `level`. At the top level it is one that nobody can pay, as a phone has no
    /// notion of a top level. A card not found yet shows the step from level 1.
    LevelStep CardStep(Rarity rarity, int level) const;
    LevelStep PlayerStep(int level) const;

    /// More copies or progress than a player can ever hold.
    static constexpr int kOutOfReach = 99'999;
    static constexpr const char* kFreeBox = "free_box";

    std::vector<CardKind> cards;

    struct {
        int medals = 0;
        int gems = 0;
        int coins = 0;
        std::vector<std::string> cards;
    } newPlayer;

    std::vector<int> warZones;

    int stake = 0;
    Prize win, draw, loss;
    /// How long after its stake a result can come at the soonest: one where all three towers of a
    /// side fell, and one at the end of the match time. Milliseconds.
    int64_t shortestBattleMs = 0;
    int64_t timeUpBattleMs = 0;
    /// The soonest after its stake that a battle can end with these towers down. Milliseconds.
    int64_t SoonestEnd(int destroyed, int lost) const {
        // A battle ends before its time is up only when all three towers of one side are down.
        return destroyed == 3 || lost == 3 ? shortestBattleMs : timeUpBattleMs;
    }
    std::vector<std::string> wonBoxes;

    ByRarity<std::vector<LevelStep>> cardLevels;
    std::vector<LevelStep> playerLevels;

    std::vector<BoxKind> boxes;
    int rarePerThousand = 0;
    int epicPerThousand = 0;
    int freeBoxHours = 0;

    struct DailyCard {
        int price = 0;
        int perDay = 0;
    };
    ByRarity<DailyCard> dailyCards;

    struct AdCard {
        int stock = 0;
        int perVideo = 0;
    };
    ByRarity<AdCard> adCards;
    int adCardHours = 0;

    int gemsPerVideo = 0;
    int gemVideosPerDay = 0;

    std::map<int, int> coinsForGems;
    std::map<std::string, int> gemsOfProduct;

    int rankingRows = 0;
};

}  // namespace zq::server
