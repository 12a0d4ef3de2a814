#pragma once

#include <unordered_map>

#include "engine/scene/component.h"

namespace zq::framework {

/// A component of a pooled object that wants to hear of its uses.
class IPooledObject {
public:
    /// At every hand-out, the first one included; the object is active and in its place.
    virtual void OnObjectSpawn() = 0;
    /// Once, when the object is made.
    virtual void OnObjectInstantiate() = 0;

protected:
    ~IPooledObject() = default;
};

/// Reuses the shots and effects of a battle, so that steady firing makes no new objects. Nobody
/// gives an object back: it is free again as soon as it has hidden itself.
class ObjectPooler final : public Component, public Single<ObjectPooler> {
public:
    /// A template of which some objects are made in advance.
    struct Pool {
        static void Describe(Fields<Pool>& fields);

        const Template* prefab = nullptr;
        int size = 0;
    };

    static void Describe(Fields<ObjectPooler>& fields);

    /// None without a template. Any template will do, listed in a `Pool` or not.
    SceneObject* SpawnFromPool(const Template* prefab, Vector3 position,
                               const Rotation& rotation = {});
    /// A new hidden object under the pool, which no queue holds.
    SceneObject& SpawnExtendObjectToPool(const Template& prefab);

    void Start() override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    struct Entry {
        Ref<SceneObject> object;
        IPooledObject* pooled;
    };
    /// A ring, so that going from the head to the tail moves nothing.
    struct Queue {
        std::vector<Entry> entries;
        std::size_t head = 0;
    };

    Entry MakeEntry(const Template& prefab);

    std::vector<Pool> myPools;
    std::unordered_map<const Template*, Queue> myPoolDictionary;
};

}  // namespace zq::framework
