#pragma once

#include "engine/scene/component.h"

namespace zq::ai {

/// The built-in opponent's own pool of energy. It fills in every battle, so that it is ready when
/// a human opponent leaves early.
class FakeEnergyManager final : public Component {
public:
    static void Describe(Fields<FakeEnergyManager>& fields);

    int GetCurrentEnergyPoint() const { return energyPoint; }
    void SubtractEnergyPoint(int point) { energyPoint -= point; }

private:
    void Start() override;
    void OnStartGame() { StartRoutine(Refill()); }
    void DoubleEnergyPoint() { energyPointWaitForSeconds = 1.5f; }
    Routine Refill();

    int energyPoint = 5;
    int maxEnergyPoint = 10;
    float energyPointWaitForSeconds = 3;
};

}  // namespace zq::ai
