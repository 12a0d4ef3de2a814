/*
 * Projects points to the viewport and back, fits a lens around a box and tests boxes against the
 * four sides of the view. All of it works in the lens's own space, where z is depth and `spread`
 * times z is half of what is seen there.
 */
#include "engine/render/lens.h"

#include <algorithm>

namespace zq::render {

Vector2 Lens::Spread(float fieldOfView, float aspect) {
    const float tangent = SinDegrees(fieldOfView / 2) / CosDegrees(fieldOfView / 2);
    return {tangent * aspect, tangent};
}

Lens Lens::Framing(const Bounds& bounds, const Rotation& rotation, Vector2 spread) {
    float distance = 0.1f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 p = rotation.Inverse() * (bounds.Corner(i) - bounds.Center());
        // A corner lies at depth distance + p.z, so it fits once spread * (distance + p.z) reaches
        // its offset. With offset 2, spread 0.5 and p.z -1, that takes a distance of 5.
        distance =
            std::max({distance, std::abs(p.x) / spread.x - p.z, std::abs(p.y) / spread.y - p.z});
    }
    return {bounds.Center() - rotation.forward * distance, rotation, spread, distance / 20,
            distance * 20};
}

Vector3 Lens::ToViewport(Vector3 world) const {
    const Vector3 p = rotation.Inverse() * (world - position);
    // Depth 0 has no projection and would divide by zero.
    if (p.z == 0) return {0.5f, 0.5f, 0};
    return {0.5f + p.x / (2 * spread.x * p.z), 0.5f + p.y / (2 * spread.y * p.z), p.z};
}

Vector3 Lens::ToWorld(Vector3 viewport) const {
    const Vector3 way{(2 * viewport.x - 1) * spread.x, (2 * viewport.y - 1) * spread.y, 1};
    return position + rotation * (way * viewport.z);
}

bool Lens::Sees(const Bounds& bounds, const Affine& placed) const {
    const Affine seen = Affine::Turning(rotation.Inverse()) * Affine::Moving(-position) * placed;
    const Vector3 center = seen.Point(bounds.Center()), half = bounds.Size() / 2;
    const auto reachesInto = [&](Vector3 inward) {
        const Vector3 reach{std::abs(Dot(inward, seen.x)), std::abs(Dot(inward, seen.y)),
                            std::abs(Dot(inward, seen.z))};
        // Only the sign counts, so `inward` needn't have unit length.
        return Dot(inward, center) + Dot(reach, half) >= 0;
    };
    return reachesInto({1, 0, spread.x}) && reachesInto({-1, 0, spread.x}) &&
           reachesInto({0, 1, spread.y}) && reachesInto({0, -1, spread.y});
}

}  // namespace zq::render
