/*
 * Lends out health bars from a queue and takes them back. AddBar creates a bar and files it
 * through ReleaseHealthBar, so new and returned bars enter the pool the same way.
 */
#include "game/units/bars/health_bar_manager.h"

#include "engine/scene/register.h"
#include "game/units/bars/health_bar_with_one_canvas.h"
#include "game/units/battlefield.h"

namespace zq::units {

REGISTER_COMPONENT(HealthBarManager)

void HealthBarManager::Describe(Fields<HealthBarManager>& fields) {
    fields.Add("poolSize", &HealthBarManager::poolSize);
    fields.Add("healthBarPrefab", &HealthBarManager::healthBarPrefab).Required();
}

void HealthBarManager::Start() {
    for (int i = 0; i < poolSize; ++i) AddBar();
    Battlefield& field = Battlefield::Get();
    field.OnFieldShown().Subscribe(*this, [this] { Object().SetActive(true); });
    field.OnGameOver().Subscribe(*this, [this] { Object().SetActive(false); });
    Object().SetActive(false);
}

void HealthBarManager::AddBar() {
    const Ref bar(Instantiate(*healthBarPrefab, &Object()).GetComponent<HealthBarWithOneCanvas>());
    bar->OnObjectInstantiate();
    ReleaseHealthBar(*bar);
}

HealthBarWithOneCanvas& HealthBarManager::GetHealthBar() {
    // An empty pool grows by one, so poolSize is a starting stock and not a limit.
    if (objectPool.empty()) AddBar();
    HealthBarWithOneCanvas& bar = *objectPool.front();
    objectPool.erase(objectPool.begin());
    bar.Object().SetActive(true);
    bar.OnObjectSpawn();
    return bar;
}

void HealthBarManager::ReleaseHealthBar(HealthBarWithOneCanvas& bar) {
    bar.Object().SetActive(false);
    // Returned bars join the back and are taken from the front. Release a bar once per loan; a
    // second entry would lend it to two armies.
    objectPool.emplace_back(bar);
}

}  // namespace zq::units
