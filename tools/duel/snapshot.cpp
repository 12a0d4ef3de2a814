/*
 * Flattens the running phone's battle into a list of army states and finds the first place where
 * two such lists part. TakeSnapshot reads global singletons, so the phone to be captured must be
 * the running one; the states hold copies and no pointers to armies. Off the master's phone,
 * points are mirrored and sides swapped, so that equal battles give equal lists. Lists are
 * compared by index and floats exactly, so both phones must walk their armies in the same order.
 */
#include "tools/duel/snapshot.h"

#include <fmt/core.h>

#include <algorithm>
#include <iterator>

#include "game/match/game_manager.h"
#include "game/units/army/army_container.h"
#include "game/units/army/main_tower.h"
#include "game/units/army/move_attack_army.h"

namespace zq::duel {
namespace {

using units::ArmyBase;
using units::ArmyContainer;
using units::PlayerSide;

ArmyState StateOf(const ArmyBase& army, bool onMastersPhone) {
    const auto seen = [&](Vector3 point) { return onMastersPhone ? point : point.Mirrored(); };
    const auto* fighter = dynamic_cast<const units::MoveAttackArmy*>(&army);
    const bool hasTarget = fighter && fighter->attackTarget;
    // On each phone player1 is its own side. The master's player2 and the other phone's player1
    // thus both yield isMasters false.
    return {.name = army.Name(),
            .isMasters = (army.playerSide == PlayerSide::player1) == onMastersPhone,
            .simulatedPosition = seen(army.GetRealPosition()),
            .shownPosition = seen(army.Position()),
            .health = army.currentHealth,
            .shield = army.isShield ? army.shieldHealth : 0,
            .damage = army.damage,
            .target = hasTarget ? fighter->attackTarget->Name() : std::string(),
            .isStopped = army.isStop};
}

std::string Text(const std::string& name) { return '"' + name + '"'; }
std::string Text(bool flag) { return flag ? "true" : "false"; }
// Nine significant digits tell any two different finite floats apart, so a reported difference is
// visible in the text.
std::string Text(float value) { return fmt::format("{:.9g}", value); }
std::string Text(Vector3 v) { return fmt::format("({}, {}, {})", Text(v.x), Text(v.y), Text(v.z)); }

// The first check that finds a difference wins, so their order is the order of precedence. A field
// added to ArmyState needs a check here too, or a difference in it alone gives an empty text.
std::string FirstDifferentField(const ArmyState& a, const ArmyState& b) {
    std::string found;
    const auto check = [&](std::string_view field, auto member) {
        if (!found.empty() || a.*member == b.*member) return;
        found = fmt::format("field {}: {} on a, {} on b", field, Text(a.*member), Text(b.*member));
    };
    check("name", &ArmyState::name);
    check("side (is the master's)", &ArmyState::isMasters);
    check("simulated position", &ArmyState::simulatedPosition);
    check("shown position", &ArmyState::shownPosition);
    check("health", &ArmyState::health);
    check("shield", &ArmyState::shield);
    check("damage", &ArmyState::damage);
    check("target", &ArmyState::target);
    check("stop state", &ArmyState::isStopped);
    return found;
}

}  // namespace

Snapshot TakeSnapshot() {
    const match::GameManager& game = *match::GameManager::instance();
    Snapshot snapshot;
    for (const PlayerSide side : game.SidesInOrder()) {
        for (const ArmyBase* army : ArmyContainer::Of(side).Armies()) {
            snapshot.push_back(StateOf(*army, game.IsMasterClient()));
            const auto* tower = dynamic_cast<const units::MainTower*>(army);
            if (!tower) continue;
            for (const auto& guard : tower->GetMainTowerArmys()) {
                if (guard) snapshot.push_back(StateOf(*guard, game.IsMasterClient()));
            }
        }
    }
    return snapshot;
}

std::optional<std::string> FindDifference(const Snapshot& a, const Snapshot& b) {
    const auto [inA, inB] = std::ranges::mismatch(a, b);
    if (inA == a.end() && inB == b.end()) return {};
    if (inA == a.end() || inB == b.end()) {
        const bool isOnA = inB == b.end();
        return fmt::format("army {}, field name: only on {}", (isOnA ? inA : inB)->name,
                           isOnA ? 'a' : 'b');
    }
    // An army missing midway shifts the rest, and the longer list holds the missing one. With
    // Tank, Drone, Sniper on a and Tank, Sniper on b, the pair is Drone and Sniper, and Drone is
    // named.
    const auto named = a.size() >= b.size() ? inA : inB;
    return fmt::format("army {}, {}", named->name, FirstDifferentField(*inA, *inB));
}

void AppendTrace(int step, std::string& trace) {
    for (const PlayerSide side : {PlayerSide::player1, PlayerSide::player2}) {
        for (const ArmyBase* army : ArmyContainer::Of(side).Armies()) {
            const Vector3 at = army->GetRealPosition();
            fmt::format_to(std::back_inserter(trace), "{} {} {} {:.9g} {:.9g} {:.9g}\n", step,
                           army->Name(), int(side), at.x, at.z, army->currentHealth);
        }
    }
}

}  // namespace zq::duel
