#include "game/match/game_message_manager.h"

#include "engine/scene/register.h"
#include "engine/ui/label.h"

namespace zq::match {
namespace {

void ShowAnew(SceneObject& toast) {
    toast.SetActive(false);
    toast.SetActive(true);
}

}  // namespace

REGISTER_COMPONENT(GameMessageManager)

void GameMessageManager::Describe(Fields<GameMessageManager>& fields) {
    fields.Add("energyCostNotEnough", &GameMessageManager::energyCostNotEnoughGameObject)
        .Required();
    fields.Add("opponentLeft", &GameMessageManager::opponentLeftGameObject).Required();
    fields.Add("message", &GameMessageManager::messageGameObject).Required();
    fields.Add("messageText", &GameMessageManager::messageText).Required();
    fields.Add("deniedClip", &GameMessageManager::deniedClip);
}

void GameMessageManager::ShowEnergyCostNotEnoughMessage() {
    ShowAnew(*energyCostNotEnoughGameObject);
    framework::SoundManager::PlayOneShotClip(deniedClip);
}

void GameMessageManager::ShowOpponentLeftMessage() { ShowAnew(*opponentLeftGameObject); }

void GameMessageManager::ShowMessage(std::string message) {
    ShowAnew(*messageGameObject);
    messageText->SetText(std::move(message));
}

}  // namespace zq::match
