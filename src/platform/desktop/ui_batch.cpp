#include "platform/desktop/ui_batch.h"

#include <cstddef>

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

void UiBatch::Begin(int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    glUniform2f(program.Uniform("screenSize"), float(width), float(height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray);
}

void UiBatch::AddConvexPolygon(unsigned texture, std::span<const Vertex> corners) {
    if (texture != currentTexture) Flush();
    currentTexture = texture;
    for (size_t i = 2; i < corners.size(); ++i) {
        vertices.insert(vertices.end(), {corners[0], corners[i - 1], corners[i]});
    }
}

void UiBatch::Flush() {
    if (vertices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, currentTexture);
    gl::Upload(GL_ARRAY_BUFFER, buffer, vertices, GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    vertices.clear();
}

void UiBatch::End() {
    Flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace zq::desktop
