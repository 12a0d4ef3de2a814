#include "game/framework/resource_manager.h"

#include "engine/scene/template.h"

namespace zq::framework {

const Template* ResourceManager::GetArmyPrefab(std::string_view name) {
    const Template* prefab = GetContent().Find<Template>(name);
    // Names also come from the other phone, which must not be able to make a page or a scene.
    if (prefab && prefab->file.starts_with("units/")) return prefab;
    Log::Error("ResourceManager GetArmyPrefab not found:{}", name);
    return nullptr;
}

}  // namespace zq::framework
