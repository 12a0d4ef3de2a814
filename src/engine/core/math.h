#pragma once

#include <cmath>

/// Vectors, rotations and colours.
///
/// The world is left-handed with y up; yaw 0 faces +z and yaw 90 faces +x. Each phone sees the
/// other's world turned by half a turn, so everything here gives exactly the mirrored result for
/// mirrored input, and uses no operation whose rounding depends on a library.
namespace zq {

/// Exact at quarter turns; half a turn further gives exactly the negative.
float SinDegrees(float degrees);
float CosDegrees(float degrees);

constexpr float Clamp01(float value) { return value < 0 ? 0 : (value > 1 ? 1 : value); }

template <class T>
constexpr T Lerp(T from, T to, float t) {
    return from + (to - from) * t;
}

struct Vector2 {
    float x = 0, y = 0;

    constexpr bool operator==(const Vector2&) const = default;
    constexpr Vector2 operator+(Vector2 v) const { return {x + v.x, y + v.y}; }
    constexpr Vector2 operator-(Vector2 v) const { return {x - v.x, y - v.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 v) { return *this = *this + v; }
    constexpr Vector2& operator-=(Vector2 v) { return *this = *this - v; }
    constexpr float SquaredLength() const { return x * x + y * y; }
    float Length() const { return std::sqrt(SquaredLength()); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector3 operator+(Vector3 v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vector3 operator-(Vector3 v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 v) { return *this = *this + v; }
    constexpr Vector3& operator-=(Vector3 v) { return *this = *this - v; }
    constexpr float SquaredLength() const { return x * x + y * y + z * z; }
    float Length() const { return std::sqrt(SquaredLength()); }
    /// Zero for a vector too short to have a direction.
    Vector3 Normalized() const;
    constexpr Vector3 WithY(float newY) const { return {x, newY, z}; }
    /// The same point or direction as the other phone sees it.
    constexpr Vector3 Mirrored() const { return {-x, y, -z}; }
};

inline constexpr Vector3 kUp{0, 1, 0};

constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }

/// Goes at most `maxStep` in a straight line and stops exactly on `to`.
template <class Vector>
Vector MoveTowards(Vector from, Vector to, float maxStep) {
    const Vector way = to - from;
    const float length = way.Length();
    return length <= maxStep || length == 0 ? to : from + way / length * maxStep;
}

/// An orientation, kept as its three axes so that quarter turns are exact and a facing is a vector.
struct Rotation {
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    Vector3 forward{0, 0, 1};

    /// Degrees: roll about z first, then pitch about x (positive looks down), then yaw about y.
    static Rotation Euler(Vector3 degrees);
    static Rotation Yaw(float degrees) { return Euler({0, degrees, 0}); }
    /// Faces along `direction`, as upright as it can. No rotation for a zero direction.
    static Rotation Facing(Vector3 direction, Vector3 upward = kUp);
    /// An orientation between two, for presentation.
    static Rotation Blend(const Rotation& from, const Rotation& to, float t);

    constexpr bool operator==(const Rotation&) const = default;
    constexpr Vector3 operator*(Vector3 v) const { return right * v.x + up * v.y + forward * v.z; }
    constexpr Rotation operator*(const Rotation& r) const {
        return {*this * r.right, *this * r.up, *this * r.forward};
    }
    constexpr Rotation Inverse() const {
        return {{right.x, up.x, forward.x}, {right.y, up.y, forward.y}, {right.z, up.z, forward.z}};
    }
};

/// Where something stands: scaled, then rotated, then moved.
struct Pose {
    Vector3 position;
    Rotation rotation;
    Vector3 scale{1, 1, 1};

    constexpr Vector3 ToOuter(Vector3 point) const {
        return position + rotation * Scale(scale, point);
    }
    /// An axis scaled to nothing maps to 0.
    Vector3 ToInner(Vector3 point) const;
    constexpr Pose operator*(const Pose& inner) const {
        return {ToOuter(inner.position), rotation * inner.rotation, Scale(scale, inner.scale)};
    }
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  ///< Of length 1.
};

/// sRGB with straight alpha, each channel from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color Rgb(unsigned hex, float alpha = 1) {
        return {float(hex >> 16 & 255) / 255, float(hex >> 8 & 255) / 255, float(hex & 255) / 255,
                alpha};
    }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(Color c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
    constexpr Color operator-(Color c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
    constexpr Color operator*(Color c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace zq
