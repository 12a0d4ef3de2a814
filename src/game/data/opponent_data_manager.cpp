/*
 * Makes up the opponent for battles without a human and keeps the current profile, whoever it
 * describes. The player's medals steer it: they select a band, and the band gives the ranges from
 * which the opponent's level and its cards' levels are drawn. `MakeUpIdentity` lends a name, a
 * country and a medal count to the built-in opponent and to human testers alike. There is one
 * profile, which each of the public setters overwrites.
 */
#include "game/data/opponent_data_manager.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/core/random.h"
#include "engine/scene/register.h"
#include "game/data/application_model.h"

namespace zq::data {
namespace {

constexpr int kMedalSpread = 200;
constexpr int kMedalsForRareGenerals = 1200;

struct LevelRange {
    int lowest, highest;

    // The upper end of `Range` is exclusive, so without the + 1 `highest` would never be drawn,
    // and a range such as {2, 2} would be empty.
    int Draw(Random& chance = GetDevice<Random>()) const {
        return chance.Range(lowest, highest + 1);
    }
};

// `from` is the lowest medal count of the band. `cardByRarity` is indexed by the number of the
// card's rarity, so a rarity above 2 would need another entry in each row.
struct MedalBand {
    int from;
    LevelRange player;
    LevelRange cardByRarity[3];
};

// `BandOf` relies on the rows rising by `from`; a row out of order could hide those after it.
constexpr MedalBand kBands[] = {
    {0, {2, 2}, {{1, 3}, {1, 2}, {1, 1}}},       //
    {1200, {3, 4}, {{2, 4}, {2, 3}, {1, 2}}},    //
    {1500, {4, 5}, {{4, 5}, {3, 4}, {2, 3}}},    //
    {1800, {5, 6}, {{5, 7}, {4, 5}, {2, 4}}},    //
    {2300, {6, 7}, {{6, 8}, {5, 6}, {3, 5}}},    //
    {3000, {7, 9}, {{7, 9}, {6, 7}, {4, 6}}},    //
    {4000, {7, 9}, {{8, 11}, {7, 10}, {5, 9}}},  //
};

const MedalBand& BandOf(int medals) {
    // Starting at the first row gives even a negative count a band, and the last row has no upper
    // limit. With 1499 medals the walk stops at the 1200 row, with 1500 at the next.
    const MedalBand* band = kBands;
    while (band + 1 != std::end(kBands) && medals >= band[1].from) ++band;
    return *band;
}

constexpr std::string_view kAmericanNames[] = {
    "Ethan Brooks",  "Maya Collins", "Owen Parker",  "Chloe Bennett", "Tyler Hayes",
    "Nora Sullivan", "Caleb Foster", "Riley Dawson", "Marcus Webb",   "Hannah Price"};
constexpr std::string_view kTaiwaneseNames[] = {"珍奶半糖",   "夜市小霸王", "熬夜的貓",
                                                "阿翔出擊",   "鹹酥雞隊長", "風中小草",
                                                "今天不加班", "山頂觀星人"};
constexpr std::string_view kJapaneseNames[] = {"ハヤテ",   "サクラモチ", "カミナリ", "ユウキ",
                                               "クロネコ", "タコヤキ ",  "ミナト",   "ホシゾラ"};

/// A country's players have either names of their own or a numbered word.
struct Country {
    // `names` decides: the word is used only when that list is empty.
    std::string_view code;
    std::string_view wordForPlayer;
    std::span<const std::string_view> names = {};
};

constexpr std::array<Country, 10> kCountries = {{
    {"US", "", kAmericanNames},
    {"UK", "Player"},
    {"TW", "", kTaiwaneseNames},
    {"JP", "", kJapaneseNames},
    {"KR", "플레이어"},
    {"FR", "Joueurs"},
    {"ES", "Jugadores"},
    {"DE", "Spieler"},
    {"RU", "игроки"},
    {"CN", "玩家"},
}};

// Common generals always qualify, rare ones from 1200 medals on, and other rarities never.
Card GetRandomFoundGeneralCard(int medals) {
    std::vector<Card> choices;
    for (const Card& card : ApplicationModel::instance()->GetGeneralCards()) {
        const bool rareAllowed = medals >= kMedalsForRareGenerals;
        if (card.rarity == Card::Rarity::Common ||
            (card.rarity == Card::Rarity::Rare && rareAllowed)) {
            choices.push_back(card);
        }
    }
    // Keeps `Pick` from being handed an empty list when the catalogue has no general that
    // qualifies.
    if (choices.empty()) return {.name = "Nelson", .rarity = Card::Rarity::Common};
    return GetDevice<Random>().Pick(choices);
}

}  // namespace

REGISTER_COMPONENT(OpponentDataManager)

void OpponentDataManager::SetOpponentData(OpponentData profile) {
    opponentData = std::move(profile);
    // Asks the stored profile, since `profile` has been moved from. It must follow the assignment,
    // which would otherwise overwrite the made-up identity.
    if (opponentData.isTester) MakeUpIdentity();
}

void OpponentDataManager::MakeUpIdentity() {
    Random& random = GetDevice<Random>();
    const Country& country = random.Pick(kCountries);
    opponentData.countryCode = country.code;
    opponentData.name = country.names.empty() ? NumberedPlayerName(country.wordForPlayer)
                                              : std::string(random.Pick(country.names));
    // With 1500 medals the player meets an opponent that shows between 1300 and 1700, both
    // included.
    opponentData.medal = UserInfoData::medal() + random.Range(-kMedalSpread, kMedalSpread + 1);
}

// Both levels are drawn for the player's own medals, not for the shifted count that the opponent
// shows, so its strength does not depend on that shift. `isTester` keeps its former value.
void OpponentDataManager::GenerateOpponentDataForFake() {
    const int medals = UserInfoData::medal();
    const Card general = GetRandomFoundGeneralCard(medals);
    MakeUpIdentity();
    opponentData.level = BandOf(medals).player.Draw();
    opponentData.generalName = general.name;
    opponentData.generalLevel = GetAdjustedFakeCardLevel(general, medals);
}

void OpponentDataManager::GenerateOpponentDataForTrainer(std::string name) {
    // The values stand in the order of the fields of `OpponentData`. The whole profile is
    // replaced, so `isTester` is passed along to survive.
    opponentData = {std::move(name), 1, 1000, "Anderson", 1, "US", opponentData.isTester};
}

void OpponentDataManager::GenerateOpponentDataForDebug() {
    opponentData = {"Test Name", 1, 1348, "Smith", 1, "TWA", opponentData.isTester};
}

int GetAdjustedFakeCardLevel(const Card& card, int userMedal) {
    return GetAdjustedFakeCardLevel(card, userMedal, GetDevice<Random>());
}

// A card whose rarity is number 0, at 1600 medals, falls into the 1500 band and gets level 4 or 5.
int GetAdjustedFakeCardLevel(const Card& card, int userMedal, Random& chance) {
    return BandOf(userMedal).cardByRarity[int(card.rarity)].Draw(chance);
}

std::string NumberedPlayerName(std::string_view word) {
    std::string name = std::string(word) + " ";
    // Four digits without a 0 give 6561 names for each word, so two players may share one.
    for (int digit = 0; digit < 4; ++digit) name += char('0' + GetDevice<Random>().Range(1, 10));
    return name;
}

}  // namespace zq::data
