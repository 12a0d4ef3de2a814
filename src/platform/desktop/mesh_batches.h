#pragma once

#include <map>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/view.h"
#include "platform/desktop/gl.h"

namespace zq::desktop {

/// Draws instances of model patches, with one call for all that share a mesh. A mesh is built when
/// it is first drawn and then kept.
class MeshBatches {
public:
    struct GpuMesh {
        gl::VertexArray layout;
        gl::Buffer vertices, indices;
        int solidCount = 0;
        int seeThroughCount = 0;
        int order = 0;  ///< Meshes are drawn in this order, so that a view always looks the same.
    };
    struct Item {
        const GpuMesh* mesh;
        const render::Instance* instance;
    };
    enum class Faces { Solid, SeeThrough };

    const GpuMesh& MeshOf(const render::Model::Patch& patch, render::Detail detail);
    /// With the program in use. Sorts `items`.
    void Draw(std::vector<Item>& items, Faces faces);

private:
    struct InstanceData {
        render::Affine placed;
        Color tint;
        Color teamAndFlash;
    };

    void PointAtInstances(std::size_t first) const;

    std::map<std::pair<const render::Model::Patch*, render::Detail>, GpuMesh> meshes;
    std::vector<InstanceData> staged;
    gl::Buffer instances;
};

}  // namespace zq::desktop
