/*
 * Turns a card into the rows that describe it. A caller takes the keys from GetPropertyStringArray
 * and passes each to GetProperty, which inspects the card's character prefab and reads the value
 * at two adjacent levels. ArmyRow and GeneralRow map a key to a number or to a text key. A new key
 * needs a branch in one of these two as well as a place in a key list; without the branch its row
 * stays empty.
 */
#include "game/menu/cards/property_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/template.h"
#include "game/framework/resource_manager.h"
#include "game/units/army/general_base.h"
#include "game/units/army/team_army.h"

namespace zq::menu {
namespace {

using units::ArmyBase;
using ValueType = Property::PropertyValueType;
using Names = std::vector<std::string_view>;

// Cards that share one list of rows; the order of the keys is the order of the rows.
struct RowSet {
    Names cards;
    Names keys;
};

// Searched from the top, and the first set that names the card wins, so a name listed twice would
// use only its earlier set.
const RowSet kRowSets[] = {
    {{"AirSupport", "Bomber", "Nuke", "FlameBall", "BarbedWire"},
     {"damage", "range", "deployTime", "targets"}},
    {{"SoldierCamp", "Helipad", "CaptainCamp"},
     {"hitPoints", "deployTime", "spawnedTroop", "spawnInterval", "spawnCount", "spawnLevel"}},
    {{"Turret"},
     {"damage", "damagePerSecond", "hitPoints", "range", "hitSpeed", "deployTime", "targets",
      "count"}},
    {{"PowerGenerator", "RallyingCall"}, {"effect", "deployTime"}},
    {{"Shield", "HpUp", "Freeze", "Smoke"}, {"effect", "targets", "deployTime"}},
    {{"Medic", "PowerUpMan"},
     {"damage", "damagePerSecond", "hitPoints", "range", "hitSpeed", "speed", "deployTime",
      "targets", "effect"}},
    {{"AssaultJeep", "APC", "FakeHeavyTank"},
     {"damage", "damagePerSecond", "hitPoints", "range", "hitSpeed", "speed", "deployTime",
      "targets", "spawnedTroop", "spawnCount", "spawnLevel"}},
    {{"Paratroopers"}, {"deployTime", "spawnedTroop", "spawnCount", "spawnLevel"}},
    {{"ParatrooperSquad"},
     {"deployTime", "spawnedTroop", "spawnInterval", "spawnCount", "spawnLevel"}},
    {{"Jackson", "Scott", "William", "Smith", "Wilson", "Anderson", "Thomas", "Martin", "Thompson",
      "Robinson", "Martinez", "Nelson"},
     {"trigger", "effect", "spawnedTroop", "spawnCount", "spawnLevel"}},
};

// For any card that no set above names.
const Names kUsualKeys = {"damage", "damagePerSecond", "hitPoints", "range", "hitSpeed",
                          "speed",  "deployTime",      "targets",   "count"};

// The numeric value stays 0 at both levels, so a text row has no gain and the upgrade page leaves
// it out.
Property Text(std::string_view key) { return {.propertyValueString = std::string(key)}; }

Property Whole(float value) {
    return {.propertyValueType = ValueType::Int, .propertyValue = value};
}

Property Fraction(float value) {
    return {.propertyValueType = ValueType::Float, .propertyValue = value};
}

/// A squad's fighting values are those of one of its members.
const ArmyBase& MemberOf(const ArmyBase& unit) {
    const auto* team = unit.GetComponent<units::TeamArmy>();
    return team ? *Inspect(*team->smallSolider).GetComponent<ArmyBase>() : unit;
}

// Fighting values come from the member, while spawning, count and effect come from the unit
// itself, which for a squad is the object that holds the TeamArmy.
Property ArmyRow(const ArmyBase& unit, std::string_view key, int level) {
    const ArmyBase& member = MemberOf(unit);
    // The marker of an air strike has a token hit point, which means nothing to the player.
    if (key == "hitPoints") return Whole(member.health > 1 ? member.GetHealth(level) : 0);
    if (key == "damage") return Whole(member.GetDamage(level));
    if (key == "damagePerSecond") {
        // Damage 100 at a fireRate of 2 gives 50. A rate of 0 gives 0 instead of a division by
        // zero.
        return Fraction(member.fireRate > 0 ? member.GetDamage(level) / member.fireRate : 0);
    }
    // Of the keys from here on, only spawnLevel is computed from the level. The fields read here
    // are the same at both levels, so their gain is 0.
    if (key == "hitSpeed") return Fraction(member.fireRate);
    if (key == "range") return Fraction(member.attackRange);
    if (key == "speed") return Fraction(member.moveSpeed);
    if (key == "deployTime") return Fraction(member.deployTime);
    if (key == "targets") return Text(NameOf(member.targetType));
    if (key == "spawnInterval") return Fraction(unit.GetSpawnInterval());
    if (key == "spawnCount") return Whole(float(unit.GetSpawnCount()));
    if (key == "count") return Whole(float(unit.GetArmyCount()));
    if (key == "spawnLevel") return Whole(float(unit.GetSpawnLevel(level)));
    if (key == "spawnedTroop") return Text(unit.GetSpawnTroop());
    if (key == "effect") return Text(unit.GetEffect());
    return {};
}

Property GeneralRow(const units::GeneralBase& general, std::string_view key, int level) {
    if (key == "trigger") return Text(general.trigger);
    if (key == "effect") return Text(general.effect);
    if (key == "spawnedTroop") return Text(general.spawnedTroop);
    if (key == "spawnCount") return Whole(float(general.spawnCount));
    if (key == "spawnLevel") return Whole(float(general.GetSpawnLevel(level)));
    return {};
}

// An ArmyBase takes precedence over a GeneralBase; a unit with neither gives an empty row.
Property RowAt(const SceneObject& unit, std::string_view key, int level) {
    if (const auto* army = unit.GetComponent<ArmyBase>()) return ArmyRow(*army, key, level);
    const auto* general = unit.GetComponent<units::GeneralBase>();
    return general ? GeneralRow(*general, key, level) : Property{};
}

}  // namespace

// The formatter alone would round 1.25 to the even 1.2.
std::string Property::Format(float number) const {
    if (propertyValueType != ValueType::Float) return fmt::format("{:.0f}", std::round(number));
    // The value is rounded as a count of tenths, with halves going away from zero: 1.25 becomes
    // 12.5, then 13, and is written as "1.3".
    return fmt::format("{:.1f}", std::round(number * 10) / 10);
}

const Names& PropertyManager::GetPropertyStringArray(std::string_view cardName) {
    for (const RowSet& set : kRowSets) {
        if (std::ranges::count(set.cards, cardName) > 0) return set.keys;
    }
    return kUsualKeys;
}

Property PropertyManager::GetProperty(const data::Card& card, std::string_view key) {
    Property row;
    // Without a prefab the row keeps its defaults and carries only its name.
    if (const Template* prefab = framework::CardManager::GetCardCharacterPrefab(card.name)) {
        const SceneObject& unit = Inspect(*prefab);
        // A card that is not found yet shows what it will be when it is.
        const int level = std::max(card.level, 1);
        row = RowAt(unit, key, level);
        // A difference, not the next value: 100 at this level and 110 at the next store 10.
        row.nextLevelPropertyValue = RowAt(unit, key, level + 1).propertyValue - row.propertyValue;
    }
    // Set last, because the assignment from RowAt replaces the whole row.
    row.displayName = key;
    return row;
}

std::string WithGain(std::string_view value, std::string_view gain, std::string_view color) {
    // The plus sign is always written, so the gain comes without a sign of its own.
    return fmt::format("{} <color={}>+{}</color>", value, color, gain);
}

}  // namespace zq::menu
