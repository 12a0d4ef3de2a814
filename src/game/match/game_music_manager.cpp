/*
 * Plays one clip for each phase of the battle. The loading music begins in Start, and the later
 * changes hang on three events: OnGameInit, startGameDelegate and gameOverDelegate. No phase is
 * stored, so what plays follows from the event raised last.
 */
#include "engine/scene/register.h"
#include "game/framework/sound_manager.h"
#include "game/match/game_loading_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"

namespace zq::match {
namespace {

using framework::SoundManager;

/// Changes the music with each phase of the battle.
class GameMusicManager final : public Component {
public:
    static void Describe(Fields<GameMusicManager>& fields) {
        fields.Add("loadingMusic", &GameMusicManager::loadingMusic);
        fields.Add("gameStartMusic", &GameMusicManager::gameStartMusic);
        fields.Add("battleMusic", &GameMusicManager::battleMusic);
        fields.Add("gameOverMusic", &GameMusicManager::gameOverMusic);
    }

private:
    void Start() override {
        SoundManager::PlayMusicClip(loadingMusic);
        // The three managers are used without a null check, so they must exist before this
        // component's Start runs.
        GameLoadingManager::instance()->OnGameInit.Subscribe(
            *this, [this] { SoundManager::PlayMusicClip(gameStartMusic); });
        GameManager::instance()->startGameDelegate.Subscribe(
            *this, [this] { SoundManager::PlayMusicClip(battleMusic); });
        GameOverManager::instance()->gameOverDelegate.Subscribe(*this, [this] {
            // The battle music stops first, so that the closing clip, played once, is not mixed
            // with it.
            SoundManager::StopMusic();
            SoundManager::PlayOneShotClip(gameOverMusic);
        });
    }

    SoundManager::Clip loadingMusic = nullptr;
    SoundManager::Clip gameStartMusic = nullptr;
    SoundManager::Clip battleMusic = nullptr;
    SoundManager::Clip gameOverMusic = nullptr;
};

REGISTER_COMPONENT(GameMusicManager)

}  // namespace
}  // namespace zq::match
