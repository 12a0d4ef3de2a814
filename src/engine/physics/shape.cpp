/*
 * Tells whether boxes and spheres overlap and how far along a ray they are entered. Touches
 * compares bounding spheres first, which is cheap, and then picks a test by kind. BoxTouchesSphere
 * and BoxEntry work in the box's own frame, where it reaches from -halfSize to halfSize.
 */
#include "engine/physics/shape.h"

#include <algorithm>
#include <limits>

namespace zq::physics {
namespace {

constexpr float Vector3::*kAxes[] = {&Vector3::x, &Vector3::y, &Vector3::z};

Vector3 Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

bool BoxTouchesSphere(const Shape& box, const Shape& sphere) {
    Vector3 outside = Abs(box.axes.Inverse() * (sphere.center - box.center)) - box.halfSize;
    // Within the box's span an axis adds nothing: half size 1 and a centre at {3, 0.5, 0} leave
    // {2, 0, 0}.
    for (const auto axis : kAxes) outside.*axis = std::max(outside.*axis, 0.0f);
    return outside.SquaredLength() <= sphere.radius * sphere.radius;
}

bool FaceSeparates(const Shape& box, const Shape& other) {
    const auto reach = [](const Shape& shape, Vector3 direction) {
        // Half the shape's width along the direction.
        return Dot(Abs(shape.axes.Inverse() * direction), shape.halfSize);
    };
    for (const Vector3 normal : {box.axes.right, box.axes.up, box.axes.forward}) {
        const float distance = std::abs(Dot(other.center - box.center, normal));
        if (distance > reach(box, normal) + reach(other, normal)) return true;
    }
    return false;
}

std::optional<float> SphereEntry(const Shape& sphere, const Ray& ray) {
    const Vector3 offset = sphere.center - ray.origin;
    // This is a distance only if the direction has unit length.
    const float along = Dot(offset, ray.direction);
    const float squaredHalfChord =
        sphere.radius * sphere.radius - (offset - ray.direction * along).SquaredLength();
    if (squaredHalfChord < 0) return {};
    // Negative if the ray starts inside, which Entry turns into a miss.
    return along - std::sqrt(squaredHalfChord);
}

std::optional<float> BoxEntry(const Shape& box, const Ray& ray) {
    const Vector3 origin = box.axes.Inverse() * (ray.origin - box.center);
    const Vector3 direction = box.axes.Inverse() * ray.direction;
    float exit = std::numeric_limits<float>::max();
    float entry = -exit;
    for (const auto axis : kAxes) {
        // A ray parallel to these faces would divide by zero; it misses unless it starts between
        // them.
        if (direction.*axis == 0) {
            if (std::abs(origin.*axis) > box.halfSize.*axis) return {};
            continue;
        }
        const float low = (-(box.halfSize.*axis) - origin.*axis) / direction.*axis;
        const float high = (box.halfSize.*axis - origin.*axis) / direction.*axis;
        // The ray is inside the box from its last entry between a pair of faces to its first exit.
        entry = std::max(entry, std::min(low, high));
        exit = std::min(exit, std::max(low, high));
    }
    if (entry > exit) return {};
    return entry;
}

}  // namespace

bool Shape::Touches(const Shape& other) const {
    const float reach = radius + other.radius;
    if ((center - other.center).SquaredLength() > reach * reach) return false;
    if (isBox && other.isBox) return !FaceSeparates(*this, other) && !FaceSeparates(other, *this);
    if (isBox) return BoxTouchesSphere(*this, other);
    // Two spheres are settled by the distance test above.
    return !other.isBox || BoxTouchesSphere(other, *this);
}

std::optional<float> Shape::Entry(const Ray& ray) const {
    const std::optional<float> entry = isBox ? BoxEntry(*this, ray) : SphereEntry(*this, ray);
    return entry && *entry >= 0 ? entry : std::nullopt;
}

}  // namespace zq::physics
