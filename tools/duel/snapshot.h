#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace zq::duel {

/// What two phones must agree on about one army. Side and positions are the room master's view.
struct ArmyState {
    bool operator==(const ArmyState&) const = default;

    std::string name;
    bool isMasters = false;
    Vector3 simulatedPosition;
    Vector3 shownPosition;
    float health = 0;
    float shield = 0;
    float damage = 0;
    std::string target;
    bool isStopped = false;
};

/// The armies of both side containers and the guards on their towers, the master's first.
using Snapshot = std::vector<ArmyState>;

/// Of the running phone's battle.
Snapshot TakeSnapshot();

/// Names the first army and field in which two snapshots differ.
std::optional<std::string> FindDifference(const Snapshot& a, const Snapshot& b);

/// Appends "step name side x z health" for each army of the running phone, in its own frame.
void AppendTrace(int step, std::string& trace);

}  // namespace zq::duel
