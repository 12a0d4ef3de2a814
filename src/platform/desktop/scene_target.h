#pragma once

#include <vector>

#include "engine/render/view.h"
#include "platform/desktop/gl.h"

namespace zq::desktop {

/// A texture that can be drawn into.
struct Surface {
    Surface(GLenum format, int width, int height);
    /// Draws go here from now on.
    void Bind() const;

    int width, height;
    gl::Texture texture;
    gl::Framebuffer framebuffer;
};

/// The working buffers for drawing views of one size, and the shadows kept from the last of them.
struct SceneTarget {
    /// `format` must be that of the framebuffer in which the picture ends up.
    SceneTarget(GLenum format, int width, int height, bool antiAliased = true);
    /// The map takes no room until something casts a fine shadow, which in most pictures nothing
    /// does.
    void GrowShadowMap();

    int width, height;
    bool antiAliased;
    gl::Renderbuffer color, depth;
    gl::Framebuffer multisampled;
    Surface groundShadows, softGroundShadows;
    Surface shadowMap;

    bool isCrowded = false;

    /// What the shadow map shows.
    std::vector<std::pair<const render::Model::Patch*, render::Affine>> casters;
    Vector3 sunDirection;
};

}  // namespace zq::desktop
