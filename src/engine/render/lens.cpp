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
        distance =
            std::max({distance, std::abs(p.x) / spread.x - p.z, std::abs(p.y) / spread.y - p.z});
    }
    return {bounds.Center() - rotation.forward * distance, rotation, spread, distance / 20,
            distance * 20};
}

Vector3 Lens::ToViewport(Vector3 world) const {
    const Vector3 p = rotation.Inverse() * (world - position);
    if (p.z == 0) return {0.5f, 0.5f, 0};
    return {0.5f + p.x / (2 * spread.x * p.z), 0.5f + p.y / (2 * spread.y * p.z), p.z};
}

Vector3 Lens::ToWorld(Vector3 viewport) const {
    const Vector3 way{(2 * viewport.x - 1) * spread.x, (2 * viewport.y - 1) * spread.y, 1};
    return position + rotation * (way * viewport.z);
}

bool Lens::Sees(Vector3 center, float radius) const {
    const Vector3 p = rotation.Inverse() * (center - position);
    const auto within = [&](float offset, float tangent) {
        return std::abs(offset) - p.z * tangent <= radius * std::sqrt(1 + tangent * tangent);
    };
    return p.z - radius < farClip && within(p.x, spread.x) && within(p.y, spread.y);
}

}  // namespace zq::render
