#pragma once

#include <memory>

#include "engine/scene/component.h"

namespace zq {
class SceneLoad;
}

namespace zq::framework {

/// Keeps the battle scene built and waiting while the menu shows, so that a match that has been
/// found can switch to it at once.
class PreloadSceneManager final : public Component, public Persistent<PreloadSceneManager> {
public:
    void PreloadGameScene();
    /// Loads the scene afresh when none is waiting.
    void LoadPlayGameScene();

private:
    bool IsWaiting() const;

    std::shared_ptr<SceneLoad> gameSceneAsyncOperation;
};

}  // namespace zq::framework
