#pragma once

#include "engine/scene/component.h"
#include "game/units/player_side.h"

namespace zq::animation {
class Animator;
}
namespace zq::ui {
class Label;
}

namespace zq::units {

/// Counts the towers that one side has lost.
class PlayerStarControll final : public Component {
public:
    static void Describe(Fields<PlayerStarControll>& fields);

    void AddOneStar();
    /// In canvas units from the middle of the screen.
    Vector2 GetStarImagePosition() const;

    int starCount = 0;

private:
    void Start() override;

    Ref<ui::Label> starCountText;
    Ref<SceneObject> starTransform;
    Ref<animation::Animator> animator;
};

/// Sends a star from each fallen tower to a counter. The stars are for the eye: the towers' health
/// decides the match.
class StarCollector final : public Component, public Single<StarCollector> {
public:
    static void Describe(Fields<StarCollector>& fields);

    /// `side` is the one that lost the tower.
    void SpawnStar(Vector3 worldPosition, PlayerSide side);
    void Player1AddOneStar() { player1StarControll->AddOneStar(); }
    void Player2AddOneStar() { player2StarControll->AddOneStar(); }

    Ref<PlayerStarControll> player1StarControll;
    Ref<PlayerStarControll> player2StarControll;

private:
    const Template* starPrefab = nullptr;
};

}  // namespace zq::units
