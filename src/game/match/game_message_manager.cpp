/*
 * Switches the toast objects of the battle screen on and off. Start subscribes to game over, which
 * hides the two toasts about the play, and from then on their Show methods return early. The toast
 * about the opponent's leaving has no such check, so it can still come up after the end.
 */
#include "game/match/game_message_manager.h"

#include "engine/scene/register.h"
#include "engine/ui/label.h"
#include "game/match/game_over_manager.h"

namespace zq::match {
namespace {

// Activating a toast that is still up would not enable it afresh, so it is switched off first.
void ShowAnew(SceneObject& toast) {
    toast.SetActive(false);
    toast.SetActive(true);
}

// Without a GameOverManager in the scene the battle counts as still running, and the toasts are
// shown.
bool IsGameOver() {
    const GameOverManager* over = GameOverManager::instance();
    return over && over->IsGameOver();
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

void GameMessageManager::Start() {
    if (GameOverManager* over = GameOverManager::instance()) {
        over->gameOverDelegate.Subscribe(*this, &GameMessageManager::OnGameOver);
    }
}

// What was said about the play is out of date once it has ended, and would cover the end.
void GameMessageManager::OnGameOver() {
    energyCostNotEnoughGameObject->SetActive(false);
    messageGameObject->SetActive(false);
}

void GameMessageManager::ShowEnergyCostNotEnoughMessage() {
    if (IsGameOver()) return;
    ShowAnew(*energyCostNotEnoughGameObject);
    framework::SoundManager::PlayOneShotClip(deniedClip);
}

void GameMessageManager::ShowOpponentLeftMessage() { ShowAnew(*opponentLeftGameObject); }

void GameMessageManager::ShowMessage(std::string message) {
    if (IsGameOver()) return;
    ShowAnew(*messageGameObject);
    messageText->SetText(std::move(message));
}

}  // namespace zq::match
