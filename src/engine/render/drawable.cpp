/*
 * Lists a drawable with the render system while it is enabled, and measures its pose from the
 * stage found at that moment.
 */
#include "engine/render/drawable.h"

#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace zq::render {

void Drawable::OnEnable() {
    stage = Object().GetComponentInParent<Stage>();
    GetSystem<RenderSystem>().Add(*this);
}

void Drawable::OnDisable() { GetSystem<RenderSystem>().Remove(*this); }

Pose Drawable::DrawnPose() const { return stage ? stage->PoseOf(Object()) : Object().DrawnPose(); }

// The remainder comes before the conversion, so precision isn't lost first.
float AmbientSeconds() { return ToSeconds(Time::Now() % (3600 * kMicrosPerSecond)); }

}  // namespace zq::render
