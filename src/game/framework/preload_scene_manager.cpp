/*
 * Loads the battle scene in the background but withholds its activation until `LoadPlayGameScene`
 * permits it. If no load is pending, because none was begun or it is done or abandoned, the scene
 * is loaded directly instead.
 */
#include "game/framework/preload_scene_manager.h"

#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"

namespace zq::framework {
namespace {
constexpr std::string_view kBattleScene = "PlayGame1";
}

REGISTER_COMPONENT(PreloadSceneManager)

bool PreloadSceneManager::IsWaiting() const {
    return gameSceneAsyncOperation && !gameSceneAsyncOperation->IsDone() &&
           !gameSceneAsyncOperation->IsAbandoned();
}

void PreloadSceneManager::PreloadGameScene() {
    gameSceneAsyncOperation = SceneLoader::Get().LoadAsync(kBattleScene);
    gameSceneAsyncOperation->allowSceneActivation = false;
}

void PreloadSceneManager::LoadPlayGameScene() {
    if (IsWaiting()) {
        gameSceneAsyncOperation->allowSceneActivation = true;
    } else {
        SceneLoader::Get().Load(kBattleScene);
    }
}

}  // namespace zq::framework
