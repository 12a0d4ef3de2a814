/*
 * Translates SDL's mouse, wheel, key and text events into the interface's own input. Pointer
 * positions change from window points counted from the top to pixels counted from the bottom.
 * Other events push nothing.
 */
#include "platform/desktop/sdl_input.h"

#include <SDL.h>

#include "platform/desktop/window.h"

namespace zq::desktop {
namespace {

ui::PointerMoved MoveTo(int x, int y, const Window& window) {
    // The half aims at the middle of the point. At 2 pixels per point and a height of 1200, (10,
    // 20) becomes (21, 1159).
    const Vector2 fromTop = Vector2{float(x) + 0.5f, float(y) + 0.5f} * window.PixelsPerPoint();
    return {{fromTop.x, float(window.Size().height) - fromTop.y}};
}

void ForwardKey(const SDL_KeyboardEvent& event, ui::Input& input) {
    const bool down = event.state == SDL_PRESSED;
    // Pasting arrives as typed text in place of the key press, though the release of V is still
    // forwarded. SDL hands over the clipboard string, so it must be freed here.
    if (down && event.keysym.sym == SDLK_v && (event.keysym.mod & KMOD_CTRL)) {
        char* pasted = SDL_GetClipboardText();
        input.Push(ui::TextTyped{pasted});
        return SDL_free(pasted);
    }
    const bool isEnter = event.keysym.sym == SDLK_KP_ENTER;
    input.Push(ui::KeyPressed{isEnter ? ui::Key::Enter : ui::Key(event.keysym.sym), down});
}

}  // namespace

void ForwardInput(const SDL_Event& event, const Window& window, ui::Input& input) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            return input.Push(MoveTo(event.motion.x, event.motion.y, window));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return;
            // The move goes first, so the press counts at the place where the button changed.
            input.Push(MoveTo(event.button.x, event.button.y, window));
            return input.Push(ui::PointerPressed{event.button.state == SDL_PRESSED});
        case SDL_MOUSEWHEEL:
            return input.Push(ui::WheelTurned{{event.wheel.preciseX, event.wheel.preciseY}});
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return ForwardKey(event.key, input);
        case SDL_TEXTINPUT:
            return input.Push(ui::TextTyped{event.text.text});
    }
}

}  // namespace zq::desktop
