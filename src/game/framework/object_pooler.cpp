/*
 * Hands out objects from one ring per template, making a new one only when the ring's head cannot
 * be reused. `Start` fills the rings of the listed pools, and `SpawnFromPool` takes the head,
 * moves it on, places the object and shows it. An object counts as free when it is inactive in the
 * hierarchy.
 */
#include "game/framework/object_pooler.h"

#include <algorithm>

#include "engine/scene/register.h"

namespace zq::framework {

REGISTER_COMPONENT(ObjectPooler)

void ObjectPooler::Pool::Describe(Fields<Pool>& fields) {
    fields.Add("prefab", &Pool::prefab).Required();
    fields.Add("size", &Pool::size).Required();
}

void ObjectPooler::Describe(Fields<ObjectPooler>& fields) {
    fields.Add("myPools", &ObjectPooler::myPools);
}

void ObjectPooler::Validate(std::vector<std::string>& problems) const {
    for (const Pool& pool : myPools) {
        // Both pools would fill the same ring, since the dictionary is keyed by template.
        if (std::ranges::count(myPools, pool.prefab, &Pool::prefab) > 1) {
            problems.push_back(fmt::format("'{}' has more than one pool", pool.prefab->name));
        }
    }
}

void ObjectPooler::Start() {
    for (const Pool& pool : myPools) {
        Queue& queue = myPoolDictionary[pool.prefab];
        for (int made = 0; made < pool.size; ++made) {
            queue.entries.push_back(MakeEntry(*pool.prefab));
        }
    }
}

SceneObject* ObjectPooler::SpawnFromPool(const Template* prefab, Vector3 position,
                                         const Rotation& rotation) {
    if (!prefab) return nullptr;
    // A template without a pool gets an empty ring here, which grows with use.
    auto& [entries, head] = myPoolDictionary[prefab];
    // The head has been out the longest. While it is in use, the others are not worth a look.
    if (!entries.empty() && !entries[head].object) {
        // The object was destroyed while the ring still held it, so a new one takes its slot.
        entries[head] = MakeEntry(*prefab);
    } else if (entries.empty() || entries[head].object->ActiveInHierarchy()) {
        const Entry made = MakeEntry(*prefab);
        // With A B C and the head at a busy B, the ring becomes A N B C. N is handed out and the
        // head moves on to B, still the longest out.
        entries.insert(entries.begin() + std::ptrdiff_t(head), made);
    }
    const Entry entry = entries[head];
    head = (head + 1) % entries.size();

    SceneObject& object = *entry.object;
    object.SetPosition(position);
    object.SetRotation(rotation);
    object.SkipInterpolation();
    object.SetActive(true);
    if (entry.pooled) entry.pooled->OnObjectSpawn();
    return &object;
}

SceneObject& ObjectPooler::SpawnExtendObjectToPool(const Template& prefab) {
    return *MakeEntry(prefab).object;
}

ObjectPooler::Entry ObjectPooler::MakeEntry(const Template& prefab) {
    SceneObject& object = Instantiate(prefab, &Object());
    auto* pooled = object.GetComponent<IPooledObject>();
    if (pooled) pooled->OnObjectInstantiate();
    object.SetActive(false);
    return {object, pooled};
}

}  // namespace zq::framework
