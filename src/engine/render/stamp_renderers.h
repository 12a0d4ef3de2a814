#pragma once

#include "engine/render/drawable.h"
#include "engine/render/stamps.h"

namespace zq::render {

/// A ribbon through some points: a beam, a tracer, a circle on the ground.
class LineRenderer final : public Drawable {
public:
    static void Describe(Fields<LineRenderer>& fields);

    void Draw(View& view) override;

    std::vector<Vector3> points;
    bool worldSpace = false;  ///< Otherwise the points move with the object.
    float width = 0.1f;
    Color color;
    Stamp stamp = Stamp::Beam;
    float glow = 0;
    bool flat = false;  ///< Lies like paint on the ground, and does not turn to the camera.
    float jitter = 0;   ///< How far it crackles to the sides, as lightning does.
};

/// One stamp where its object is: a glow, or a mark on the ground.
class SpriteRenderer final : public Drawable {
public:
    static void Describe(Fields<SpriteRenderer>& fields);

    void Draw(View& view) override;

    Stamp stamp = Stamp::Glow;
    Vector2 size{1, 1};
    Color color;
    float glow = 0;
    bool flat = false;  ///< Lies in the object's x-z plane with its top along +z.
};

}  // namespace zq::render
