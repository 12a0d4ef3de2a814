#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/framework/sound_manager.h"

namespace zq::ui {
class Label;
}

namespace zq::match {

/// The toasts of the battle screen. Showing one that is still up starts it anew. Game over takes
/// down those about the play, and no more come.
class GameMessageManager final : public Component, public Single<GameMessageManager> {
public:
    static void Describe(Fields<GameMessageManager>& fields);

    void ShowEnergyCostNotEnoughMessage();
    void ShowOpponentLeftMessage();
    void ShowMessage(std::string message);

private:
    void Start() override;
    void OnGameOver();

    Ref<SceneObject> energyCostNotEnoughGameObject;
    Ref<SceneObject> opponentLeftGameObject;
    Ref<SceneObject> messageGameObject;
    Ref<ui::Label> messageText;
    framework::SoundManager::Clip deniedClip = nullptr;
};

}  // namespace zq::match
