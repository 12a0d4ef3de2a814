/*
 * Queues measured position fixes until a caller flushes them, then hands them to the opponent link
 * in the order in which they were saved.
 */
#include "game/match/fix_position_manager.h"

#include <algorithm>

#include "engine/scene/register.h"

namespace zq::match {

REGISTER_COMPONENT(FixPositionManager)

void FixPositionManager::Describe(Fields<FixPositionManager>& fields) {
    fields.Add("maxSizePerSend", &FixPositionManager::maxSizePerSend);
}

void FixPositionManager::Validate(std::vector<std::string>& problems) const {
    // A size of 0 would cut empty batches from the list, and the loop in SendAllFixPositionDatas
    // would never end.
    if (maxSizePerSend < 1) problems.push_back("maxSizePerSend must be at least 1");
}

void FixPositionManager::SaveFixPositionData(std::string armyName, Vector3 shiftPosition,
                                             float timeAfterStart) {
    fixPositionDatas.push_back({std::move(armyName), shiftPosition, timeAfterStart});
}

void FixPositionManager::SendAllFixPositionDatas() {
    if (OpponentLink* link = FindInstance<OpponentLink>()) {
        for (std::span<const FixPositionData> left = fixPositionDatas; !left.empty();) {
            // With 12 fixes and a size of 5 the batches hold 5, 5 and 2.
            const std::size_t count = std::min(left.size(), std::size_t(maxSizePerSend));
            link->SendFixPositions(left.first(count));
            left = left.subspan(count);
        }
    }
    // Cleared without a link too, so fixes that nobody can receive do not pile up.
    fixPositionDatas.clear();
}

}  // namespace zq::match
