#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/app.h"

namespace zq::render {

class Camera;
class Drawable;
struct View;

/// Knows the cameras and drawables that are showing, and collects what a camera sees for a display.
class RenderSystem final : public System {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Rendering;

    void Add(Drawable& drawable);
    void Remove(Drawable& drawable);
    void Add(Camera& camera) { cameras.push_back(&camera); }
    void Remove(Camera& camera) { std::erase(cameras, &camera); }

    /// The latest camera of the stage with that picture; for an empty name, of no stage.
    Camera* FindCamera(std::string_view picture) const;
    /// `aspect` is the picture's width over its height.
    void Collect(const Camera& camera, float aspect, View& view) const;

private:
    /// In the order of their showing, which keeps overlapping effects from flickering. One that has
    /// gone leaves a gap for a while.
    std::vector<Drawable*> drawables;
    std::size_t gaps = 0;
    std::vector<Camera*> cameras;
};

}  // namespace zq::render
