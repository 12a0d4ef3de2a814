/*
 * Makes up a player record, a general and army cards for battles that have no back-end. Army cards
 * come from a fixed catalogue that is searched by name, and a name it lacks is dropped, so a
 * result can be shorter than the request. Catalogue cards start at kCatalogueLevel, which
 * ChangeArmyLevel can replace.
 */
#include "game/data/debug_data.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/data/game_preferences.h"

namespace zq::data {
namespace {

constexpr int kCatalogueLevel = 3;

struct CatalogueRow {
    std::string_view name;
    int energyCosts;
    int deployZone;

    // Sets just these four fields. The others keep the defaults of Card, so rarity reads Epic and
    // type reads General.
    Card ToCard() const {
        return {.name = std::string(name),
                .level = kCatalogueLevel,
                .energyCosts = energyCosts,
                .deployZone = deployZone};
    }
};

// A name that is listed twice stands for its first row.
constexpr CatalogueRow kCatalogue[] = {
    {"Soldiers", 1, 2},
    {"Grenadier", 2, 2},
    {"HeavyGunner", 3, 2},
    {"MissileTurret", 2, 2},
    {"RallyingCall", 2, 2},
    {"RobotCannon", 6, 2},
    {"RobotLightningGun", 3, 2},
    {"RobotMachineGun", 7, 2},
    {"RocketLauncher", 3, 2},
    {"RocketSolider", 3, 2},
    {"SuicideSquad", 3, 2},
    {"Captains", 2, 2},
    {"Sergeant", 3, 2},
    {"KnifeMen", 2, 2},
    {"AirSupport", 3, 0},
    {"EMP", 2, 0},
    {"Bomber", 4, 0},
    {"Paratroopers", 2, 0},
    {"Tank", 4, 2},
    {"AssaultChopper", 2, 1},
    {"SoldierCamp", 3, 2},
    {"PowerGenerator", 2, 2},
    {"Turret", 3, 2},
    {"Helipad", 4, 2},
    {"CaptainCamp", 5, 2},
    {"Sniper", 4, 2},
    {"BomberCopter", 7, 1},
    {"KnifeMenSquad", 4, 2},
    {"HeavyTank", 7, 2},
    {"AssaultJeep", 4, 2},
    {"APC", 6, 2},
    {"ParatrooperSquad", 7, 0},
    {"FlameTrooper", 5, 2},
    {"Sledgehammer", 4, 2},
    {"RocketSolider", 2, 2},
    {"Napalm", 2, 0},
    {"Nuke", 7, 0},
    {"Landmine", 1, 2},
    {"RobotCreeps", 1, 2},
    {"RobotEmok", 2, 2},
    {"RobotRoller", 3, 2},
    {"IronGiant", 3, 2},
    {"RobotOrbs", 3, 1},
    {"OrbSquad", 3, 1},
    {"CannonTurret", 3, 2},
    {"Apache", 3, 1},
    {"NukeLauncher", 3, 2},
    {"LighteningTurret", 3, 2},
    {"RocketTurret", 3, 2},
    {"CreepSquad", 3, 2},
    {"Artillery", 3, 2},
    {"LightTank", 3, 2},
    {"Medic", 3, 2},
    {"Shield", 3, 2},
    {"HpUp", 3, 0},
    {"FlameBall", 3, 0},
    {"Freeze", 3, 0},
    {"TankerTruck", 1, 2},
    {"BarbedWire", 1, 2},
    {"Portal", 1, 2},
    {"BombBarrel", 1, 2},
    {"PowerUpMan", 1, 2},
    {"FakeHeavyTank", 1, 2},
    {"Smoke", 3, 0},
};

void AddFromCatalogue(std::vector<Card>& cards, std::string_view name) {
    // The search stops at the first match, so "RocketSolider" costs 3 here, not the 2 of its later
    // row.
    const auto row = std::ranges::find(kCatalogue, name, &CatalogueRow::name);
    if (row != std::end(kCatalogue)) cards.push_back(row->ToCard());
}

}  // namespace

UserInfo GenerateUserInfoForDebug() { return {.name = "Me", .level = 1, .medal = 2355}; }

// GetUsedGeneral returns this card before it adds the battle bonus, so the general fights at level
// 1.
Card GenerateGeneralCardForDebug() { return {.name = "Smith", .level = 1}; }

// The names are shuffled on the way, so the same eight cards come in a new order on each call.
std::vector<Card> GenerateCardForDebug() {
    return ChangeArmyLevel(
        GenerateSpecificCardForDebug({"Soldiers", "RobotCreeps", "RobotOrbs", "Apache", "OrbSquad",
                                      "CreepSquad", "TankerTruck", "BombBarrel"}),
        1);
}

std::vector<Card> GenerateAllCardForDebug() {
    std::vector<Card> cards;
    // Walks the rows without a search, so a name that is listed twice yields two cards.
    for (const CatalogueRow& row : kCatalogue) cards.push_back(row.ToCard());
    return cards;
}

std::vector<Card> GenerateSpecificCardForDebug(std::vector<std::string> cardNames) {
    // The names were passed by value, so the shuffle leaves the caller's list as it was.
    GetDevice<Random>().Shuffle(cardNames);
    std::vector<Card> cards;
    for (const std::string& name : cardNames) AddFromCatalogue(cards, name);
    return cards;
}

std::vector<Card> GenerateOrderedCardForDebug(const std::vector<std::string>& cardNames) {
    std::vector<Card> cards;
    // Names repeat until the slots are used up: three names fill the slots as 0, 1, 2, 0, 1 and so
    // on. The check for an empty list also keeps the modulo from dividing by zero. An unknown name
    // uses up its slot without adding a card.
    for (std::size_t slot = 0; slot < GamePreferences::kArmySlots && !cardNames.empty(); ++slot) {
        AddFromCatalogue(cards, cardNames[slot % cardNames.size()]);
    }
    return cards;
}

std::vector<Card> GenerateBraveSolidersForDebug() {
    // Built from its own row, so these Soldiers cost 2 and not the catalogue's 1.
    return std::vector(GamePreferences::kArmySlots, CatalogueRow{"Soldiers", 2, 2}.ToCard());
}

// Works on its own copy of the cards, so a caller has to use the returned list.
std::vector<Card> ChangeArmyLevel(std::vector<Card> armys, int level) {
    for (Card& card : armys) card.level = level;
    return armys;
}

}  // namespace zq::data
