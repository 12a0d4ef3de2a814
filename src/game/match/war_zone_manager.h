#pragma once

#include <array>
#include <vector>

#include "engine/scene/component.h"
#include "game/units/player_side.h"

namespace zq::match {

/// Sets the field up as the battle scene comes in: it shows the arena of the battle's war zone and
/// puts the six towers on it, the opponent's as the point mirror of the player's.
class WarZoneManager final : public Component, public Single<WarZoneManager> {
public:
    static void Describe(Fields<WarZoneManager>& fields);

    /// From 1.
    int WarZone() const { return warZone; }
    /// The root of the shown arena's no-deploy zones.
    SceneObject& GetNotDeployZoneGameObject() const;

private:
    void OnCreate() override;
    void Validate(std::vector<std::string>& problems) const override;
    void PlaceTowers(units::PlayerSide side, const SceneObject& places);

    std::vector<Ref<SceneObject>> warZones;
    std::array<const Template*, 3> mainTowerPrefabs{};

    int warZone = 1;
    Ref<SceneObject> warZoneGameObject;
};

}  // namespace zq::match
