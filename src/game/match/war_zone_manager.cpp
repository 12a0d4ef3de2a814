/*
 * Chooses the arena for the battle's war zone, hides the others and stands the towers of both
 * sides on the places that the arena marks. All of this happens at creation, so the application
 * model, the game manager and the army manager must be there by then. The towers end up in the
 * arrays that the game manager keeps for each side.
 */
#include "game/match/war_zone_manager.h"

#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/match/game_manager.h"
#include "game/units/army/army_manager.h"
#include "game/units/army/main_tower.h"

namespace zq::match {
namespace {

constexpr std::string_view kTowerPlaces = "MainTowerPositions";
constexpr std::string_view kNotDeployZones = "NotDeployZones";

}  // namespace

REGISTER_COMPONENT(WarZoneManager)

void WarZoneManager::Describe(Fields<WarZoneManager>& fields) {
    fields.Add("warZones", &WarZoneManager::warZones).Required();
    fields.Add("mainTowerPrefabs", &WarZoneManager::mainTowerPrefabs).Required();
}

void WarZoneManager::Validate(std::vector<std::string>& problems) const {
    // Covers every arena, not just the chosen one, because `OnCreate` uses these children in all
    // of them without testing for null.
    for (const Ref<SceneObject>& arena : warZones) {
        const SceneObject* places = arena->FindChild(kTowerPlaces);
        if (!places || places->ChildCount() < 3 || !arena->FindChild(kNotDeployZones)) {
            problems.push_back(fmt::format("{} needs three {} and its {}", arena->Name(),
                                           kTowerPlaces, kNotDeployZones));
        }
    }
}

void WarZoneManager::OnCreate() {
    warZone = data::ApplicationModel::instance()->battleWarZone;
    // War zones count from 1 and arenas from 0, so zone 3 takes index 2. With five arenas, zone 0
    // or zone 6 falls back to the first arena, while `warZone` keeps the number it was given.
    const bool hasArena = warZone >= 1 && warZone <= int(warZones.size());
    warZoneGameObject = warZones.at(hasArena ? std::size_t(warZone - 1) : 0);

    for (const Ref<SceneObject>& arena : warZones) {
        // A zone root that stayed active would appear together with its arena, before any card is
        // chosen.
        arena->FindChild(kNotDeployZones)->SetActive(false);
        arena->SetActive(false);
    }
    warZoneGameObject->SetActive(true);

    SceneObject& places = *warZoneGameObject->FindChild(kTowerPlaces);
    for (const auto side : GameManager::instance()->SidesInOrder()) PlaceTowers(side, places);
    // The markers are needed only for their positions, which the towers have taken by now.
    places.SetActive(false);
}

void WarZoneManager::PlaceTowers(units::PlayerSide side, const SceneObject& places) {
    units::Towers& towers = GameManager::instance()->TowersOf(side);
    for (std::size_t i = 0; i < towers.size(); ++i) {
        const Vector3 place = ForSide(side, places.Child(int(i)).Position());
        towers[i] =
            units::ArmyManager::instance()->InstantiateTower(side, *mainTowerPrefabs[i], place);
        // Towers take no running index, but a trace has to tell them apart, alike on both phones.
        const bool isMasters = side == GameManager::instance()->SidesInOrder().front();
        // The letter follows the order of the sides, not the side's own value. The front side's
        // tower 0 gets the suffix M0, and its counterpart G0.
        towers[i]->Object().SetName(
            fmt::format("{}{}{}", towers[i]->Name(), isMasters ? 'M' : 'G', i));
    }
}

SceneObject& WarZoneManager::GetNotDeployZoneGameObject() const {
    return *warZoneGameObject->FindChild(kNotDeployZones);
}

}  // namespace zq::match
