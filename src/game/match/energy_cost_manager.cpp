/*
 * Keeps the player's energy as whole points, which pay for cards, and as a fractional value that
 * lets the first bar grow smoothly. A routine begun at the start of play adds a point at a time
 * until the battle is over, and the double energy event shortens its waits. The second bar and the
 * number show whole points only.
 */
#include "game/match/energy_cost_manager.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/match/game_timer.h"

namespace zq::match {
namespace {

// At 1.5 seconds per point, the first bar moves every 0.15 seconds.
constexpr int kPartsPerPoint = 10;
constexpr float kDoubleEnergySecondsPerPoint = 1.5f;
constexpr float kDebugSecondsPerPoint = 0.2f;

}  // namespace

REGISTER_COMPONENT(EnergyCostManager)

void EnergyCostManager::Describe(Fields<EnergyCostManager>& fields) {
    fields.Add("maxEnergyPoint", &EnergyCostManager::maxEnergyPoint);
    fields.Add("startEnergyPoint", &EnergyCostManager::startEnergyPoint);
    fields.Add("energyPointWaitForSeconds", &EnergyCostManager::energyPointWaitForSeconds);
    fields.Add("firstBar", &EnergyCostManager::firstBar).Required();
    fields.Add("secondBar", &EnergyCostManager::secondBar).Required();
    fields.Add("consumptionPointText", &EnergyCostManager::consumptionPointText).Required();
    fields.Add("doubleEnergyBadge", &EnergyCostManager::doubleEnergyBadge).Required();
}

void EnergyCostManager::Start() {
    GameOverManager::instance()->gameOverDelegate.Subscribe(*this, [this] { isGameOver = true; });
    GameManager::instance()->startGameDelegate.Subscribe(*this, &EnergyCostManager::StartEnergy);
    GameTimer::instance()->OnDoubleEnergy.Subscribe(*this, &EnergyCostManager::DoubleEnergy);
    // Saved before the debug pace replaces it, so `Rules` still reports the normal one.
    startSecondsPerPoint = energyPointWaitForSeconds;
    if (data::ApplicationModel::instance()->isDebug) {
        energyPointWaitForSeconds = kDebugSecondsPerPoint;
    }
}

EnergyRules EnergyCostManager::Rules() const {
    return {.start = startEnergyPoint,
            .most = maxEnergyPoint,
            .secondsPerPoint = startSecondsPerPoint,
            .doubleSecondsPerPoint = kDoubleEnergySecondsPerPoint};
}

void EnergyCostManager::StartEnergy() {
    SetEnergy(startEnergyPoint);
    SetFloatEnergy(float(startEnergyPoint));
    StartRoutine(Refill());
}

void EnergyCostManager::DoubleEnergy() {
    energyPointWaitForSeconds = kDoubleEnergySecondsPerPoint;
    doubleEnergyBadge->SetActive(true);
}

Routine EnergyCostManager::Refill() {
    while (!isGameOver) {
        // Read once per point: a change of pace takes effect with the next point, and a point
        // under way at game over is still completed.
        const float wait = energyPointWaitForSeconds / kPartsPerPoint;
        for (int part = 1; part <= kPartsPerPoint; ++part) {
            co_await Seconds(wait);
            // Built on the whole points afresh each time, so spending keeps the progress made: 5.4
            // less 3 is 2.4, and the next part gives 2.5.
            SetFloatEnergy(float(energyPoint) + float(part) / kPartsPerPoint);
        }
        // At the maximum the parts still run, but the bar's clamp hides them.
        SetEnergy(std::min(energyPoint + 1, maxEnergyPoint));
    }
}

void EnergyCostManager::ReduceConsumptionPoint(int points) {
    // Raised while the old amount still stands. Whether the points suffice is for the caller to
    // check.
    OnReduceEnergyCost.Raise();
    SetEnergy(energyPoint - points);
    SetFloatEnergy(floatEnergyPoint - float(points));
}

// The first bar takes in the extra point with the next part of `Refill`.
void EnergyCostManager::AddOneConsumptionPoint() { SetEnergy(energyPoint + 1); }

void EnergyCostManager::SetEnergy(int points) {
    energyPoint = points;
    secondBar->fillAmount = Clamp01(float(points) / float(maxEnergyPoint));
    consumptionPointText->SetNumber(points);
}

void EnergyCostManager::SetFloatEnergy(float points) {
    floatEnergyPoint = points;
    firstBar->fillAmount = Clamp01(points / float(maxEnergyPoint));
}

}  // namespace zq::match
