#pragma once

#include <memory>

#include "engine/core/math.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace zq::navigation {

class NavMeshSurface;

/// A point of a mesh, as x and z, and the polygon that it lies in.
struct Place {
    Vector2 point;
    unsigned polygon = 0;
};

/// The polygons that Recast makes of a surface, and the questions that Detour answers about them.
class NavMesh {
public:
    /// Throws when the surface leaves nothing to walk on.
    explicit NavMesh(const NavMeshSurface& surface);
    ~NavMesh();

    Place Nearest(Vector2 point) const;
    /// The straight line from one to the other stays on the mesh.
    bool Sees(const Place& from, Vector2 to) const;
    /// The first point at which the way between two places bends, or its end.
    Vector2 NextCorner(const Place& from, const Place& to) const;
    /// Where a short move ends, sliding along the edges that are in its way.
    Place Slide(const Place& from, Vector2 to) const;

private:
    std::unique_ptr<dtNavMesh> mesh;
    std::unique_ptr<dtNavMeshQuery> query;
    std::unique_ptr<dtQueryFilter> filter;
};

}  // namespace zq::navigation
