#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace zq {

class SceneObject;
struct Template;

/// One scene on its way in. It is built at the end of the frame that asked for it, and takes the
/// place of the active scene at the end of the first later frame in which that is allowed.
class SceneLoad {
public:
    bool allowSceneActivation = true;

    bool IsDone() const { return done; }
    /// Another scene became active first, so this one never will.
    bool IsAbandoned() const { return abandoned; }

private:
    friend class SceneLoader;

    const Template* scene = nullptr;
    Ref<SceneObject> built;
    bool atOnce = false;
    bool done = false;
    bool abandoned = false;
};

/// Switches between the scenes of content/scenes. Asking for one that does not exist throws.
class SceneLoader {
public:
    /// The running App's.
    static SceneLoader& Get();

    /// The scene is replaced as soon as the callback that asks returns, so that the scene that
    /// leaves runs nothing more: no step, timer or frame of it works on what its caller has undone.
    void Load(std::string_view name);
    void Load(int buildIndex);
    std::shared_ptr<SceneLoad> LoadAsync(std::string_view name);
    std::shared_ptr<SceneLoad> LoadAsync(int buildIndex);

    /// Empty and -1 before the first scene.
    const std::string& ActiveName() const { return activeName; }
    int ActiveBuildIndex() const { return activeBuildIndex; }

    /// The App calls this once a frame, outside every callback.
    void Advance();
    /// The App calls this after every callback: the latest scene asked for at once, if any, takes
    /// the place of the active one. True if one did.
    bool SwitchIfAsked();

private:
    std::shared_ptr<SceneLoad> Queue(const Template& scene);
    void Activate(SceneLoad& load);

    std::vector<std::shared_ptr<SceneLoad>> loads;
    std::string activeName;
    int activeBuildIndex = -1;
};

}  // namespace zq
