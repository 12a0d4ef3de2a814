/*
 * Turns a surface's outline and holes into polygons with Recast, then has Detour answer questions
 * about them. The order of the build matters: rasterize the outline, cut holes, shrink by the
 * clearance, divide into patches, then trace regions, contours and polygons. Each question starts
 * from the polygon stored in a Place, so a Place from one answer feeds the next, and polygon 0
 * means that no mesh was found. The const methods share one Detour query object with its own
 * scratch memory, so threads must not ask the same mesh at the same time.
 */
#include "engine/navigation/nav_mesh.h"

#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <stdexcept>

#include "engine/navigation/nav_mesh_surface.h"

namespace zq::navigation {
namespace {

// The edge of a cell in world units, across and in height alike; 16 cells make a patch 2 units
// wide.
constexpr float kCell = 0.125f;
constexpr int kCellsPerPatch = 16;
constexpr int kHeadroomCells = 3;
constexpr float kLargestOutlineErrorCells = 1.3f;
// When a search runs out of nodes, Detour returns a way toward the nearest polygon it reached.
constexpr int kSearchNodes = 512;
constexpr int kLongestPath = 128;
constexpr float kCornerReached = 0.05f;

using Point = std::array<float, 3>;

// A Vector2 holds world z in its y. Questions are asked at height 0 and the height of answers is
// dropped.
Point ToPoint(Vector2 v) { return {v.x, 0, v.y}; }
Vector2 ToVector(const float* point) { return {point[0], point[2]}; }

void Require(bool succeeded) {
    if (!succeeded) throw std::runtime_error("the navigation surface has no walkable ground");
}

// Ties a Recast object to its own release function, so that it is also freed when a later step
// throws.
template <class T>
auto Own(T* made, void (*release)(T*)) {
    return std::unique_ptr<T, void (*)(T*)>(made, release);
}

// Covers the outline with a fan from corner 0: five corners give the triangles 0-1-2, 0-2-3 and
// 0-3-4. This fits convex outlines only. The area is set outright instead of from the slope, so
// the corners may run either way round.
void RasterizeOutline(rcContext& context, const std::vector<Vector2>& outline,
                      rcHeightfield& field) {
    Require(outline.size() >= 3);
    std::vector<Point> corners;
    for (Vector2 corner : outline) corners.push_back(ToPoint(corner));

    Point low, high;
    rcCalcBounds(corners[0].data(), int(corners.size()), low.data(), high.data());
    // All corners lie at height 0, so the box would otherwise have no height.
    high[1] = 1;
    int width = 0, depth = 0;
    rcCalcGridSize(low.data(), high.data(), kCell, &width, &depth);
    Require(
        rcCreateHeightfield(&context, field, width, depth, low.data(), high.data(), kCell, kCell));
    for (std::size_t i = 2; i < corners.size(); ++i) {
        Require(rcRasterizeTriangle(&context, corners[0].data(), corners[i - 1].data(),
                                    corners[i].data(), RC_WALKABLE_AREA, field));
    }
}

void CutHole(rcContext& context, const NavMeshSurface::Hole& hole, rcCompactHeightfield& ground) {
    // Recast marks every cell that the box touches, so the box ends in the middle of the last ones.
    const Vector2 half = (hole.size - Vector2{kCell, kCell}) / 2;
    // A hole 2 wide at centre 0 gives a box from -0.9375 to 0.9375. On an aligned grid that marks
    // 16 cells; the full width would touch a 17th.
    const Point low{hole.center.x - half.x, -1, hole.center.y - half.y};
    const Point high{hole.center.x + half.x, 1, hole.center.y + half.y};
    rcMarkBoxArea(&context, low.data(), high.data(), RC_NULL_AREA, ground);
}

// Detour measures a way between the middles of polygon edges, which on a few huge polygons picks
// the wrong side of a hole. Patches of alternating area keep the polygons small and even.
void DivideIntoPatches(rcCompactHeightfield& ground) {
    for (int z = 0; z < ground.height; ++z) {
        for (int x = 0; x < ground.width; ++x) {
            const rcCompactCell& cell = ground.cells[x + z * ground.width];
            // Flat ground has at most one span in a column, so the first is enough. Null cells are
            // skipped, or the holes would become walkable again.
            if (cell.count == 0 || ground.areas[cell.index] == RC_NULL_AREA) continue;
            // Yields 1 to 4, never the null area 0, and differs between patches that share a side.
            // Cell x 20, z 5 gives 1 + 1 + 0 = 2. Detour's default filter costs all areas the
            // same, so this does not sway the choice of way.
            ground.areas[cell.index] = 1 + x / kCellsPerPatch % 2 + z / kCellsPerPatch % 2 * 2;
        }
    }
}

void BuildPolygons(const NavMeshSurface& surface, rcPolyMesh& polygons) {
    rcContext context(false);
    const auto field = Own(rcAllocHeightfield(), rcFreeHeightField);
    RasterizeOutline(context, surface.outline, *field);

    const auto ground = Own(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    Require(rcBuildCompactHeightfield(&context, kHeadroomCells, 1, *field, *ground));
    for (const NavMeshSurface::Hole& hole : surface.holes) CutHole(context, hole, *ground);
    // Rounds up to whole cells: 0.25 takes 2, and 0.3 takes 3, which is 0.375 units. It follows
    // the holes so that they get the margin too.
    Require(rcErodeWalkableArea(&context, int(std::ceil(surface.clearance / kCell)), *ground));
    DivideIntoPatches(*ground);
    // Regions do not cross areas, so each stays within its patch. The monotone method needs no
    // distance field built beforehand.
    Require(rcBuildRegionsMonotone(&context, *ground, 0, 0, kCellsPerPatch * kCellsPerPatch));

    const auto contours = Own(rcAllocContourSet(), rcFreeContourSet);
    Require(rcBuildContours(&context, *ground, kLargestOutlineErrorCells, 0, *contours));
    Require(rcBuildPolyMesh(&context, *contours, DT_VERTS_PER_POLYGON, polygons));
    // Detour's default filter passes over polygons without flags, so without this no question
    // would find any ground.
    std::fill_n(polygons.flags, polygons.npolys, 1);
}

}  // namespace

NavMesh::NavMesh(const NavMeshSurface& surface)
    : mesh(std::make_unique<dtNavMesh>()),
      query(std::make_unique<dtNavMeshQuery>()),
      filter(std::make_unique<dtQueryFilter>()) {
    const auto polygons = Own(rcAllocPolyMesh(), rcFreePolyMesh);
    BuildPolygons(surface, *polygons);

    dtNavMeshCreateParams params{};
    params.verts = polygons->verts;
    params.vertCount = polygons->nverts;
    params.polys = polygons->polys;
    params.polyAreas = polygons->areas;
    params.polyFlags = polygons->flags;
    params.polyCount = polygons->npolys;
    params.nvp = polygons->nvp;
    rcVcopy(params.bmin, polygons->bmin);
    rcVcopy(params.bmax, polygons->bmax);
    params.cs = params.ch = kCell;
    params.walkableClimb = 1;

    unsigned char* data = nullptr;
    int size = 0;
    // Fails when there are no polygons, as when the clearance eats up the whole outline.
    Require(dtCreateNavMeshData(&params, &data, &size));
    // The flag hands the buffer to the mesh, which frees it.
    Require(dtStatusSucceed(mesh->init(data, size, DT_TILE_FREE_DATA)));
    Require(dtStatusSucceed(query->init(mesh.get(), kSearchNodes)));
}

// Defined here because the Detour types are incomplete in the header, where unique_ptr could not
// delete them.
NavMesh::~NavMesh() = default;

Place NavMesh::Nearest(Vector2 point) const {
    // Most points lie on the mesh or close to it, and a narrow search is far cheaper.
    for (const float reach : {0.01f, 2.0f, 8.0f, 32.0f, 128.0f, 512.0f}) {
        // The 1 is a tolerance in height, since voxels can put the ground slightly off 0.
        const Point extents{reach, 1, reach};
        dtPolyRef polygon = 0;
        Point found;
        query->findNearestPoly(ToPoint(point).data(), extents.data(), filter.get(), &polygon,
                               found.data());
        if (polygon == 0) continue;
        const Place place{ToVector(found.data()), polygon};
        // The search covers a box, so its corners lie beyond the reach. With reach 2 it may find a
        // point 1.9 off along both axes, 2.69 away, and miss one 2.1 straight ahead. Such a find
        // is dropped and the next, wider box decides.
        if ((place.point - point).Length() <= reach) return place;
    }
    return {point};
}

bool NavMesh::Sees(const Place& from, Vector2 to) const {
    // Detour sets t to the fraction of the line before the hit, or to a huge value when nothing is
    // hit. From polygon 0 the cast fails and t stays 0, so nothing is seen.
    dtRaycastHit hit{};
    query->raycast(from.polygon, ToPoint(from.point).data(), ToPoint(to).data(), filter.get(), 0,
                   &hit);
    // A point on the very edge of the mesh is hit just before it is reached.
    return hit.t > 0.999f;
}

Vector2 NavMesh::NextCorner(const Place& from, const Place& to) const {
    const Point start = ToPoint(from.point), end = ToPoint(to.point);
    std::array<dtPolyRef, kLongestPath> path;
    int length = 0;
    query->findPath(from.polygon, to.polygon, start.data(), end.data(), filter.get(), path.data(),
                    &length, kLongestPath);
    if (length == 0) return to.point;

    constexpr int kCorners = 4;
    std::array<float, 3 * kCorners> corners;
    int count = 0;
    query->findStraightPath(start.data(), end.data(), path.data(), length, corners.data(), nullptr,
                            nullptr, &count, kCorners);
    // The first point is the start itself. A corner within 0.05 is passed over too, as it would
    // give hardly any direction to head in.
    for (int i = 1; i < count; ++i) {
        const Vector2 corner = ToVector(&corners[3 * i]);
        if ((corner - from.point).Length() > kCornerReached) return corner;
    }
    return to.point;
}

Place NavMesh::Slide(const Place& from, Vector2 to) const {
    std::array<dtPolyRef, 16> visited;
    int count = 0;
    Point reached;
    query->moveAlongSurface(from.polygon, ToPoint(from.point).data(), ToPoint(to).data(),
                            filter.get(), reached.data(), visited.data(), &count,
                            int(visited.size()));
    // A failed move visits nothing and stays put. The last polygon visited holds the end point as
    // long as the move crosses no more than 16.
    return count == 0 ? from : Place{ToVector(reached.data()), visited[count - 1]};
}

}  // namespace zq::navigation
