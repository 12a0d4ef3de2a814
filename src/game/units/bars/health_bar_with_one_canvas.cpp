/*
 * Drives the widgets of one pooled health bar. OnObjectSpawn resets what is visible for each new
 * user, who then supplies the object to follow, colour, level and health. The frame's width comes
 * from the initial health, while the fill and the number are updated separately afterwards.
 */
#include "game/units/bars/health_bar_with_one_canvas.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/units/bars/health_bar_manager.h"
#include "game/units/bars/world_anchor.h"

namespace zq::units {
namespace {

/// From `health` on, a bar is `width` wide and grows by `slope` for each further point.
struct WidthBand {
    float health, width, slope;
};
// Each band starts at the width where the one before it ends, so the bar grows without jumps: 13 +
// 0.03 * 1000 = 43. Keep the rows in rising order of health, since WidthFor takes the last one
// that matches.
constexpr WidthBand kWidthBands[] = {{0, 13, 0.03f},
                                     {1000, 43, 0.015f},
                                     {3000, 73, 0.01f},
                                     {5000, 93, 0.005f},
                                     {7000, 103, 0.0025f}};
constexpr float kWidest = 150;

}  // namespace

REGISTER_COMPONENT(HealthBarWithOneCanvas)

void HealthBarWithOneCanvas::Describe(Fields<HealthBarWithOneCanvas>& fields) {
    using Bar = HealthBarWithOneCanvas;
    fields.Add("healthBar", &Bar::healthBar).Required();
    fields.Add("healthBarBG", &Bar::healthBarBG).Required();
    fields.Add("imageBG", &Bar::imageBG).Required();
    fields.Add("levelText", &Bar::levelText).Required();
    fields.Add("currentHealthTMP", &Bar::currentHealthTMP).Required();
    fields.Add("levelBG", &Bar::levelBG).Required();
    fields.Add("shieldGo", &Bar::shieldGo).Required();
    fields.Add("player1HealthBarColor", &Bar::player1HealthBarColor);
    fields.Add("player2HealthBarColor", &Bar::player2HealthBarColor);
    fields.Needs<WorldAnchor>();
}

float HealthBarWithOneCanvas::WidthFor(float health) {
    WidthBand band = kWidthBands[0];
    for (const WidthBand& next : kWidthBands) {
        if (health > next.health) band = next;
    }
    // A health of 2000 falls in the band from 1000: 43 + 0.015 * 1000 = 58. The cap of 150 is
    // reached at 25800.
    return std::min(kWidest, band.width + band.slope * (health - band.health));
}

void HealthBarWithOneCanvas::OnObjectSpawn() {
    // Only visibility is reset. The fill, colour, width and texts keep the last user's values
    // until the new one sets them.
    HideHealthBar();
    HideLevelBar();
    imageBG->SetActive(true);
    currentHealthTMP->Object().SetActive(false);
    shieldGo->SetActive(false);
}

void HealthBarWithOneCanvas::SetHealthBarData(SceneObject& objectToFollow) {
    GetComponent<WorldAnchor>()->objectToFollow = objectToFollow;
}

void HealthBarWithOneCanvas::ReleaseHealthBar() {
    // With no manager present there is no pool to return to, and the bar is left as it is.
    if (HealthBarManager* pool = HealthBarManager::instance()) pool->ReleaseHealthBar(*this);
}

void HealthBarWithOneCanvas::SetupColor(PlayerSide side) {
    const Color color = side == PlayerSide::player2 ? player2HealthBarColor : player1HealthBarColor;
    healthBar->color = color;
    levelBG->color = color;
}

void HealthBarWithOneCanvas::SetInitHealth(float health) {
    // Width is set only here, so later damage shortens the fill and not the frame.
    healthBarBG->SetWidth(WidthFor(health));
    UpdateCurrentHealth(health);
}

void HealthBarWithOneCanvas::UpdateCurrentHealth(float health) {
    // Overkill shows as 0 rather than a negative number, and fractions are rounded: 12.5 reads 13.
    currentHealthTMP->SetNumber(std::llround(std::max(0.0f, health)));
}

void HealthBarWithOneCanvas::UpdateHealthBar(float fillAmount) {
    healthBar->fillAmount = Clamp01(fillAmount);
}

void HealthBarWithOneCanvas::SetHealthBarHeight(float height) {
    GetComponent<WorldAnchor>()->raise = height;
}

void HealthBarWithOneCanvas::SetArmyLevel(int level) { levelText->SetNumber(level); }

void HealthBarWithOneCanvas::ShowHealthBar() { healthBarBG->Object().SetActive(true); }
void HealthBarWithOneCanvas::HideHealthBar() { healthBarBG->Object().SetActive(false); }
void HealthBarWithOneCanvas::ShowCurrentHealth() { currentHealthTMP->Object().SetActive(true); }
void HealthBarWithOneCanvas::ShowLevelBar() { levelBG->Object().SetActive(true); }
void HealthBarWithOneCanvas::HideLevelBar() { levelBG->Object().SetActive(false); }

void HealthBarWithOneCanvas::HideEntireHealthBar() {
    HideHealthBar();
    // ShowHealthBar does not bring this background back; OnObjectSpawn does.
    imageBG->SetActive(false);
}

void HealthBarWithOneCanvas::ShowShield(bool isUp) {
    shieldGo->SetActive(isUp);
    // The shield takes the place of the bar and the level. Lowering it shows both, even if one was
    // hidden before it went up.
    healthBarBG->Object().SetActive(!isUp);
    levelBG->Object().SetActive(!isUp);
}

}  // namespace zq::units
