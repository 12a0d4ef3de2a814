#pragma once

#include <optional>

#include "engine/render/lens.h"
#include "engine/scene/component.h"

namespace zq::render {

struct Light;

/// A small world of its own for a picture in the interface, such as a chest that opens. What stands
/// below it is seen only by the camera below it.
class Stage final : public Component {
public:
    static void Describe(Fields<Stage>& fields);

    /// Where an object below the stage is drawn, measured from the stage.
    Pose PoseOf(const SceneObject& object) const;

    std::string picture;   ///< The name by which an image shows it.
    bool ambient = false;  ///< Slow decoration, which is drawn less often while the player rests.
};

/// Looks along its object's +z. Screen points are pixels from the bottom left of the display,
/// viewport points run from 0 to 1 across it, and the z of both is the distance before the camera.
class Camera final : public Component {
public:
    static void Describe(Fields<Camera>& fields);
    /// The camera that fills the display, or none.
    static Camera* Main();

    Vector3 WorldToViewportPoint(Vector3 world) const { return GetLens().ToViewport(world); }
    Vector3 ViewportToWorldPoint(Vector3 viewport) const { return GetLens().ToWorld(viewport); }
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// Starts on the near plane.
    Ray ScreenPointToRay(Vector2 screen) const;

    /// For the display. Keep it to project many points in one frame.
    Lens GetLens() const;
    Lens GetLens(float aspect) const;
    const Stage* GetStage() const { return stage; }

    /// Vertical, at the shape `designedAspect`. Another shape shows more, never less.
    float fieldOfView = 40;
    std::optional<float> designedAspect;  ///< Without one 9:16, or square on a stage.
    float nearClip = 1;
    float farClip = 200;
    Color background{0, 0, 0, 0};
    std::optional<Color> horizon;  ///< Makes the background a gradient, with this at the bottom.
    const Light* light = nullptr;  ///< Without one, that of the scenery.

private:
    void OnEnable() override;
    void OnDisable() override;

    Stage* stage = nullptr;
};

}  // namespace zq::render
