#pragma once

#include "engine/scene/component.h"
#include "game/framework/object_pooler.h"
#include "game/units/player_side.h"

namespace zq::ui {
class Image;
class Label;
class Rect;
}  // namespace zq::ui

namespace zq::units {

/// The bar above an army, on the canvas that all bars share: a fill in the side's colour, a level
/// badge, a number and a shield icon. The stronger the army, the longer its bar.
class HealthBarWithOneCanvas final : public Component, public framework::IPooledObject {
public:
    static void Describe(Fields<HealthBarWithOneCanvas>& fields);

    /// In canvas units, for an army that starts with that much health.
    static float WidthFor(float health);

    void OnObjectSpawn() override;
    void OnObjectInstantiate() override {}
    /// Makes it follow the army's object.
    void SetHealthBarData(SceneObject& objectToFollow);
    void ReleaseHealthBar();

    void SetupColor(PlayerSide side);
    void SetInitHealth(float health);
    void UpdateCurrentHealth(float health);
    void UpdateHealthBar(float fillAmount);
    void SetHealthBarHeight(float height);
    void SetArmyLevel(int level);

    void ShowHealthBar();
    void HideHealthBar();
    /// Nothing of it shows again until the bar is reused.
    void HideEntireHealthBar();
    void ShowCurrentHealth();
    void ShowLevelBar();
    void HideLevelBar();
    void EnableShield() { ShowShield(true); }
    void DisableShield() { ShowShield(false); }

private:
    void ShowShield(bool isUp);

    Ref<ui::Image> healthBar;
    Ref<ui::Rect> healthBarBG;
    Ref<SceneObject> imageBG;  ///< Holds all the rest.
    Ref<ui::Label> levelText;
    Ref<ui::Label> currentHealthTMP;
    Ref<ui::Image> levelBG;
    Ref<SceneObject> shieldGo;
    Color player1HealthBarColor;
    Color player2HealthBarColor;
};

}  // namespace zq::units
