#pragma once

#include <optional>

#include "engine/ui/input.h"
#include "game/data/card.h"

namespace zq::ui {
class Label;
class Rect;
}  // namespace zq::ui
namespace zq::units {
class ArmyBase;
}

namespace zq::match {

class GameCard;
class NotDeployZoneManager;

/// Takes a card from the hand to the field. While a card is chosen, a finger on the field moves a
/// preview of its army as far as the zones allow, and lifting the finger plays the card where the
/// preview stands. Its object's box is the field: the screen, less what other controls cover.
class CardControl final : public Component, public Single<CardControl>, public ui::PointerListener {
public:
    static void Describe(Fields<CardControl>& fields);
    /// Whether something of that size, on that point of the ground, would touch a building.
    static bool IsCloseToBuilding(Vector3 place, float deploySize);

    /// False once the battle is over.
    bool SetChooseCard(GameCard& slot);
    void CancelChooseCard();
    /// Where a release would play the chosen card; none until a drag has been accepted.
    std::optional<Vector3> DropPlace() const;

    /// The points are pixels of the screen.
    void TouchDrag(Vector2 point);
    void TouchUp(Vector2 point);

private:
    void Start() override;
    void Update(float seconds) override;
    void FollowFinger(const ui::Pointer& pointer);
    void OnRelease(const ui::Pointer& pointer);
    /// None below the deploy area.
    std::optional<Vector3> GroundAt(Vector2 point) const;
    Vector3 KeepInDeployArea(Vector3 place) const;
    void ShowPreview(bool show);
    void CancelDrag();
    void Drop();
    Routine DeployForBothSides(data::Card card, Vector3 place, int previewId);

    Ref<SceneObject> characterPreview;  ///< Holds the preview model and follows the finger.
    Ref<ui::Rect> previewLabels;
    Ref<ui::Label> previewArmyNameText;
    Ref<ui::Label> previewArmyLevelText;
    Ref<NotDeployZoneManager> notDeployZoneManager;
    // The deploy area: z from right to left, and x from down to top.
    float leftBoundary = 0;
    float rightBoundary = 0;
    float topBoundary = 0;
    float downBoundary = 0;

    data::Card choosedCard;
    Ref<GameCard> choosedGameCard;
    Ref<units::ArmyBase> previewArmyBase;
};

}  // namespace zq::match
