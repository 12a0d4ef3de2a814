#include "engine/scene/register.h"
#include "engine/scene/template.h"
#include "game/data/application_model.h"
#include "game/framework/backend_request.h"
#include "game/framework/loading_manager.h"
#include "game/framework/resource_manager.h"
#include "game/units/army/general_base.h"
#include "game/units/army/spawn_army.h"

namespace zq::menu {
namespace {

constexpr int kTimeoutMilliseconds = 3000;
constexpr float kSecondsBetweenTries = 2;

template <class Value>
void ReplaceUnlessZero(Value& field, Value value) {
    if (value != 0) field = value;
}

void Apply(const data::ArmyPrefabProperty& row, SceneObject& unit) {
    if (row.prefabType == "Spawn") {
        auto* spawner = unit.GetComponent<units::SpawnArmy>();
        if (!spawner) return;
        ReplaceUnlessZero(spawner->spawnArmyBaseLevel, row.spawnArmyBaseLevel);
        ReplaceUnlessZero(spawner->health, row.health);
    } else if (auto* army = unit.GetComponent<units::ArmyBase>()) {
        ReplaceUnlessZero(army->health, row.health);
        ReplaceUnlessZero(army->damage, row.damage);
        ReplaceUnlessZero(army->moveSpeed, row.moveSpeed);
        ReplaceUnlessZero(army->fireRate, row.fireRate);
    }
}

void Apply(const data::GeneralPrefabProperty& row, SceneObject& unit) {
    if (auto* general = unit.GetComponent<units::GeneralBase>()) {
        ReplaceUnlessZero(general->spawnArmyBaseLevel, row.spawnArmyBaseLevel);
    }
}

template <class Row>
void TuneTemplates(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const Template* prefab = framework::ResourceManager::GetArmyPrefab(row.prefabName);
        if (prefab) Tune(*prefab, [row](SceneObject& unit) { Apply(row, unit); });
    }
}

}  // namespace

/// Lets the back-end rebalance the game without a new version. On each arrival in the menu it
/// fetches the balance rows and writes them into the unit templates, where they stay until the app
/// ends. The request ends with the menu, so a late answer never changes a battle under way.
class AdjustArmyPrefab final : public Component {
private:
    void OnCreate() override {
        framework::LoadingManager::instance()->loadUserDataComplete.Subscribe(
            *this, &AdjustArmyPrefab::RequestBalance);
    }

    void RequestBalance() {
        framework::BackendRequest::Event("ArmyPrefabProperty")
            .Timeout(kTimeoutMilliseconds)
            .Send(*this, &AdjustArmyPrefab::OnAnswer);
    }

    void OnAnswer(const framework::BackendAnswer& answer) {
        std::optional<std::string>& applied = data::ApplicationModel::Instance()->appliedBalance;
        if (answer.HasErrors()) {
            // The search for a human opponent waits for the first rows.
            if (!applied) Invoke(kSecondsBetweenTries, &AdjustArmyPrefab::RequestBalance);
            return;
        }
        const std::string rows = answer.scriptData.ToString();
        if (std::exchange(applied, rows) == rows) return;
        const auto balance = answer.scriptData.As<data::PrefabPropertyData>();
        TuneTemplates(balance.armyPrefabPropertys);
        TuneTemplates(balance.generalPrefabPropertys);
    }
};

REGISTER_COMPONENT(AdjustArmyPrefab)

}  // namespace zq::menu
