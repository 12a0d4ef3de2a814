#pragma once

#include "engine/scene/component.h"

namespace zq::navigation {

/// The flat ground that agents walk on while it is active; one at a time. Its points are `[x, z]`
/// in the world. It must be point-symmetric, because each phone takes it for the room master's.
class NavMeshSurface final : public Component {
public:
    /// A rectangle that is not walkable.
    struct Hole {
        static void Describe(Fields<Hole>& fields);

        Vector2 center;
        Vector2 size;
    };

    static void Describe(Fields<NavMeshSurface>& fields);

    std::vector<Vector2> outline;  ///< The corners of a convex polygon, in order.
    std::vector<Hole> holes;
    float clearance = 0.25f;  ///< How far the agents' centres keep from the outline and the holes.

private:
    void OnEnable() override;
    void OnDisable() override;
    void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace zq::navigation
