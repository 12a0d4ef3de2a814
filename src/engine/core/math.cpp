/*
 * Builds rotations on a sine computed here with basic arithmetic. Euler multiplies turns about
 * single axes, Facing derives its axes from cross products, and Blend mixes two axes and squares
 * them up through Facing. Normalized turns a vector that is too short into exactly zero, and its
 * callers test for that.
 */
#include "engine/core/math.h"

#include <numbers>

namespace zq {
namespace {

constexpr float kShortestDirection = 1e-5f;

// A fixed series in plain arithmetic, so that every machine gets the same bits.
double Sine(double degrees) {
    double angle = std::fmod(std::abs(degrees), 360.0);
    double sign = degrees < 0 ? -1 : 1;
    // The second half turn is the first with the sign flipped: 210 becomes 30 with sign -1, giving
    // -0.5.
    if (angle >= 180) {
        angle -= 180;
        sign = -sign;
    }
    if (angle > 90) angle = 180 - angle;
    if (angle == 90) return sign;

    const double x = angle * (std::numbers::pi / 180);
    double sum = 1;
    // The Taylor series of sin(x)/x, nested from the innermost term outwards: the last pass, n =
    // 2, divides by 6.
    for (int n = 14; n >= 2; n -= 2) sum = 1 - sum * x * x / (n * (n + 1));
    return sign * x * sum;
}

float Divide(float value, float by) { return by == 0 ? 0 : value / by; }

}  // namespace

float SinDegrees(float degrees) { return float(Sine(degrees)); }
float CosDegrees(float degrees) { return float(Sine(double(degrees) + 90)); }

Vector3 Vector3::Normalized() const {
    const float length = Length();
    return length > kShortestDirection ? *this / length : Vector3{};
}

Rotation Rotation::Euler(Vector3 degrees) {
    Rotation result;
    if (degrees.y != 0) {
        const float s = SinDegrees(degrees.y), c = CosDegrees(degrees.y);
        result = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    }
    if (degrees.x != 0) {
        const float s = SinDegrees(degrees.x), c = CosDegrees(degrees.x);
        result = result * Rotation{{1, 0, 0}, {0, c, s}, {0, -s, c}};
    }
    if (degrees.z != 0) {
        const float s = SinDegrees(degrees.z), c = CosDegrees(degrees.z);
        result = result * Rotation{{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    }
    return result;
}

Rotation Rotation::Facing(Vector3 direction, Vector3 upward) {
    const Vector3 forward = direction.Normalized();
    if (forward == Vector3{}) return {};
    Vector3 right = Cross(upward, forward).Normalized();
    // A direction along `upward` leaves no right axis, so the reordered direction stands in:
    // forward (0, 1, 0) crosses with (1, 0, 0) and gives right (0, 0, 1).
    if (right == Vector3{})
        right = Cross(Vector3{forward.y, forward.z, forward.x}, forward).Normalized();
    return {right, Cross(forward, right), forward};
}

Rotation Rotation::Blend(const Rotation& from, const Rotation& to, float t) {
    if (from == to) return to;
    const Vector3 forward = Lerp(from.forward, to.forward, t);
    // Opposite directions cancel out halfway, which leaves nothing to face.
    return forward.Normalized() == Vector3{} ? to : Facing(forward, Lerp(from.up, to.up, t));
}

Vector3 Pose::ToInner(Vector3 point) const {
    // Inverse is a transpose, so this undoes ToOuter only while the axes are perpendicular and of
    // length 1.
    const Vector3 turned = rotation.Inverse() * (point - position);
    return {Divide(turned.x, scale.x), Divide(turned.y, scale.y), Divide(turned.z, scale.z)};
}

}  // namespace zq
