#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/desktop/gl.h"
#include "platform/desktop/ui_bitmap.h"
#include "platform/desktop/ui_damage.h"

namespace zq::desktop {

/// Collects the interface's triangles and hands them to OpenGL in as few calls as the textures
/// allow. There is one plain shader, and only what changed since the last frame is drawn,
/// because without a graphics card every pixel costs.
class UiBatch {
public:
    struct Vertex {
        Vector2 position;  ///< In pixels.
        Vector2 uv;
        Pixel tint;
        float grey;  ///< 1 takes all colour out of the texture.
    };

    struct Source {
        unsigned texture = 0;
        std::int64_t edition = 0;  ///< Differs whenever the texture's pixels do.
    };

    UiBatch();

    void Begin(render::PixelSize size);
    void AddConvexPolygon(Source source, std::span<const Vertex> corners);
    /// Has all of this frame drawn, because the last one is no longer there.
    void ForgetLastFrame() { damage.Forget(); }
    /// Draws what was added so far, changed or not, and likewise the rest of the frame later.
    void Flush();
    /// False when the frame is like the last, and nothing was drawn.
    bool End();

private:
    /// Triangles in a row that share a texture.
    struct Run {
        unsigned texture;
        GLint first;
        GLsizei count;
        ui::Box bounds;
    };

    bool DrawChanges();

    gl::Program program;
    gl::VertexArray vertexArray;
    gl::Buffer buffer;
    std::vector<Vertex> vertices;
    std::vector<Run> runs;
    UiDamage damage;
};

}  // namespace zq::desktop
