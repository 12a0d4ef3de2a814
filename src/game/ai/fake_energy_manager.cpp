/*
 * Adds a point of energy per wait of the match clock, up to a maximum, once the game's start has
 * set the first due time and hooked the refill to the simulation steps.
 */
#include "game/ai/fake_energy_manager.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_timer.h"

namespace zq::ai {

REGISTER_COMPONENT(FakeEnergyManager)

void FakeEnergyManager::Describe(Fields<FakeEnergyManager>& fields) {
    fields.Add("energyPoint", &FakeEnergyManager::energyPoint);
    fields.Add("maxEnergyPoint", &FakeEnergyManager::maxEnergyPoint);
    fields.Add("energyPointWaitForSeconds", &FakeEnergyManager::energyPointWaitForSeconds);
}

void FakeEnergyManager::Start() {
    match::GameManager::instance()->startGameDelegate.Subscribe(*this,
                                                                &FakeEnergyManager::OnStartGame);
    match::GameTimer::instance()->OnDoubleEnergy.Subscribe(*this,
                                                           &FakeEnergyManager::DoubleEnergyPoint);
}

void FakeEnergyManager::OnStartGame() {
    nextPointAt =
        match::GameManager::instance()->TimeAfterStart() + Decimal(energyPointWaitForSeconds);
    match::ArmyTimeManager::instance()->OnStepFinished.Subscribe(*this, &FakeEnergyManager::Refill);
}

// The loop grants several points when a step spans several waits. The due time moves on even at
// the maximum, so a full pool saves up nothing for later. A shorter wait applies from the next
// point on; it must stay above zero, or the loop would not end.
void FakeEnergyManager::Refill() {
    while (match::GameManager::instance()->TimeAfterStart() >= nextPointAt) {
        energyPoint = std::min(energyPoint + 1, maxEnergyPoint);
        nextPointAt += Decimal(energyPointWaitForSeconds);
    }
}

}  // namespace zq::ai
