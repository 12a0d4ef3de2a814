/*
 * Turns a camera's settings and pose into a `Lens` and sends its point conversions through that
 * lens, with screen points scaled by the display's size. Enabling looks up the stage above and
 * joins the render system; disabling leaves it. A camera on a stage measures its pose from that
 * stage, so the stage's own place in the world has no effect.
 */
#include "engine/render/camera.h"

#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/scene/register.h"

namespace zq::render {
namespace {

constexpr float kPhoneAspect = 9.f / 16;

PixelSize DisplaySize() { return GetDevice<Display>().Size(); }

}  // namespace

REGISTER_COMPONENT(Stage)
REGISTER_COMPONENT(Camera)

void Stage::Describe(Fields<Stage>& fields) {
    fields.Add("picture", &Stage::picture).Required().Shorthand();
    fields.Add("ambient", &Stage::ambient);
}

Pose Stage::PoseOf(const SceneObject& object) const {
    // The climb ends at the stage itself, whose own pose is left out, or at an object without a
    // parent.
    if (&object == &Object() || !object.Parent()) return {};
    return PoseOf(*object.Parent()) * object.DrawnLocalPose();
}

void Camera::Describe(Fields<Camera>& fields) {
    fields.Add("fieldOfView", &Camera::fieldOfView);
    fields.Add("designedAspect", &Camera::designedAspect);
    fields.Add("nearClip", &Camera::nearClip);
    fields.Add("farClip", &Camera::farClip);
    fields.Add("background", &Camera::background);
    fields.Add("horizon", &Camera::horizon);
    fields.Add("light", &Camera::light);
}

Camera* Camera::Main() { return GetSystem<RenderSystem>().FindCamera({}); }

void Camera::OnEnable() {
    stage = Object().GetComponentInParent<Stage>();
    GetSystem<RenderSystem>().Add(*this);
}

void Camera::OnDisable() { GetSystem<RenderSystem>().Remove(*this); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector2 size = DisplaySize().AsVector();
    return Scale(WorldToViewportPoint(world), {size.x, size.y, 1});
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector2 size = DisplaySize().AsVector();
    return ViewportToWorldPoint({screen.x / size.x, screen.y / size.y, screen.z});
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 from = ScreenToWorldPoint({screen.x, screen.y, nearClip});
    return {from, (ScreenToWorldPoint({screen.x, screen.y, farClip}) - from).Normalized()};
}

Lens Camera::GetLens() const { return GetLens(DisplaySize().Aspect()); }

Lens Camera::GetLens(float aspect) const {
    const Pose pose = stage ? stage->PoseOf(Object()) : Object().DrawnPose();
    const float designed = designedAspect.value_or(stage ? 1 : kPhoneAspect);
    // A display narrower than the design widens both spreads, so the designed width still fits.
    // Designed for 0.5625 and shown at 0.45, the factor is 1.25 and the width 0.45 * 1.25 = 0.5625
    // of the tangent. On a wider display the factor stays 1.
    const Vector2 spread = Lens::Spread(fieldOfView, aspect) * std::max(1.f, designed / aspect);
    return {pose.position, pose.rotation, spread, nearClip, farClip};
}

}  // namespace zq::render
