/*
 * Queues requested scenes and puts one of them in place of the active scene. A request is looked
 * up and queued at once, built by Advance or SwitchIfAsked, and finally activated, which empties
 * the queue and abandons the other requests.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/app.h"
#include "engine/scene/world.h"

namespace zq {
namespace {

bool IsScene(const Template* source) { return source && source->file.starts_with("scenes/"); }

const Template& FindScene(std::string_view name) {
    const Template* scene = GetContent().Find<Template>(name);
    if (!IsScene(scene)) throw std::invalid_argument(fmt::format("there is no scene '{}'", name));
    return *scene;
}

const Template& FindScene(int buildIndex) {
    for (const Template* scene : GetContent().All<Template>()) {
        // A negative index matches no scene, not even one that carries the same negative number.
        if (IsScene(scene) && buildIndex >= 0 && scene->buildIndex == buildIndex) return *scene;
    }
    throw std::invalid_argument(fmt::format("no scene has the build index {}", buildIndex));
}

}  // namespace

SceneLoader& SceneLoader::Get() { return App::Current().Scenes(); }

void SceneLoader::Load(std::string_view name) { LoadAsync(name)->atOnce = true; }
void SceneLoader::Load(int buildIndex) { LoadAsync(buildIndex)->atOnce = true; }

std::shared_ptr<SceneLoad> SceneLoader::LoadAsync(std::string_view name) {
    return Queue(FindScene(name));
}

std::shared_ptr<SceneLoad> SceneLoader::LoadAsync(int buildIndex) {
    return Queue(FindScene(buildIndex));
}

std::shared_ptr<SceneLoad> SceneLoader::Queue(const Template& scene) {
    auto load = loads.emplace_back(std::make_shared<SceneLoad>());
    load->scene = &scene;
    return load;
}

void SceneLoader::Advance() {
    std::shared_ptr<SceneLoad> chosen;  // The latest request wins.
    for (const auto& load : loads) {
        // Tested before building, so an ordinary load that is built in this call waits at least
        // until the next one. A load marked atOnce is chosen and built in the same pass.
        if (load->atOnce || (load->built && load->allowSceneActivation)) chosen = load;
        if (!load->built) load->built = World::Current().Build(*load->scene);
    }
    if (chosen) Activate(*chosen);
}

bool SceneLoader::SwitchIfAsked() {
    const auto asked = std::ranges::find_if(loads.rbegin(), loads.rend(), &SceneLoad::atOnce);
    if (asked == loads.rend()) return false;
    // Activate empties the queue, so this copy keeps the load alive until it returns.
    const std::shared_ptr<SceneLoad> load = *asked;
    if (!load->built) load->built = World::Current().Build(*load->scene);
    Activate(*load);
    return true;
}

void SceneLoader::Activate(SceneLoad& load) {
    // The queue is emptied first, so a load requested while the switch runs joins the new queue
    // and is not abandoned.
    for (const auto& other : std::exchange(loads, {})) {
        if (other.get() == &load) continue;
        other->abandoned = true;
        Destroy(other->built);
    }
    load.done = true;
    // Set before ReplaceScene, so that whatever runs during it already reads the new scene's name
    // and index.
    activeName = load.scene->name;
    activeBuildIndex = load.scene->buildIndex;
    World::Current().ReplaceScene(*load.built);
}

}  // namespace zq
