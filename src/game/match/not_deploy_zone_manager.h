#pragma once

#include "engine/scene/component.h"
#include "game/data/card.h"

namespace zq::match {

/// Knows where the chosen card may not go, and shows it. The fall of one of the opponent's lane
/// towers opens that lane for the rest of the battle.
class NotDeployZoneManager final : public Component {
public:
    void ShowNotDeplyZone(const data::Card& card);
    void HideNotDeplyZone();
    /// Whether the card whose zones are shown may be put on this point of the ground.
    bool Allows(const data::Card& card, Vector3 place) const;

private:
    void Start() override;
    void OpenLane(std::string_view lane);

    Ref<SceneObject> notDeployZoneGameObject;
    Ref<SceneObject> opponentHalf;
};

}  // namespace zq::match
