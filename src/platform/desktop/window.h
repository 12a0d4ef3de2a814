#pragma once

#include <optional>
#include <string>

#include "engine/render/display.h"

struct SDL_Window;

namespace zq::desktop {

/// A resizable window with an OpenGL ES 3 context, or its stand-in that needs no display.
class Window {
public:
    struct Options {
        std::string title;
        std::optional<render::PixelSize> size;  ///< Without one, a portrait that fits the desktop.
        bool offscreen = false;
    };

    /// Throws std::runtime_error, with a line for the player, when the machine cannot show it.
    explicit Window(const Options& options);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    render::PixelSize Size() const;
    /// Above 1 on a dense screen, where pointer events count in larger points.
    float PixelsPerPoint() const;
    bool HasAlpha() const { return hasAlpha; }
    /// Nothing happens when the file is no picture.
    void SetIcon(const std::string& path) const;
    void MakeCurrent() const;
    void Swap() const;

private:
    [[noreturn]] void Fail(const std::string& what);
    void Close();

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool hasAlpha = false;
};

}  // namespace zq::desktop
