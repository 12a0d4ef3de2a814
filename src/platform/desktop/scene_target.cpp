/*
 * Allocates the buffers for one view size and sizes the shadow map on demand. A Surface ties one
 * texture to its own framebuffer, as colour or as depth, and SceneTarget adds a colour and a depth
 * renderbuffer that share a sample count. Both constructors leave a framebuffer bound, so bind the
 * wanted one before drawing.
 */
#include "platform/desktop/scene_target.h"

#include <algorithm>
#include <bit>

namespace zq::desktop {
namespace {

constexpr int kSamples = 4;
/// Ground shadows are drawn this tall, whatever the target, which keeps them equally soft.
constexpr int kGroundShadowHeight = 480;
constexpr int kEmptyShadowMap = 4;
constexpr int kSmallestShadowMap = 512;
constexpr int kLargestShadowMap = 2048;

// Keeps the view's proportions: 1920 by 1080 becomes 853 by 480. A very narrow view still gets one
// column, but the height must not be 0.
Surface GroundShadowSurface(int width, int height) {
    const int rows = std::min(height, kGroundShadowHeight);
    return {GL_R8, std::max(1, width * rows / height), rows};
}

}  // namespace

Surface::Surface(GLenum format, int width, int height)
    : width(width), height(height), texture(gl::MakeTexture(format, width, height)) {
    const bool isDepth = format == GL_DEPTH_COMPONENT16;
    // With comparison on, a sampler2DShadow lookup returns how much is lit, not the stored depth.
    // It acts on the bound texture, so it relies on MakeTexture leaving the new one bound.
    if (isDepth) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, isDepth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0,
                           GL_TEXTURE_2D, texture, 0);
}

void Surface::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

SceneTarget::SceneTarget(GLenum format, int width, int height, bool antiAliased)
    : width(width),
      height(height),
      antiAliased(antiAliased),
      groundShadows(GroundShadowSurface(width, height)),
      softGroundShadows(GroundShadowSurface(width, height)),
      shadowMap(GL_DEPTH_COMPONENT16, kEmptyShadowMap, kEmptyShadowMap) {
    // The surfaces built above have bound their own framebuffers, so this must come after them.
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled);
    const auto attach = [&](GLuint buffer, GLenum bufferFormat, GLenum attachment) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, antiAliased ? kSamples : 0, bufferFormat,
                                         width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    };
    attach(color, format, GL_COLOR_ATTACHMENT0);
    attach(depth, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
}

void SceneTarget::GrowShadowMap() {
    // A height of 300 gives 1024, 100 is raised to 512, and 1080 is held at 2048.
    const int size =
        std::clamp(int(std::bit_ceil(unsigned(height) * 2)), kSmallestShadowMap, kLargestShadowMap);
    if (shadowMap.width != size) shadowMap = {GL_DEPTH_COMPONENT16, size, size};
}

}  // namespace zq::desktop
