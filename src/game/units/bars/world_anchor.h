#pragma once

#include "engine/ui/canvas.h"

namespace zq::units {

/// Where the main camera shows a point of the world, in canvas units from the middle of the screen.
Vector2 ProjectToCanvas(Vector3 world);

/// Keeps a piece of the interface over an object of the battlefield. It is worked out only when
/// something is drawn, so it never lags behind the camera and costs a headless phone nothing.
class WorldAnchor final : public Component, public ui::Effect {
public:
    static void Describe(Fields<WorldAnchor>& fields);

    void Apply(ui::Look& look) const override;

    Ref<SceneObject> objectToFollow;
    float raise = 0;  ///< In canvas units; a canvas taller than the usual one adds a little.
};

}  // namespace zq::units
