/*
 * Copies balance rows into unit templates by way of Tune. TuneTemplates finds each row's template
 * by name, and the overload of Apply for the row's type picks the fields to change.
 */
#include "game/units/army/unit_balance.h"

#include "engine/scene/template.h"
#include "game/framework/resource_manager.h"
#include "game/units/army/general_base.h"
#include "game/units/army/spawn_army.h"

namespace zq::units {
namespace {

template <class Value>
void ReplaceUnlessZero(Value& field, Value value) {
    // Zero means no change: a row with health 900 and damage 0 sets the health and keeps the
    // template's damage. A row therefore cannot set a field to zero.
    if (value != 0) field = value;
}

void Apply(const data::ArmyPrefabProperty& row, SceneObject& unit) {
    if (row.prefabType == "Spawn") {
        auto* spawner = unit.GetComponent<SpawnArmy>();
        // A "Spawn" row for a unit without a SpawnArmy ends here and does not fall back to the
        // general army fields.
        if (!spawner) return;
        ReplaceUnlessZero(spawner->spawnArmyBaseLevel, row.spawnArmyBaseLevel);
        ReplaceUnlessZero(spawner->health, row.health);
    } else if (auto* army = unit.GetComponent<ArmyBase>()) {
        ReplaceUnlessZero(army->health, row.health);
        ReplaceUnlessZero(army->damage, row.damage);
        ReplaceUnlessZero(army->moveSpeed, row.moveSpeed);
        ReplaceUnlessZero(army->fireRate, row.fireRate);
    }
}

void Apply(const data::GeneralPrefabProperty& row, SceneObject& unit) {
    if (auto* general = unit.GetComponent<GeneralBase>()) {
        ReplaceUnlessZero(general->spawnArmyBaseLevel, row.spawnArmyBaseLevel);
    }
}

template <class Row>
void TuneTemplates(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const Template* prefab = framework::ResourceManager::GetArmyPrefab(row.prefabName);
        // The lambda holds its own copy of the row, so it does not depend on the list staying
        // alive.
        if (prefab) Tune(*prefab, [row](SceneObject& unit) { Apply(row, unit); });
    }
}

}  // namespace

void ApplyUnitBalance(const data::PrefabPropertyData& balance) {
    TuneTemplates(balance.armyPrefabPropertys);
    TuneTemplates(balance.generalPrefabPropertys);
}

}  // namespace zq::units
