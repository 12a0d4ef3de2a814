/*
 * Turns match events into animator triggers. Start ties the opening and closing moves to the
 * delegates of the game manager and the game-over manager. When the opening move is done,
 * StartGameAnimationFinished shows the waiting objects and raises the event on which the hand of
 * cards appears. Shakes run on a second animator, and the small effect component at the end
 * reaches them through the camera's single instance.
 */
#include "game/match/game_camera_control.h"

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"

namespace zq::match {

REGISTER_COMPONENT(GameCameraControl)

void GameCameraControl::Describe(Fields<GameCameraControl>& fields) {
    fields.Add("animator", &GameCameraControl::animator).Required();
    fields.Add("shaker", &GameCameraControl::shaker).Required();
    fields.Add("shownAtRest", &GameCameraControl::shownAtRest);
    fields.Action("StartGameAnimationFinished", &GameCameraControl::StartGameAnimationFinished);
}

void GameCameraControl::Start() {
    GameManager::instance()->startGameDelegate.Subscribe(
        *this, [this] { animator->SetTrigger("GameStart"); });
    GameOverManager::instance()->gameOverDelegate.Subscribe(
        *this, [this] { animator->SetTrigger("GameOver"); });
}

void GameCameraControl::StartGameAnimationFinished() {
    // The objects are active before the event goes out, so its subscribers already find them
    // shown.
    for (const Ref<SceneObject>& object : shownAtRest) object->SetActive(true);
    OnStartGameAnimationFinished.Raise();
}

void GameCameraControl::SmallShakeCamera() { shaker->SetTrigger("SamllShake"); }
void GameCameraControl::MediumShakeCamera() { shaker->SetTrigger("MediumShake"); }
void GameCameraControl::LargeShakeCamera() { shaker->SetTrigger("LargeShake"); }

namespace {

enum class ShakeLevel { Small, Medium, Large };
// The names follow the order of the enumerators, so a new level needs its name at the same place.
ENUM_NAMES(ShakeLevel, "SMALL", "MEDIUM", "LARGE")

/// For an effect: shakes the battle camera each time the effect is shown.
class ShakeCamera final : public Component {
public:
    static void Describe(Fields<ShakeCamera>& fields) {
        fields.Add("shakeDelay", &ShakeCamera::shakeDelay);
        fields.Add("shakeLevel", &ShakeCamera::shakeLevel);
    }

private:
    // Tied to enabling and not to Start, so an effect that is hidden and shown again shakes again.
    void OnEnable() override { Invoke(shakeDelay, &ShakeCamera::Shake); }

    void Shake() {
        GameCameraControl* camera = GameCameraControl::instance();
        // Without a battle camera the effect simply plays with no shake.
        if (!camera) return;
        switch (shakeLevel) {
            case ShakeLevel::Small:
                return camera->SmallShakeCamera();
            case ShakeLevel::Medium:
                return camera->MediumShakeCamera();
            case ShakeLevel::Large:
                return camera->LargeShakeCamera();
        }
    }

    float shakeDelay = 0;
    ShakeLevel shakeLevel = ShakeLevel::Small;
};

REGISTER_COMPONENT(ShakeCamera)

}  // namespace
}  // namespace zq::match
