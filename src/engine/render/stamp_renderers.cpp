/*
 * Turns paths and single points into stamp quads in a view. Both renderers work from the drawn
 * pose and the view's lens, so the lens must be set before they draw. What is flat goes to
 * `among`, where things before it can hide it, and the rest faces the camera and goes to `above`.
 */
#include "engine/render/stamp_renderers.h"

#include "engine/render/noise.h"
#include "engine/render/view.h"
#include "engine/scene/register.h"

namespace zq::render {
namespace {

// A stretch of length 1 gets 1 + int(1 / 0.45) = 3 pieces, and so two stray points between its
// ends.
constexpr float kKinkLength = 0.45f;
constexpr Micros kCrackle = 50'000;

/// Breaks each stretch of a path into short ones that stray from it.
std::vector<Vector3> Kinked(const std::vector<Vector3>& path, float reach, Noise noise) {
    // Needs at least one point, which `Draw` makes sure of.
    std::vector<Vector3> kinked{path.front()};
    for (std::size_t i = 1; i < path.size(); ++i) {
        const int pieces = 1 + int(Distance(path[i - 1], path[i]) / kKinkLength);
        for (int piece = 1; piece < pieces; ++piece) {
            const Vector3 stray{noise.Within(reach), noise.Within(reach), noise.Within(reach)};
            kinked.push_back(Lerp(path[i - 1], path[i], float(piece) / float(pieces)) + stray);
        }
        // The given points themselves never stray, so a bolt still starts and ends where it
        // should.
        kinked.push_back(path[i]);
    }
    return kinked;
}

}  // namespace

REGISTER_COMPONENT(LineRenderer)
REGISTER_COMPONENT(SpriteRenderer)

void LineRenderer::Describe(Fields<LineRenderer>& fields) {
    fields.Add("points", &LineRenderer::points);
    fields.Add("worldSpace", &LineRenderer::worldSpace);
    fields.Add("width", &LineRenderer::width);
    fields.Add("color", &LineRenderer::color);
    fields.Add("stamp", &LineRenderer::stamp);
    fields.Add("glow", &LineRenderer::glow);
    fields.Add("flat", &LineRenderer::flat);
    fields.Add("jitter", &LineRenderer::jitter);
}

void LineRenderer::Draw(View& view) {
    if (points.size() < 2) return;
    std::vector<Vector3> path = points;
    if (!worldSpace) {
        const Pose pose = DrawnPose();
        for (Vector3& point : path) point = pose.ToOuter(point);
    }
    // Seeded by the object and the current 50 ms slot: the shape holds still within a slot, is the
    // same for every camera, and differs between objects. It comes after the move to world space,
    // so the pose's scale does not change the reach.
    if (jitter > 0)
        path = Kinked(path, jitter,
                      Noise(std::uint32_t(Object().Id()), std::uint32_t(Time::Now() / kCrackle)));

    const Vector3 across = flat ? -kUp : view.lens.rotation.forward;
    const auto side = [&](std::size_t i) {
        // Takes the direction from the neighbours on both sides, or from the one there is at an
        // end. Adjoining quads thus share their corners at a bend and leave no crack. For (0,0,0),
        // (0,0,1), (1,0,1) the middle point's way is (1,0,1).
        const Vector3 way = path[std::min(i + 1, path.size() - 1)] - path[i > 0 ? i - 1 : 0];
        return Cross(way, across).Normalized() * (width / 2);
    };
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Vector3 from = path[i - 1], to = path[i], fromSide = side(i - 1), toSide = side(i);
        (flat ? view.among : view.above)
            .Add(stamp, {from - fromSide, to - toSide, to + toSide, from + fromSide}, color, color,
                 glow);
    }
}

void SpriteRenderer::Describe(Fields<SpriteRenderer>& fields) {
    fields.Add("stamp", &SpriteRenderer::stamp);
    fields.Add("size", &SpriteRenderer::size);
    fields.Add("color", &SpriteRenderer::color);
    fields.Add("glow", &SpriteRenderer::glow);
    fields.Add("flat", &SpriteRenderer::flat);
}

void SpriteRenderer::Draw(View& view) {
    const Pose pose = DrawnPose();
    // Unless flat, the sprite takes only position and scale from the object, and its directions
    // from the camera. A flat one reaches along the object's z axis, hence `scale.z` in place of
    // `scale.y`.
    const Vector3 right = flat ? pose.rotation.right : view.lens.rotation.right;
    const Vector3 up =
        flat ? pose.rotation.forward * pose.scale.z : view.lens.rotation.up * pose.scale.y;
    (flat ? view.among : view.above)
        .Add(stamp, pose.position, right * (size.x * pose.scale.x / 2), up * (size.y / 2), color,
             glow);
}

}  // namespace zq::render
