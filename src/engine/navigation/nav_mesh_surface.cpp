/*
 * Registers the walkable surface with the Crowd while it is enabled, and checks its shape.
 * Validation adds its findings to a list instead of throwing, so one pass can report several
 * problems.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include <algorithm>

#include "engine/navigation/crowd.h"
#include "engine/scene/register.h"

namespace zq::navigation {

REGISTER_COMPONENT(NavMeshSurface)

void NavMeshSurface::Hole::Describe(Fields<Hole>& fields) {
    fields.Add("center", &Hole::center);
    fields.Add("size", &Hole::size).Required();
}

void NavMeshSurface::Describe(Fields<NavMeshSurface>& fields) {
    fields.Add("outline", &NavMeshSurface::outline).Required();
    fields.Add("holes", &NavMeshSurface::holes);
    fields.Add("clearance", &NavMeshSurface::clearance);
}

void NavMeshSurface::OnEnable() { GetSystem<Crowd>().Add(*this); }
void NavMeshSurface::OnDisable() { GetSystem<Crowd>().Remove(*this); }

void NavMeshSurface::Validate(std::vector<std::string>& problems) const {
    // A half turn takes (3, 2) to (-3, -2), which must also be a corner. The comparison is exact,
    // so rounded coordinates can fail it.
    const auto cornerHasTwin = [&](Vector2 corner) {
        return std::ranges::count(outline, -corner) > 0;
    };
    const auto holeHasTwin = [&](const Hole& hole) {
        return std::ranges::any_of(holes, [&](const Hole& other) {
            // A hole centred on the origin is its own twin.
            return other.center == -hole.center && other.size == hole.size;
        });
    };
    if (outline.size() < 3) problems.push_back("the outline needs at least three corners");
    if (!std::ranges::all_of(outline, cornerHasTwin) || !std::ranges::all_of(holes, holeHasTwin)) {
        problems.push_back("the surface is not point-symmetric");
    }
}

}  // namespace zq::navigation
