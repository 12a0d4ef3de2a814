/*
 * Turns points of the world into canvas units from the middle of the screen, and shifts an
 * interface element by the projected position of the object it follows.
 */
#include "game/units/bars/world_anchor.h"

#include "engine/render/camera.h"
#include "engine/scene/register.h"

namespace zq::units {
namespace {

Vector2 CanvasSize() { return ui::ScreenSize() / ui::PixelsPerUnit(); }

}  // namespace

Vector2 ProjectToCanvas(Vector3 world) {
    const render::Camera* camera = render::Camera::Main();
    if (!camera) return {};
    const Vector3 viewport = camera->WorldToViewportPoint(world);
    // The viewport's middle is 0.5, so x = 0.75 on a canvas 1000 units wide gives 250.
    return Scale(Vector2{viewport.x - 0.5f, viewport.y - 0.5f}, CanvasSize());
}

REGISTER_COMPONENT(WorldAnchor)

void WorldAnchor::Describe(Fields<WorldAnchor>& fields) {
    fields.Add("objectToFollow", &WorldAnchor::objectToFollow);
}

void WorldAnchor::Apply(ui::Look& look) const {
    if (!objectToFollow) return;
    // A canvas 300 units taller than usual adds 10.
    const float extra = (CanvasSize().y - ui::kCanvasSize.y) / 30;
    look.offset +=
        ProjectToCanvas(objectToFollow->DrawnPose().position) + Vector2{0, raise + extra};
}

}  // namespace zq::units
