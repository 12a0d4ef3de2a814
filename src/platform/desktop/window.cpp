#include "platform/desktop/window.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <malloc.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace zq::desktop {
namespace {

constexpr render::PixelSize kUsualSize{540, 960};
constexpr render::PixelSize kSmallestSize{180, 320};
/// Leaves room for the title bar.
constexpr int kPercentOfDesktop = 90;

render::PixelSize FittingSize() {
    SDL_Rect desktop;
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return kUsualSize;
    const int tallest = std::min(desktop.h * kPercentOfDesktop / 100, desktop.w * 16 / 9);
    const int sixteenth = std::max(tallest, kSmallestSize.height) / 16;
    return {sixteenth * 9, sixteenth * 16};
}

/// SDL falls back to a driver that shows nothing, which only suits one who asked for it.
bool IsUnwantedInvisibleDriver() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked);
}

/// Drawing in software takes and frees blocks of megabytes in every frame. Left to its own limits,
/// the heap hands such blocks back to the system and faults them in anew in the next frame, until
/// it first frees one that it had mapped apart: that cost each of the first battle's first frames
/// 5 to 10 ms. Now they stay in the heap from the start.
void KeepFrameMemory() {
    constexpr int kLargestKeptBlock = 16 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestKeptBlock);
    mallopt(M_TRIM_THRESHOLD, 2 * kLargestKeptBlock);
}

/// Xlib would end the process on any error, such as the one that a missing OpenGL driver causes,
/// before SDL could say what is wrong.
void SurviveXErrors() {
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
}

}  // namespace

Window::Window(const Options& options) {
    KeepFrameMemory();
    if (options.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    } else if (!SDL_getenv("WAYLAND_DISPLAY")) {
        // Merely trying Wayland where there is none prints a complaint of its own.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    }
    SurviveXErrors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("No display is available: ") + SDL_GetError());
    if (IsUnwantedInvisibleDriver()) Fail("No display is available: start the game from a desktop");

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    const auto [width, height] = options.size ? *options.size : FittingSize();
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window) context = SDL_GL_CreateContext(window);
    if (!context) Fail(std::string("OpenGL ES 3 is not available: ") + SDL_GetError());

    SDL_SetWindowMinimumSize(window, std::min(width, kSmallestSize.width),
                             std::min(height, kSmallestSize.height));
    SDL_GL_SetSwapInterval(options.offscreen ? 0 : 1);
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    hasAlpha = alphaBits > 0;
}

Window::~Window() { Close(); }

void Window::Fail(const std::string& what) {
    Close();
    throw std::runtime_error(what);
}

void Window::Close() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

render::PixelSize Window::Size() const {
    render::PixelSize size;
    SDL_GL_GetDrawableSize(window, &size.width, &size.height);
    return {std::max(size.width, 1), std::max(size.height, 1)};
}

float Window::PixelsPerPoint() const {
    int points = 0;
    SDL_GetWindowSize(window, &points, nullptr);
    return float(Size().width) / float(std::max(points, 1));
}

void Window::SetIcon(const std::string& path) const {
    SDL_Surface* icon = IMG_Load(path.c_str());
    if (icon) SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

void Window::MakeCurrent() const { SDL_GL_MakeCurrent(window, context); }

void Window::Swap() const { SDL_GL_SwapWindow(window); }

}  // namespace zq::desktop
