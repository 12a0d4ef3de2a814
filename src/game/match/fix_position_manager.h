#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/match/opponent_link.h"

namespace zq::match {

/// Collects the position fixes that this phone has measured and sends them to the other in batches.
class FixPositionManager final : public Component, public Single<FixPositionManager> {
public:
    static void Describe(Fields<FixPositionManager>& fields);

    void SaveFixPositionData(std::string armyName, Vector3 shiftPosition, float timeAfterStart);
    void SendAllFixPositionDatas();

private:
    void Validate(std::vector<std::string>& problems) const override;

    int maxSizePerSend = 5;
    std::vector<FixPositionData> fixPositionDatas;
};

}  // namespace zq::match
