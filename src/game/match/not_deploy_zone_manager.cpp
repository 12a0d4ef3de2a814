#include "game/match/not_deploy_zone_manager.h"

#include <algorithm>
#include <span>

#include "engine/physics/collider.h"
#include "engine/scene/register.h"
#include "game/match/game_over_manager.h"
#include "game/match/war_zone_manager.h"

namespace zq::match {
namespace {

constexpr std::array<std::string_view, 4> kClosedTags = {"NotDeployZoneWall", "NotDeployZoneGame",
                                                         "NotDeployZoneObstacle", "MainTower"};
/// How many of those tags refuse a card, by its deploy zone.
constexpr std::array<std::size_t, 3> kClosedTagCounts = {1, 2, 4};

/// The zones lie under the ground, the strictest lowest, and are probed from below. So nothing
/// that stands or flies on the field can hide one.
constexpr float kProbeDepth = -20;

}  // namespace

REGISTER_COMPONENT(NotDeployZoneManager)

void NotDeployZoneManager::Start() {
    notDeployZoneGameObject = WarZoneManager::instance()->GetNotDeployZoneGameObject();
    opponentHalf = notDeployZoneGameObject->FindChild("GroundAirArmyDZ");

    GameOverManager& gameOver = *GameOverManager::instance();
    gameOver.OnPlayer2MainTower1Destroyed.Subscribe(*this, [this] { OpenLane("MainTower1"); });
    gameOver.OnPlayer2MainTower3Destroyed.Subscribe(*this, [this] { OpenLane("MainTower3"); });
}

void NotDeployZoneManager::OpenLane(std::string_view lane) {
    Log::Info("OnPlayer2{}Destroyed:", lane);
    if (SceneObject* zone = opponentHalf->FindChild(lane)) zone->SetActive(false);
}

void NotDeployZoneManager::ShowNotDeplyZone(const data::Card& card) {
    opponentHalf->SetActive(card.deployZone != 0);
    notDeployZoneGameObject->SetActive(true);
}

void NotDeployZoneManager::HideNotDeplyZone() { notDeployZoneGameObject->SetActive(false); }

bool NotDeployZoneManager::Allows(const data::Card& card, Vector3 place) const {
    const auto zone = std::size_t(card.deployZone);
    if (zone >= kClosedTagCounts.size()) return false;

    const auto hit = physics::Raycast({place.WithY(kProbeDepth), kUp});
    const auto closed = std::span(kClosedTags).first(kClosedTagCounts[zone]);
    return !hit || std::ranges::count(closed, hit->collider->Object().Tag()) == 0;
}

}  // namespace zq::match
