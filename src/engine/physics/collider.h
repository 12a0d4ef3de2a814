#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace zq::physics {

struct Shape;

/// A volume that rays hit and that notices other volumes. Nothing is ever pushed: every collider
/// is a trigger. It follows its object's position, rotation and scale.
class Collider : public Component {
public:
    static void Describe(Fields<Collider>& fields);

    virtual Shape WorldShape() const = 0;

    Vector3 center;
    bool blocksRays = true;

private:
    void OnEnable() override;
    void OnDisable() override;
};

class BoxCollider final : public Collider {
public:
    static void Describe(Fields<BoxCollider>& fields);

    Shape WorldShape() const override;

    Vector3 size{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    static void Describe(Fields<SphereCollider>& fields);

    Shape WorldShape() const override;

    float radius = 0.5f;
};

/// For a component that wants to hear what the colliders of its own object touch. The calls come
/// in every fixed step, after the agents have moved, in the order in which the colliders were
/// enabled. A collider that is hidden, disabled or destroyed leaves without a call.
class ITriggerListener {
public:
    virtual void OnTriggerEnter(Collider& other) = 0;
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    ~ITriggerListener() = default;
};

struct RaycastHit {
    Vector3 point;
    float distance = 0;
    Collider* collider = nullptr;
};

/// The first collider along the ray, however far. One that the ray starts in is not hit.
std::optional<RaycastHit> Raycast(const Ray& ray);

}  // namespace zq::physics
