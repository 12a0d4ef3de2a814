/*
 * Caches a texture for each name and size the interface asks for, and redraws it only when it is
 * no longer fresh. Find fills the shared view from a stage's camera or from a portrait, then has
 * the renderer draw it at once, before another call overwrites it. EndFrame closes the frame that
 * these calls are counted in.
 */
#include "platform/desktop/rendered_pictures.h"

#include "engine/render/camera.h"
#include "engine/render/portrait.h"
#include "engine/render/render_system.h"
#include "engine/scene/component.h"

namespace zq::desktop {
namespace {

constexpr int kFramesToKeepTargets = 30;
/// Beyond this many, as after much resizing of the window, those out of use are freed.
constexpr std::size_t kMostPictures = 400;

}  // namespace

UiBatch::Source RenderedPictures::Find(const std::string& name, render::PixelSize size) {
    auto& scene = GetSystem<render::RenderSystem>();
    const render::Camera* camera = name.empty() ? nullptr : scene.FindCamera(name);
    const Key key{name, size.width, size.height};
    auto picture = pictures.find(key);
    // With framesPerAmbientPicture at 3, an ambient stage drawn in frame 10 is reused in 11 and 12
    // and redrawn in 13. Other stages are reused only within their frame.
    const int framesToLast = camera && camera->GetStage()->ambient ? framesPerAmbientPicture : 1;
    const bool isFresh = picture != pictures.end() &&
                         (!camera || frame - picture->second.drawnInFrame < framesToLast);
    if (!isFresh) {
        if (!camera && picture == pictures.end() &&
            newPortraitsInFrame++ >= mostNewPortraitsInAFrame)
            return {};
        if (camera) {
            scene.Collect(*camera, size.Aspect(), view);
        } else if (!Compose(name, size.Aspect())) {
            return {};
        }
        // The entry is made only now, so a name that Compose rejects leaves nothing in the map.
        if (picture == pictures.end())
            picture = pictures.emplace(key, Picture{{GL_RGBA8, size.width, size.height}}).first;
        const Key targetKey{camera ? name : "", size.width, size.height};
        auto target = targets.find(targetKey);
        if (target == targets.end())
            target = targets.emplace(targetKey, Target{{GL_RGBA8, size.width, size.height}}).first;
        target->second.usedInFrame = frame;
        picture->second.drawnInFrame = frame;
        renderer.Draw(view, target->second.buffers, picture->second.surface.framebuffer);
    }
    picture->second.usedInFrame = frame;
    return {picture->second.surface.texture, picture->second.drawnInFrame};
}

bool RenderedPictures::Compose(const std::string& name, float aspect) {
    render::Portrait plain;
    // A model without a portrait of its own is shown through a default one; a portrait of the same
    // name takes precedence.
    plain.model = GetContent().Find<render::Model>(name);
    const auto* portrait = GetContent().Find<render::Portrait>(name);
    if (!portrait && !plain.model) return false;
    (portrait ? *portrait : plain).Compose(aspect, view);
    return true;
}

void RenderedPictures::EndFrame() {
    std::erase_if(targets, [&](const auto& entry) {
        return entry.second.usedInFrame < frame - kFramesToKeepTargets;
    });
    // This must come before the frame number advances, or the pictures just shown would count as
    // unused too.
    if (pictures.size() > kMostPictures) {
        std::erase_if(pictures,
                      [&](const auto& entry) { return entry.second.usedInFrame < frame; });
    }
    ++frame;
    newPortraitsInFrame = 0;
}

}  // namespace zq::desktop
