/*
 * Turns a medal count into eight card names. Bands are tested from the lowest up and return early:
 * those below 1200 have a fixed list, the higher ones combine draws from several pools. Either way
 * the names pass through one dealing step that shuffles a list and keeps its front, so the same
 * medals and random stream give the same deck.
 */
#include "game/ai/fake_decks.h"

#include "engine/core/random.h"

namespace zq::ai {
namespace {

using Names = std::vector<std::string>;

/// So many different entries of a list.
struct Draw {
    // Must not exceed the length of `from`: the resize after the shuffle would fill the gap with
    // empty names.
    int count;
    Names from;
};

Names GetRandomStringsFromStringArray(Names names, int size, Random& chance) {
    chance.Shuffle(names);
    names.resize(std::size_t(size));
    return names;
}

Names Deal(const std::vector<Draw>& draws, Random& chance) {
    Names deck;
    for (const auto& [count, from] : draws) {
        const Names drawn = GetRandomStringsFromStringArray(from, count, chance);
        deck.insert(deck.end(), drawn.begin(), drawn.end());
    }
    return deck;
}

// Draws the whole list, so chance changes the order and not the content.
Names Fixed(Names names, Random& chance) { return Deal({{int(names.size()), names}}, chance); }

Names Joined(Names first, const Names& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace

Names GetRandomCardNames(int medals, Random& chance) {
    // Exactly what a new player has: the trainer's deck.
    if (medals == 1000) {
        // Tested before the band below 1050, which would otherwise catch 1000 as well; 999 and
        // 1001 both get that band's deck.
        return Fixed({"Soldiers", "Captains", "RobotOrbs", "Soldiers", "Captains", "RobotOrbs",
                      "Soldiers", "Captains"},
                     chance);
    }
    if (medals < 1050) {
        return Fixed({"Soldiers", "Grenadier", "Captains", "RobotCreeps", "RobotOrbs", "Bomber",
                      "Sergeant", "AirSupport"},
                     chance);
    }
    if (medals < 1100) {
        return Fixed({"Bomber", "Grenadier", "Captains", "RobotCreeps", "RobotOrbs", "SoldierCamp",
                      "Sergeant", "AirSupport"},
                     chance);
    }
    if (medals < 1150) {
        return Fixed({"Soldiers", "Bomber", "Captains", "AirSupport", "RobotOrbs", "SoldierCamp",
                      "Sergeant", "RobotRoller"},
                     chance);
    }
    if (medals < 1200) {
        return Fixed({"Soldiers", "RocketSolider", "Bomber", "AirSupport", "RobotOrbs", "Helipad",
                      "Sergeant", "RobotRoller"},
                     chance);
    }

    const Draw heavy{1, {"Tank", "IronGiant", "LightTank"}};
    const Names basics{"Soldiers", "Captains",      "RobotCreeps", "RobotOrbs", "SoldierCamp",
                       "Helipad",  "RocketSolider", "RobotRoller", "Sergeant",  "OrbSquad"};
    if (medals < 1250) return Deal({{1, {"AirSupport"}}, heavy, {6, basics}}, chance);

    const Draw special{1, {"RobotEmok", "CreepSquad", "CannonTurret", "Sniper"}};
    const Names advanced =
        Joined(basics, {"Grenadier", "Paratroopers", "RobotCannon", "HeavyGunner", "Apache"});
    // HeavyTank is in the pool from 1250 to 1299 only; from 1300 on three other names replace it.
    const Names finest =
        medals < 1300 ? Names{"HeavyTank"} : Names{"FlameTrooper", "APC", "RobotMachineGun"};
    // 2 + 1 + 1 + 4 = 8 cards. Both names of the first pair always come, as two are drawn from
    // two. The pools share no name, so the deck has no repeats.
    return Deal({{2, {"AirSupport", "Bomber"}}, special, heavy, {4, Joined(advanced, finest)}},
                chance);
}

}  // namespace zq::ai
