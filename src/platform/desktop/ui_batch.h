#pragma once

#include <span>
#include <vector>

#include "platform/desktop/gl.h"
#include "platform/desktop/ui_bitmap.h"

namespace zq::desktop {

/// Collects the interface's triangles and hands them to OpenGL in as few calls as the textures
/// allow. There is one plain shader, because without a graphics card every pixel costs.
class UiBatch {
public:
    struct Vertex {
        Vector2 position;  ///< In pixels.
        Vector2 uv;
        Pixel tint;
        float grey;  ///< 1 takes all colour out of the texture.
    };

    UiBatch();

    void Begin(int width, int height);
    void AddConvexPolygon(unsigned texture, std::span<const Vertex> corners);
    void Flush();
    void End();

private:
    gl::Program program;
    gl::VertexArray vertexArray;
    gl::Buffer buffer;
    unsigned currentTexture = 0;
    std::vector<Vertex> vertices;
};

}  // namespace zq::desktop
