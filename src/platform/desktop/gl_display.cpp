#include "platform/desktop/gl_display.h"

#include <optional>

#include "engine/animation/animator.h"
#include "engine/core/app_platform.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "platform/desktop/rendered_pictures.h"
#include "platform/desktop/ui_fonts.h"
#include "platform/desktop/ui_pass.h"

namespace zq::desktop {
namespace {

/// Shows wherever neither a camera nor the interface draws anything.
constexpr Color kEmptyScreen = Color::Rgb(0x16294a);
constexpr int kLeastQualityToSmooth = 2;

}  // namespace

/// All that lives in the OpenGL context.
struct GlDisplay::Painter {
    Painter(GLenum format, bool offscreen) : format(format), offscreen(offscreen) {}

    GLuint Output() const { return surface ? GLuint(surface->framebuffer) : 0; }

    void Fit(render::PixelSize size) {
        const bool antiAliased = GetDevice<AppPlatform>().qualityLevel >= kLeastQualityToSmooth;
        if (target && render::PixelSize{target->width, target->height} == size &&
            target->antiAliased == antiAliased)
            return;
        target.emplace(format, size.width, size.height, antiAliased);
        if (offscreen) surface.emplace(format, size.width, size.height);
    }

    void DrawView(const render::View& shown, render::PixelSize size) {
        Fit(size);
        renderer.Draw(shown, *target, Output());
    }

    void DrawScene(render::PixelSize size) {
        const auto& scene = GetSystem<render::RenderSystem>();
        view.Clear();
        if (const render::Camera* camera = scene.FindCamera({})) {
            scene.Collect(*camera, size.Aspect(), view);
        }
        if (view.background.a < 1) view.background = kEmptyScreen;
        view.hiddenRows = std::min(interface.hiddenRows, size.height);
        DrawView(view, size);
    }

    void DrawInterface(render::PixelSize size) {
        Fit(size);
        if (!interfacePass) interfacePass.emplace(GetDevice<Fonts>());
        glBindFramebuffer(GL_FRAMEBUFFER, Output());
        interfacePass->Draw(interface, size.width, size.height,
                            [&](const std::string& name, int width, int height) {
                                const GLuint texture = pictures.Find(name, {width, height});
                                glBindFramebuffer(GL_FRAMEBUFFER, Output());
                                return texture;
                            });
    }

    const GLenum format;
    const bool offscreen;
    SceneRenderer renderer;
    RenderedPictures pictures{renderer};
    render::View view;
    ui::DrawList interface;
    std::optional<UiPass> interfacePass;
    std::optional<SceneTarget> target;
    std::optional<Surface> surface;  ///< Takes the window's place when offscreen.
};

GlDisplay::GlDisplay(const Window::Options& options)
    : window(options),
      offscreen(options.offscreen),
      painter(std::make_unique<Painter>(offscreen || window.HasAlpha() ? GL_RGBA8 : GL_RGB8,
                                        offscreen)) {
    Resize(window.Size());
}

GlDisplay::~GlDisplay() { window.MakeCurrent(); }

void GlDisplay::Warm() {
    window.MakeCurrent();
    painter->renderer.Warm(GetContent().All<render::Model>(), painter->format);
    painter->DrawScene(Size());
    glFinish();
}

void GlDisplay::Deliver() {
    if (!offscreen) Resize(window.Size());
}

void GlDisplay::Present() {
    if (offscreen || minimised) return;
    DrawFrame();
    window.Swap();
}

void GlDisplay::DrawAndWait() {
    DrawFrame();
    glFinish();
}

Snapshot GlDisplay::Capture() {
    DrawFrame();
    return Snapshot::Read(Size());
}

Snapshot GlDisplay::Capture(const render::View& view) {
    window.MakeCurrent();
    painter->DrawView(view, Size());
    return Snapshot::Read(Size());
}

void GlDisplay::DrawFrame() {
    window.MakeCurrent();
    animation::ShowPoses();

    ui::DrawInterface(painter->interface);
    if (!painter->interface.hidesScene) painter->DrawScene(Size());
    if (!painter->interface.items.empty()) painter->DrawInterface(Size());
    painter->pictures.EndFrame();
}

}  // namespace zq::desktop
