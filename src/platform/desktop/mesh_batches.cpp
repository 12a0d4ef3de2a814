/*
 * Turns model patches into GPU meshes and draws many instances of each with few calls. MeshOf
 * builds or finds a mesh, whose address callers put into items; Draw sorts the items so that equal
 * meshes lie together, uploads all their instance data at once and issues one call per run. The
 * solid and the see-through triangles of a mesh share its buffers and are drawn by separate calls
 * of Draw.
 */
#include "platform/desktop/mesh_batches.h"

#include <algorithm>

namespace zq::desktop {
namespace {

using render::MeshVertex;

// The placement takes four attributes, 4 to 7, one for each column. The numbers must match those
// in the shaders.
constexpr GLuint kPlacedAttribute = 4;
constexpr GLuint kTintAttribute = 8;
constexpr GLuint kTeamAttribute = 9;
/// The ground is drawn after what stands on it, so that its hidden pixels are never shaded.
constexpr float kGroundWidth = 20;
constexpr int kGroundOrder = 1 << 30;

}  // namespace

const MeshBatches::GpuMesh& MeshBatches::MeshOf(const render::Model::Patch& patch,
                                                render::Detail detail) {
    // The key is the patch's address, so a patch must stay where it is while its mesh is kept. Map
    // entries do not move when others are added, so the returned reference stays valid.
    const auto [entry, isNew] = meshes.try_emplace({&patch, detail});
    GpuMesh& gpu = entry->second;
    if (!isNew) return gpu;

    render::Mesh mesh = render::BuildMesh(patch.primitives, detail, patch.group == 0);
    gpu.solidCount = int(mesh.solid.size());
    gpu.seeThroughCount = int(mesh.seeThrough.size());
    // The size already counts the new entry, so the first mesh gets 1. If the third is wider than
    // 20, it gets 3 + 2^30 and sorts behind all narrower ones.
    gpu.order = int(meshes.size()) + (patch.bounds.Size().x > kGroundWidth ? kGroundOrder : 0);
    // One index buffer holds both kinds, solid first, so solidCount is also where the see-through
    // part starts.
    mesh.solid.insert(mesh.solid.end(), mesh.seeThrough.begin(), mesh.seeThrough.end());

    // The layout must be bound first, because it records the index buffer and the attributes set
    // below.
    glBindVertexArray(gpu.layout);
    gl::Upload(GL_ARRAY_BUFFER, gpu.vertices, mesh.vertices, GL_STATIC_DRAW);
    gl::Upload(GL_ELEMENT_ARRAY_BUFFER, gpu.indices, mesh.solid, GL_STATIC_DRAW);
    gl::SetAttribute(0, 3, GL_FLOAT, sizeof(MeshVertex), offsetof(MeshVertex, position));
    gl::SetAttribute(1, 4, GL_BYTE, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    gl::SetAttribute(2, 4, GL_UNSIGNED_BYTE, sizeof(MeshVertex), offsetof(MeshVertex, color));
    gl::SetAttribute(3, 4, GL_UNSIGNED_BYTE, sizeof(MeshVertex), offsetof(MeshVertex, finish));
    // A divisor of 1 moves these attributes on once per instance rather than once per vertex.
    for (GLuint i = kPlacedAttribute; i <= kTeamAttribute; ++i) glVertexAttribDivisor(i, 1);
    return gpu;
}

// OpenGL ES 3.0 has no first-instance argument for a draw, so the attributes are pointed at the
// run's first record instead. The instance buffer and the mesh's layout must be bound.
void MeshBatches::PointAtInstances(std::size_t first) const {
    constexpr std::size_t kStride = sizeof(InstanceData);
    const std::size_t start = first * kStride;
    for (GLuint column = 0; column < 4; ++column)
        gl::SetAttribute(kPlacedAttribute + column, 3, GL_FLOAT, kStride,
                         start + column * sizeof(Vector3));
    gl::SetAttribute(kTintAttribute, 4, GL_FLOAT, kStride, start + offsetof(InstanceData, tint));
    gl::SetAttribute(kTeamAttribute, 4, GL_FLOAT, kStride,
                     start + offsetof(InstanceData, teamAndFlash));
}

void MeshBatches::Draw(std::vector<Item>& items, Faces faces) {
    if (items.empty()) return;
    std::ranges::sort(items, {},
                      [](const Item& item) { return std::pair(item.mesh->order, item.instance); });
    staged.clear();
    for (const auto& [mesh, instance] : items)
        staged.push_back(
            {instance->placed, instance->tint, instance->team.WithAlpha(instance->flash)});
    // Binding a layout leaves the array buffer's binding alone, so this buffer stays bound for
    // every PointAtInstances below.
    gl::Upload(GL_ARRAY_BUFFER, instances, staged, GL_STREAM_DRAW);

    // Each round draws one run of equal meshes: for A, A, B the first covers items 0 and 1, the
    // second item 2.
    for (std::size_t first = 0, end = 0; first < items.size(); first = end) {
        const GpuMesh& mesh = *items[first].mesh;
        while (end < items.size() && items[end].mesh == &mesh) ++end;
        const bool solid = faces == Faces::Solid;
        // The offset is in bytes: after 300 solid indices of 4 bytes, the see-through ones start
        // at 1200.
        const std::size_t skipped = solid ? 0 : std::size_t(mesh.solidCount) * sizeof(GLuint);
        glBindVertexArray(mesh.layout);
        PointAtInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, solid ? mesh.solidCount : mesh.seeThroughCount,
                                GL_UNSIGNED_INT, reinterpret_cast<const void*>(skipped),
                                GLsizei(end - first));
    }
}

}  // namespace zq::desktop
