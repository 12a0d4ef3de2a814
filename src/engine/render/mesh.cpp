/*
 * Builds a triangle mesh from a list of primitives at a chosen level of detail. For each
 * primitive, `Faceter` makes loops of corners or grid cells, skins them with quads and caps, and
 * sends each resulting polygon through `Facet`, which places it, colours it and appends its
 * vertices and indices. Convex solids also leave a `Hull` behind, except at the closest level, and
 * once all shapes are built these hulls remove the solid triangles buried inside them. Loops run
 * clockwise from above, and the direction of every facet rests on that order.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <numeric>

#include "engine/render/noise.h"

namespace zq::render {
namespace {

using Shape = Primitive::Shape;
using Loop = std::vector<Vector3>;

/// What a level of detail leaves out, in units of length.
struct Coarseness {
    // Compared with the largest placed extent; a smaller shape is left out whole.
    float smallestShape;
    // A placed bevel below this becomes a sharp edge.
    float smallestBevel;
    // Sides are merged until they are about this long; 0 keeps the primitive's own count.
    float shortestSide;
    int fewestSides;
};
// Indexed by the value of `Detail`, so the rows must keep its order. The 1e9 in the last row
// exceeds any sensible bevel, which turns bevels off there.
constexpr Coarseness kCoarseness[kDetailCount] = {
    {0, 0, 0, 3}, {0.085f, 0.075f, 0.21f, 5}, {0.15f, 0.14f, 0.33f, 5}, {0.28f, 1e9f, 0.5f, 4}};

constexpr float kPi = 3.14159265f;
// Corners closer than this count as one, and a point this far outside a hull still counts as
// inside.
constexpr float kTiny = 1e-5f;

// Maps -1 to 1 onto -127 to 127. `NormalOf` divides by the same 127, so the two must change
// together.
std::int8_t ToSignedByte(float value) { return std::int8_t(std::lround(value * 127)); }

// Sums a fan of cross products from the first corner. The result points to the side from which the
// corners run clockwise, and its length is twice the area. In a concave polygon the parts that
// fold back cancel out, so the direction still holds.
Vector3 AreaNormal(const Loop& corners) {
    Vector3 sum;
    for (std::size_t i = 1; i + 1 < corners.size(); ++i)
        sum += Cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
    return sum;
}

/// Cuts a polygon, convex or not, into triangles by clipping its ears.
std::vector<std::uint32_t> Triangulate(const Loop& corners, Vector3 normal) {
    // `left` holds the indices of the corners not yet cut off. A square goes from 0, 1, 2, 3 to 0,
    // 2, 3 after the triangle 0, 1, 2, and the second triangle 0, 2, 3 ends the loop.
    std::vector<std::uint32_t> left(corners.size()), triangles;
    std::iota(left.begin(), left.end(), 0u);
    const auto turn = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return Dot(Cross(corners[b] - corners[a], corners[c] - corners[a]), normal);
    };
    for (std::size_t at = 0, misses = 0; left.size() >= 3;) {
        const std::size_t middle = (at + 1) % left.size();
        const auto a = left[at], b = left[middle], c = left[(at + 2) % left.size()];
        // An ear must turn the same way as the polygon and hold no other corner. A corner on its
        // edge counts as held.
        const bool isEar = turn(a, b, c) >= 0 && std::ranges::none_of(left, [&](std::uint32_t p) {
                               return p != a && p != b && p != c && turn(a, b, p) >= 0 &&
                                      turn(b, c, p) >= 0 && turn(c, a, p) >= 0;
                           });
        // When every start has failed in a row, a triangle is cut off regardless. Without this, an
        // outline that crosses or touches itself could loop for ever.
        if (isEar || ++misses > left.size()) {
            triangles.insert(triangles.end(), {a, b, c});
            left.erase(left.begin() + std::ptrdiff_t(middle));
            misses = 0;
        } else {
            ++at;
        }
        // Cutting the corner at index 0 while `at` is the last index leaves `at` one past the end:
        // with four left and `at` 3, three remain and it wraps to 0.
        at %= left.size();
    }
    return triangles;
}

/// Adds the facets of one primitive to a mesh.
class Faceter {
public:
    // `stretch` is the scale that the placement applies along each axis. The coarseness limits are
    // meant for placed lengths, while the corners are made in the primitive's own units, so both
    // are needed.
    Faceter(Mesh& mesh, const Primitive& primitive, Detail detail, bool grounded)
        : mesh(mesh),
          primitive(primitive),
          coarseness(kCoarseness[int(detail)]),
          grounded(grounded),
          half(primitive.size / 2),
          stretch{primitive.placed.x.Length(), primitive.placed.y.Length(),
                  primitive.placed.z.Length()},
          noise(primitive.seed) {}

    void Build() {
        const Vector3 extent = Scale(primitive.size, stretch);
        if (std::max({extent.x, extent.y, extent.z}) < coarseness.smallestShape) return;
        switch (primitive.shape) {
            case Shape::Box:
                return Box();
            case Shape::Cylinder:
                return Cylinder();
            case Shape::Sphere:
                // A sphere runs from pole to pole about its middle, while a dome starts at
                // latitude 0 and has its full height above y = 0.
                return Ball(-90, half.y);
            case Shape::Dome:
                return Ball(0, primitive.size.y);
            case Shape::Torus:
                return Torus();
            case Shape::Lathe:
                return Turn(primitive.outline, true);
            case Shape::Prism:
                return Prism();
            case Shape::Ring:
                // The profile goes from the rim to the hole, which makes the facets face up. The
                // other way round they would face down.
                return Turn({{half.x, 0}, {primitive.hole, 0}}, false);
            case Shape::Plane:
                return Plane();
        }
    }

private:
    float Bevel() const {
        if (primitive.bevel * stretch.y < coarseness.smallestBevel) return 0;
        // The cap at 0.9 of each half size keeps the inset corners from meeting or crossing in the
        // middle.
        return std::min({primitive.bevel, half.x * 0.9f, half.y * 0.9f, half.z * 0.9f});
    }

    int Sides() const {
        if (coarseness.shortestSide == 0) return primitive.sides;
        const float girth =
            kPi * std::max(primitive.size.x * stretch.x, primitive.size.z * stretch.z);
        // At a shortest side of 0.33, a round shape 1 wide has a girth of 3.14 and room for 9
        // sides, so 12 become 9. The outer minimum means that detail never adds sides, even where
        // the primitive has fewer than `fewestSides`.
        return std::min(primitive.sides,
                        std::max(coarseness.fewestSides, int(girth / coarseness.shortestSide)));
    }

    /// A ground plan at a height, tapered and leaning as the shape does there.
    Loop Level(const std::vector<Vector2>& plan, float y) const {
        // `t` runs from 0 at the foot to 1 at the top. With a taper of 0.5, the plan halfway up is
        // scaled by 0.75 and moved by half the lean. A flat shape keeps its plan as it is.
        const float t = half.y > 0 ? (y + half.y) / primitive.size.y : 0;
        const Vector2 taper = Lerp(Vector2{1, 1}, primitive.taper, t), lean = primitive.lean * t;
        Loop loop;
        for (Vector2 p : plan) loop.push_back({p.x * taper.x + lean.x, y, p.y * taper.y + lean.y});
        return loop;
    }

    void Box() {
        const float b = Bevel(), x = half.x, z = half.z;
        if (b == 0) {
            const std::vector<Vector2> plan{{x, z}, {x, -z}, {-x, -z}, {-x, z}};
            return Loft({Level(plan, -half.y), Level(plan, half.y)}, true, true);
        }
        const float u = x - b, w = z - b;
        const std::vector<Vector2> waist{{u, z},   {x, w},   {x, -w}, {u, -z},
                                         {-u, -z}, {-x, -w}, {-x, w}, {-u, z}};
        // Each lid corner stands twice so that the lid pairs up with the eight corners of the
        // waist. `Facet` merges the repeats, which leaves triangles at the bevelled corners and a
        // lid of four corners.
        const std::vector<Vector2> lid{{u, w},   {u, w},   {u, -w}, {u, -w},
                                       {-u, -w}, {-u, -w}, {-u, w}, {-u, w}};
        Loft({Level(lid, -half.y), Level(waist, b - half.y), Level(waist, half.y - b),
              Level(lid, half.y)},
             true, true);
    }

    void Prism() {
        std::vector<Vector2> plan = primitive.outline;
        // Outlines may be given in either direction; `Loft` needs them clockwise from above.
        if (AreaNormal(Level(plan, -half.y)).y < 0) std::ranges::reverse(plan);
        // Without height there is only the face that looks up.
        if (half.y == 0) return Facet(Level(plan, 0));
        Loft({Level(plan, -half.y), Level(plan, half.y)}, true, true);
    }

    void Cylinder() {
        // Only `taper.x` narrows a cylinder. Without a bevel the first two profile points
        // coincide, as do the last two, and `Facet` drops the empty bands between them.
        const float b = Bevel(), foot = half.x, top = half.x * primitive.taper.x;
        Turn({{foot - b, -half.y},
              {foot, b - half.y},
              {top, half.y - b},
              {std::max(0.f, top - b), half.y}},
             true);
    }

    void Ball(float fromLatitude, float height) {
        // Bands follow the span of latitude: 12 sides give a sphere 7 bands and a dome 3.
        const int bands = std::max(2, int(std::lround(float(Sides()) * (90 - fromLatitude) / 330)));
        std::vector<Vector2> profile;
        for (int i = 0; i <= bands; ++i) {
            const float latitude = Lerp(fromLatitude, 90.f, float(i) / float(bands));
            profile.push_back({half.x * CosDegrees(latitude), height * SinDegrees(latitude)});
        }
        Turn(profile, true);
    }

    void Torus() {
        const int bands = std::clamp(Sides() / 2, 3, 6);
        std::vector<Vector2> profile;
        for (int i = 0; i <= bands; ++i) {
            const float angle = 360 * float(i) / float(bands);
            // Half of `size.x` is the outer radius and half of `size.y` that of the tube, so the
            // tube's middle runs at their difference. The last point meets the first, which closes
            // the tube without caps.
            profile.push_back(
                {half.x - half.y + half.y * CosDegrees(angle), half.y * SinDegrees(angle)});
        }
        Turn(profile, false);
    }

    /// Turns a profile of radii and heights about y. An arc is centred on +z.
    void Turn(const std::vector<Vector2>& profile, bool capped) {
        const bool whole = primitive.arc >= 360;
        const int sides = Sides();
        const float step = primitive.arc / float(sides);
        // Half a step of offset turns flat sides towards the axes: four sides put corners at 45,
        // 135, 225 and 315 degrees. An arc of 90 in three sides runs from -45 to 45.
        const float start = whole ? step / 2 : -primitive.arc / 2;
        const float depth = half.x > 0 ? half.z / half.x : 1;
        std::vector<Loop> loops;
        for (Vector2 point : profile) {
            Loop& loop = loops.emplace_back();
            // An open arc needs one more corner than it has sides, since its end doesn't meet its
            // start.
            for (int i = 0; i < sides + (whole ? 0 : 1); ++i) {
                const float angle = start + step * float(i);
                loop.push_back(
                    {point.x * SinDegrees(angle), point.y, point.x * CosDegrees(angle) * depth});
            }
        }
        Loft(loops, whole, capped && whole);
    }

    void Plane() {
        const int columns = int(primitive.cells.x), rows = int(primitive.cells.y);
        const auto corner = [&](int column, int row) {
            return Vector3{primitive.size.x * float(column) / float(columns) - half.x, 0,
                           primitive.size.z * float(row) / float(rows) - half.z};
        };
        const auto isCovered = [&](Vector3 p) {
            return std::abs(p.x) < primitive.covered.x / 2 &&
                   std::abs(p.z) < primitive.covered.y / 2;
        };
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                Loop cell{corner(column, row), corner(column, row + 1), corner(column + 1, row + 1),
                          corner(column + 1, row)};
                // A cell goes only when all four corners are covered, so cells across the border
                // stay and leave no gap.
                if (std::ranges::all_of(cell, isCovered)) continue;
                // Starting one corner later makes the cell split along its other diagonal.
                if (noise.Bits() & 1) std::rotate(cell.begin(), cell.begin() + 1, cell.end());
                // A checker of 0.1 gives neighbouring cells 0.9 and 1.1. It must be set before
                // `Quad`, because `Facet` reads it.
                cellBrightness = 1 + ((row + column) % 2 ? 1.f : -1.f) * primitive.finish.checker;
                Quad(cell);
            }
        }
    }

    /// Skins a stack of loops, each clockwise from above.
    void Loft(const std::vector<Loop>& loops, bool closed, bool capped) {
        // Every loop needs as many corners as the first, for they are joined index by index.
        const std::size_t count = loops.front().size();
        for (std::size_t level = 0; level + 1 < loops.size(); ++level) {
            const Loop &low = loops[level], &high = loops[level + 1];
            for (std::size_t i = 0; i < count - (closed ? 0 : 1); ++i)
                Quad({low[i], low[(i + 1) % count], high[(i + 1) % count], high[i]});
        }
        if (!capped) return;
        Facet(loops.back());
        // The lowest loop is walked backwards so that its cap faces down.
        Facet({loops.front().rbegin(), loops.front().rend()});
    }

    /// Dents bend a quad, so it then shows as two facets.
    void Quad(const Loop& c) {
        if (primitive.finish.rough == 0) return Facet(c);
        Facet({c[0], c[1], c[2]});
        Facet({c[0], c[2], c[3]});
    }

    /// Depends on the place alone, so that facets which share a corner stay joined.
    Vector3 Dented(Vector3 p) const {
        const float rough = primitive.finish.rough;
        if (rough == 0) return p;
        // Rounding to 1/512 gives corners that differ only by float error the same seed, and so
        // the same dent.
        const auto cell = [](float v) { return std::uint32_t(std::lround(v * 512)); };
        Noise dent(primitive.seed,
                   cell(p.x) * 73856093u ^ cell(p.y) * 19349663u ^ cell(p.z) * 83492791u);
        return p +
               Vector3{dent.Within(rough), half.y > 0 ? dent.Within(rough) : 0, dent.Within(rough)};
    }

    // Gives 0 where the paint is pure and 1 where the fade is. It takes points in the primitive's
    // own space: shapes centred on y add a half, a dome starts at 0 and a lathe at its lowest
    // outline point.
    float FadeAt(Vector3 p) const {
        switch (primitive.shape) {
            case Shape::Ring:
                return (p.Length() - primitive.hole) / (half.x - primitive.hole);
            case Shape::Plane:
                return p.z / primitive.size.z + 0.5f;
            case Shape::Dome:
                return p.y / primitive.size.y;
            case Shape::Lathe:
                return half.y > 0 ? (p.y - std::ranges::min(primitive.outline, {}, &Vector2::y).y) /
                                        primitive.size.y
                                  : 0;
            default:
                return half.y > 0 ? p.y / primitive.size.y + 0.5f : 0;
        }
    }

    MeshVertex Vertex(Vector3 position, Vector3 normal, float fade, float brightness) const {
        const Finish& finish = primitive.finish;
        const Color c = Lerp(finish.paint.color, finish.fade.color, fade);
        const float team = Lerp(finish.paint.teamShare, finish.fade.teamShare, fade);
        // Brightness scales the colour and the team share alike but leaves alpha alone, so
        // mottling never changes how see-through a facet is.
        return {position,
                {ToSignedByte(normal.x), ToSignedByte(normal.y), ToSignedByte(normal.z), 0},
                {ToByte(c.r * brightness), ToByte(c.g * brightness), ToByte(c.b * brightness),
                 ToByte(c.a)},
                {ToByte(team * brightness), ToByte(finish.glow != Glow::None),
                 ToByte(finish.glow == Glow::Additive), 0}};
    }

    void Facet(Loop corners) {
        const auto same = [](Vector3 a, Vector3 b) { return Distance(a, b) < kTiny; };
        // Merges neighbours only, hence the separate check of the last corner against the first.
        // Poles and missing bevels end here as triangles or as nothing.
        corners.erase(std::unique(corners.begin(), corners.end(), same), corners.end());
        if (same(corners.front(), corners.back())) corners.pop_back();
        if (corners.size() < 3) return;
        // A mirroring placement flips the winding, which would turn the normal inwards. Reversing
        // `corners` itself keeps it in step with `placed`, as `FadeAt` below needs.
        if (primitive.placed.Mirrors()) std::ranges::reverse(corners);

        Loop placed;
        for (Vector3 corner : corners) placed.push_back(primitive.placed.Point(Dented(corner)));
        const Vector3 area = AreaNormal(placed);
        // Corners in one line have no normal, and dividing by the length would fail.
        if (area.Length() == 0) return;
        const Vector3 normal = area / area.Length();
        // On a grounded model, a facet that faces down with all corners below 0.01 rests on the
        // floor, where it is left out.
        if (grounded && normal.y < -0.9f &&
            std::ranges::all_of(placed, [](Vector3 p) { return p.y < 0.01f; }))
            return;

        const auto first = std::uint32_t(mesh.vertices.size());
        const float brightness = cellBrightness + noise.Within(primitive.finish.mottle);
        // Each facet gets vertices of its own, even at shared corners, so its normal and
        // brightness stay flat across it. `Hull` relies on these runs.
        for (std::size_t i = 0; i < placed.size(); ++i)
            mesh.vertices.push_back(Vertex(placed[i], normal, FadeAt(corners[i]), brightness));
        auto& indices = primitive.finish.IsSeeThrough() ? mesh.seeThrough : mesh.solid;
        for (std::uint32_t index : Triangulate(placed, normal)) indices.push_back(first + index);
    }

    Mesh& mesh;
    const Primitive& primitive;
    const Coarseness& coarseness;
    const bool grounded;
    const Vector3 half;
    const Vector3 stretch;
    Noise noise;
    float cellBrightness = 1;
};

// Holds for shapes whose facets enclose a convex space that hides what is inside. Dents could
// break the convexity, an open arc has no caps, and a see-through shape hides nothing.
bool IsConvexSolid(const Primitive& primitive) {
    const Shape shape = primitive.shape;
    return (shape == Shape::Box || shape == Shape::Cylinder || shape == Shape::Sphere ||
            shape == Shape::Dome) &&
           primitive.arc >= 360 && primitive.finish.rough == 0 && !primitive.finish.IsSeeThrough();
}

Vector3 NormalOf(const MeshVertex& vertex) {
    return Vector3{float(vertex.normal[0]), float(vertex.normal[1]), float(vertex.normal[2])} / 127;
}

/// The space inside the facets of a convex solid.
class Hull {
public:
    explicit Hull(std::span<const MeshVertex> vertices) {
        for (const MeshVertex& vertex : vertices) {
            bounds.Add(vertex.position);
            const Vector3 normal = NormalOf(vertex);
            // A facet's vertices are adjacent and share one normal, so one plane per run is
            // enough. Equal normals compare exactly because they come from the same bytes.
            if (planes.empty() || planes.back().first != normal)
                planes.emplace_back(normal, Dot(normal, vertex.position));
        }
    }

    bool Holds(Vector3 point) const {
        // Measures how far the point lies outside the box on each side. This cheap test spares
        // most distant points the walk over the planes.
        const Vector3 below = bounds.min - point, above = point - bounds.max;
        if (std::max({below.x, below.y, below.z, above.x, above.y, above.z}) > kTiny) return false;
        return std::ranges::all_of(planes, [&](const auto& plane) {
            return Dot(plane.first, point) <= plane.second + kTiny;
        });
    }

private:
    Bounds bounds;
    std::vector<std::pair<Vector3, float>> planes;  ///< Outward normals and their distances.
};

/// Models are heaps of overlapping shapes, so many of their triangles can never be seen.
void DropBuriedTriangles(Mesh& mesh, const std::vector<Hull>& hulls) {
    // Looking just outside a triangle spares a hull's own, and finds those that lie face to face.
    constexpr float kJustOutside = 0.012f;
    std::vector<std::uint32_t> kept;
    for (auto triangle = mesh.solid.begin(); triangle != mesh.solid.end(); triangle += 3) {
        const auto buries = [&](const Hull& hull) {
            // All three corners must lie in the same hull; its convexity then covers the rest of
            // the triangle. One that is hidden only by two hulls together is kept.
            return std::all_of(triangle, triangle + 3, [&](std::uint32_t index) {
                const MeshVertex& vertex = mesh.vertices[index];
                return hull.Holds(vertex.position + NormalOf(vertex) * kJustOutside);
            });
        };
        if (std::ranges::none_of(hulls, buries)) kept.insert(kept.end(), triangle, triangle + 3);
    }
    // Only the indices shrink. The vertices stay, used or not, so the remaining indices and those
    // in `seeThrough` still fit.
    mesh.solid = std::move(kept);
}

Bounds PlacedBounds(const Primitive& primitive) {
    Bounds bounds;
    bounds.Add(primitive.OwnBounds(), primitive.placed);
    return bounds;
}

/// Belts, eyes and badges hardly stand out from a larger shape, and add nothing to its shadow.
bool ShapesShadow(const Primitive& primitive, std::span<const Primitive> all) {
    constexpr float kHardly = 0.11f;
    if (primitive.finish.IsSeeThrough()) return false;
    const Bounds own = PlacedBounds(primitive);
    const auto volume = [](Vector3 size) { return size.x * size.y * size.z; };
    return std::ranges::none_of(all, [&](const Primitive& other) {
        if (!IsConvexSolid(other)) return false;
        const Bounds around = PlacedBounds(other);
        const Vector3 below = around.min - own.min, above = own.max - around.max;
        // The larger volume must be strict: a primitive is compared with itself too, and two equal
        // shapes would otherwise remove each other. A belt that stands out by 0.05 is dropped, one
        // by 0.2 is kept.
        return volume(around.Size()) > volume(own.Size()) &&
               std::max({below.x, below.y, below.z, above.x, above.y, above.z}) < kHardly;
    });
}

}  // namespace

Bounds Primitive::OwnBounds() const {
    Bounds bounds;
    const Vector3 half = size / 2;
    if (shape == Shape::Dome) return {{-half.x, 0, -half.z}, {half.x, size.y, half.z}};
    if (shape == Shape::Lathe) {
        for (Vector2 p : outline) {
            // The outline's x is a radius, so it reaches as far in z as in x.
            bounds.Add({-p.x, p.y, -p.x});
            bounds.Add({p.x, p.y, p.x});
        }
        return bounds;
    }
    const std::vector<Vector2> diagonal{{-half.x, -half.z}, {half.x, half.z}};
    for (Vector2 p : shape == Shape::Prism ? outline : diagonal) {
        bounds.Add({p.x, -half.y, p.y});
        // The top is added as well as the foot because it may reach further. A half width of 1
        // with a taper of 1 and a lean of 0.5 spans -1 to 1.5.
        bounds.Add({p.x * taper.x + lean.x, half.y, p.y * taper.y + lean.y});
    }
    return bounds;
}

Mesh BuildMesh(std::span<const Primitive> primitives, Detail detail, bool grounded) {
    Mesh mesh;
    std::vector<Hull> hulls;
    for (const Primitive& primitive : primitives) {
        // Tested against the whole list, so the order of the primitives doesn't matter.
        if (detail == Detail::Shadow && !ShapesShadow(primitive, primitives)) continue;
        const std::size_t first = mesh.vertices.size();
        Faceter(mesh, primitive, detail, grounded).Build();
        // The hull copies what it needs from the vertices just added, since the next primitive may
        // move them in memory.
        if (detail != Detail::Close && IsConvexSolid(primitive))
            hulls.emplace_back(std::span(mesh.vertices).subspan(first));
    }
    // Waits until every shape is built, because a later primitive can bury triangles of an earlier
    // one.
    if (!hulls.empty()) DropBuriedTriangles(mesh, hulls);
    return mesh;
}

}  // namespace zq::render
