#pragma once

#include "engine/scene/component.h"

namespace zq::ui {
class Image;
class Label;
}  // namespace zq::ui

namespace zq::match {

/// How a player's energy comes back, and how much it may hold.
struct EnergyRules {
    int start = 7;
    int most = 10;
    float secondsPerPoint = 3;
    float doubleSecondsPerPoint = 1.5f;
};

/// The energy with which this phone's player pays for cards, and its bar. It refills on engine
/// time; the other phone never hears of it.
class EnergyCostManager final : public Component, public Single<EnergyCostManager> {
public:
    static void Describe(Fields<EnergyCostManager>& fields);

    int GetCurrentEnergyPoint() const { return energyPoint; }
    /// With the tenths of the point that is being refilled.
    float GetFloatEnergyPoint() const { return floatEnergyPoint; }
    bool IsEnergyFull() const { return energyPoint >= maxEnergyPoint; }
    /// As the battle scene sets them, outside debug mode.
    EnergyRules Rules() const;

    void ReduceConsumptionPoint(int points);
    /// Also beyond the maximum, until the next refill.
    void AddOneConsumptionPoint();

    Event<> OnReduceEnergyCost;

private:
    void Start() override;
    void StartEnergy();
    void DoubleEnergy();
    Routine Refill();
    void SetEnergy(int points);
    void SetFloatEnergy(float points);

    int maxEnergyPoint = 10;
    int startEnergyPoint = 7;
    float energyPointWaitForSeconds = 3;
    float startSecondsPerPoint = 3;  ///< Before double energy.
    Ref<ui::Image> firstBar;         ///< Creeps toward the next point.
    Ref<ui::Image> secondBar;        ///< Whole points.
    Ref<ui::Label> consumptionPointText;
    Ref<SceneObject> doubleEnergyBadge;

    int energyPoint = 0;
    float floatEnergyPoint = 0;
    bool isGameOver = false;
};

}  // namespace zq::match
