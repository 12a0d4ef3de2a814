#pragma once

#include "engine/core/decimal.h"
#include "engine/scene/component.h"

namespace zq::ai {

/// The built-in opponent's own pool of energy. It fills in every battle, so that it is ready when
/// a human opponent leaves early, after the simulation steps by the match clock.
class FakeEnergyManager final : public Component {
public:
    static void Describe(Fields<FakeEnergyManager>& fields);

    int GetCurrentEnergyPoint() const { return energyPoint; }
    void SubtractEnergyPoint(int point) { energyPoint -= point; }

private:
    void Start() override;
    void OnStartGame();
    void DoubleEnergyPoint() { energyPointWaitForSeconds = 1.5f; }
    void Refill();

    int energyPoint = 5;
    int maxEnergyPoint = 10;
    float energyPointWaitForSeconds = 3;
    /// Of the match clock, counted from the start; each wait counts from the last one's end.
    Decimal nextPointAt;
};

}  // namespace zq::ai
