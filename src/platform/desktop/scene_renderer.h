#pragma once

#include "engine/render/display.h"
#include "engine/render/view.h"
#include "platform/desktop/mesh_batches.h"
#include "platform/desktop/scene_target.h"

namespace zq::desktop {

/// Draws views with OpenGL ES 3: shadows, then models with anti-aliasing, then particles.
class SceneRenderer {
public:
    SceneRenderer();

    /// Leaves the premultiplied picture in the framebuffer `output`, which is as large as `target`,
    /// with that framebuffer bound and depth testing and culling off.
    void Draw(const render::View& view, SceneTarget& target, GLuint output);
    /// Likewise for a view without models, which needs no working buffers.
    void DrawFlat(const render::View& view, render::PixelSize size, GLuint output);
    /// Builds the meshes of the models, and has the driver compile every kind of draw.
    void Warm(const std::vector<const render::Model*>& models, GLenum format);
    /// Goes on building the meshes of the models, those that pictures in the interface show first,
    /// until `seconds` have passed. False once all are built.
    bool BuildMeshes(const std::vector<const render::Model*>& models, double seconds);

private:
    struct SunView;
    using Items = std::vector<MeshBatches::Item>;

    void SortInstances(const render::View& view, const SceneTarget& target);
    SunView UpdateShadowMap(const render::View& view, SceneTarget& target);
    void DrawGroundShadows(const render::View& view, const SceneTarget& target);
    void DrawModels(const render::View& view, const SceneTarget& target, const SunView& sun);
    void DrawQuads(const render::View& view, const render::Quads& quads);

    gl::Program sceneryProgram, moverProgram, casterProgram, blurProgram, stampProgram;
    MeshBatches batches;
    Items scenery, movers, fading, seeThrough, groundCasters, fineCasters;

    gl::Texture stampSheet;
    gl::VertexArray quadLayout, noLayout;
    gl::Buffer quadVertices, quadIndices;
    /// How far `BuildMeshes` has come: a place in its list of details, and one in the models.
    std::size_t detailsBuilt = 0, modelsBuilt = 0;
};

}  // namespace zq::desktop
