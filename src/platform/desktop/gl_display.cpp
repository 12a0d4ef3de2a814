#include "platform/desktop/gl_display.h"

#include <limits>
#include <optional>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/render/render_system.h"
#include "engine/system/app_platform.h"
#include "engine/ui/canvas.h"
#include "platform/desktop/rendered_pictures.h"
#include "platform/desktop/ui_fonts.h"
#include "platform/desktop/ui_pass.h"

namespace zq::desktop {
namespace {

/// Shows wherever neither a camera nor the interface draws anything.
constexpr Color kEmptyScreen = Color::Rgb(0x16294a);
constexpr int kLeastQualityToSmooth = 2;
/// Some drivers give a resized window its new buffers only after a frame or two.
constexpr int kFramesShownOnWaking = 3;
constexpr int kMostNewPortraitsInAFrame = 3;
/// What a frame may spend on building meshes before they are first needed. The interface's first
/// pictures of cards and chests, and a battle's loading, then find them ready.
constexpr double kSecondsToBuildMeshesInAFrame = 0.004;

/// Decoration slows down while the player rests, and at last stands still.
int FramesPerAmbientPicture(std::int64_t restingFrames) {
    struct Pace {
        int afterFrames, framesPerPicture;
    };
    constexpr Pace kPaces[] = {{720, std::numeric_limits<int>::max()}, {180, 3}, {45, 2}};
    for (const Pace& pace : kPaces) {
        if (restingFrames >= pace.afterFrames) return pace.framesPerPicture;
    }
    return 1;
}

}  // namespace

/// All that lives in the OpenGL context.
struct GlDisplay::Painter {
    Painter(GLenum format, bool offscreen) : format(format), offscreen(offscreen) {}

    GLuint Output() const { return surface ? GLuint(surface->framebuffer) : 0; }

    /// Drops what was made for another size or quality; each is made again when it is needed.
    void Fit(render::PixelSize size) {
        const bool smooths = GetDevice<AppPlatform>().qualityLevel >= kLeastQualityToSmooth;
        if (fitted == size && antiAliased == smooths) return;
        fitted = size;
        antiAliased = smooths;
        target.reset();
        page.reset();
        if (offscreen) surface.emplace(format, size.width, size.height);
    }

    void DrawView(const render::View& shown, render::PixelSize size) {
        Fit(size);
        if (shown.instances.empty()) return renderer.DrawFlat(shown, size, Output());
        if (!target) target.emplace(format, size.width, size.height, antiAliased);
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

    bool DrawInterface(render::PixelSize size, GLuint framebuffer, bool holdsLastFrame) {
        if (!interfacePass) interfacePass.emplace(GetDevice<Fonts>());
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return interfacePass->Draw(interface, size, holdsLastFrame,
                                   [&](const std::string& name, render::PixelSize shown) {
                                       const UiBatch::Source source = pictures.Find(name, shown);
                                       glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
                                       return source;
                                   });
    }

    void DrawSceneAndInterface(render::PixelSize size) {
        page.reset();
        DrawScene(size);
        if (!interface.items.empty()) DrawInterface(size, Output(), false);
    }

    /// For an interface that hides the scene. False when it has not changed.
    bool UpdatePage(render::PixelSize size) {
        Fit(size);
        const bool isKept = page.has_value();
        if (!isKept) page.emplace(format, size.width, size.height);
        return DrawInterface(size, page->framebuffer, isKept);
    }

    void ShowPage() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, page->framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Output());
        glBlitFramebuffer(0, 0, page->width, page->height, 0, 0, page->width, page->height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, Output());
    }

    const GLenum format;
    const bool offscreen;
    std::optional<render::PixelSize> fitted;
    bool antiAliased = false;
    SceneRenderer renderer;
    bool meshesBuilt = false;
    RenderedPictures pictures{renderer};
    render::View view;
    ui::DrawList interface;
    std::optional<UiPass> interfacePass;
    std::optional<SceneTarget> target;
    std::optional<Surface> surface;  ///< Takes the window's place when offscreen.
    std::optional<Surface>
        page;  ///< The last frame, if the interface filled it; a window keeps none.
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
    painter->pictures.framesPerAmbientPicture = FramesPerAmbientPicture(restingFrames);
    painter->pictures.mostNewPortraitsInAFrame = kMostNewPortraitsInAFrame;
    const bool drew = DrawFrame(restingFrames < kFramesShownOnWaking);
    // A captured frame, unlike a shown one, draws all its portraits.
    painter->pictures.mostNewPortraitsInAFrame = std::numeric_limits<int>::max();
    if (drew) window.Swap();
    ++restingFrames;
    if (!painter->meshesBuilt) {
        painter->meshesBuilt = !painter->renderer.BuildMeshes(GetContent().All<render::Model>(),
                                                              kSecondsToBuildMeshesInAFrame);
    }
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

bool GlDisplay::DrawFrame(bool needed) {
    window.MakeCurrent();
    animation::ShowPoses();

    ui::DrawInterface(painter->interface);
    bool drew = true;
    if (painter->interface.hidesScene) {
        drew = painter->UpdatePage(Size()) || needed;
        if (drew) painter->ShowPage();
    } else {
        painter->DrawSceneAndInterface(Size());
    }
    painter->pictures.EndFrame();
    return drew;
}

}  // namespace zq::desktop
