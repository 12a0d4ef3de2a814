#pragma once

#include "engine/scene/component.h"

namespace zq::render {

class Stage;
struct View;

/// A component that adds something to what a camera sees. It is asked only when a display draws, so
/// it costs a headless phone nothing.
class Drawable : public Component {
public:
    virtual void Draw(View& view) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Where the object is drawn: in the world, or measured from the stage that it stands on.
    Pose DrawnPose() const;

private:
    friend class RenderSystem;

    Stage* stage = nullptr;
    std::size_t listedAt = 0;
};

/// Engine seconds for movements that go on for ever. It starts again every hour, to stay precise.
float AmbientSeconds();

}  // namespace zq::render
