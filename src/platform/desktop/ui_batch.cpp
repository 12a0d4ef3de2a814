/*
 * Collects a frame's polygons as triangles and redraws only the areas that UiDamage reports as
 * changed. A frame runs from Begin through AddConvexPolygon to End, with Flush in between when
 * pending triangles must be drawn early. Begin sets up the program, vertex array, scissor test and
 * blending that later drawing relies on, so other OpenGL work in between must restore them.
 */
#include "platform/desktop/ui_batch.h"

#include <cstddef>
#include <string_view>

namespace zq::desktop {
namespace {

constexpr const char* kVertexShader = R"(
uniform vec2 screenSize;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 tint;
layout(location = 3) in float grey;
out vec2 vUv;
out vec4 vTint;
flat out float vGrey;
void main() {
    gl_Position = vec4(position / screenSize * 2.0 - 1.0, 0.0, 1.0);
    vUv = uv;
    vTint = tint;
    vGrey = grey;
})";

// Grey is applied before the tint, so a greyed picture can still be coloured. The weights add up
// to 1, which leaves white as it is.
constexpr const char* kFragmentShader = R"(
uniform sampler2D picture;
in vec2 vUv;
in vec4 vTint;
flat in float vGrey;
out vec4 color;
void main() {
    vec4 texel = texture(picture, vUv);
    texel.rgb = mix(texel.rgb, vec3(dot(texel.rgb, vec3(0.3, 0.55, 0.15))), vGrey);
    color = texel * vTint;
})";

// Hashes the raw bytes, so Vertex must stay free of padding, whose contents would be arbitrary.
std::size_t HashOf(std::span<const UiBatch::Vertex> corners) {
    return std::hash<std::string_view>{}(
        {reinterpret_cast<const char*>(corners.data()), corners.size_bytes()});
}

}  // namespace

UiBatch::UiBatch() : program(kVertexShader, kFragmentShader) {
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl::SetAttribute(0, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
    gl::SetAttribute(1, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));
    gl::SetAttribute(2, 4, GL_UNSIGNED_BYTE, sizeof(Vertex), offsetof(Vertex, tint));
    gl::SetAttribute(3, 1, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, grey));
    glBindVertexArray(0);
}

void UiBatch::Begin(render::PixelSize size) {
    damage.BeginFrame(size);
    glViewport(0, 0, size.width, size.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // The source factor is one, so texels and tints must both come with colour already multiplied
    // by alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    glUniform2f(program.Uniform("screenSize"), float(size.width), float(size.height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray);
}

void UiBatch::AddConvexPolygon(Source source, std::span<const Vertex> corners) {
    if (corners.size() < 3) return;
    ui::Box bounds{corners[0].position, corners[0].position};
    for (const Vertex& corner : corners)
        bounds = Joined(bounds, {corner.position, corner.position});
    damage.Note(bounds, HashOf(corners));
    // The corners can stay the same while the texture's pixels change, so the source is noted too:
    // edition 2 of texture 5 gives 2 in the upper 32 bits and 5 in the lower.
    damage.Note(bounds, std::size_t(source.edition) << 32 | source.texture);

    // Only neighbours in drawing order share a run, because overlapping pictures must keep their
    // order: textures A, A, B, A make three runs.
    if (runs.empty() || runs.back().texture != source.texture)
        runs.push_back({source.texture, GLint(vertices.size()), 0, bounds});
    // Corners 0 to 3 become the triangles 0 1 2 and 0 2 3, a fan that is right only for convex
    // shapes.
    for (size_t i = 2; i < corners.size(); ++i) {
        vertices.insert(vertices.end(), {corners[0], corners[i - 1], corners[i]});
    }
    Run& run = runs.back();
    run.count = GLsizei(vertices.size()) - run.first;
    run.bounds = Joined(run.bounds, bounds);
}

void UiBatch::Flush() {
    // Must come before drawing, so that unchanged areas are drawn as well.
    ForgetLastFrame();
    DrawChanges();
}

bool UiBatch::End() {
    const bool drew = DrawChanges();
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    return drew;
}

bool UiBatch::DrawChanges() {
    const std::span<const ui::Box> changes = damage.Changes();
    if (!changes.empty()) gl::Upload(GL_ARRAY_BUFFER, buffer, vertices, GL_STREAM_DRAW);
    for (const ui::Box& box : changes) {
        glScissor(int(box.min.x), int(box.min.y), int(box.Width()), int(box.Height()));
        for (const Run& run : runs) {
            // A run that misses the box would be cut away by the scissor anyway.
            if (run.bounds.Overlap(box).IsEmpty()) continue;
            glBindTexture(GL_TEXTURE_2D, run.texture);
            glDrawArrays(GL_TRIANGLES, run.first, run.count);
        }
    }
    // Emptied even when nothing was drawn, or the next frame would begin with these triangles.
    vertices.clear();
    runs.clear();
    return !changes.empty();
}

}  // namespace zq::desktop
