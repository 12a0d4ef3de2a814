#pragma once

#include "engine/ui/input.h"

union SDL_Event;

namespace zq::desktop {

class Window;

/// Hands an event of the mouse or the keyboard to the interface. The left button is the finger.
void ForwardInput(const SDL_Event& event, const Window& window, ui::Input& input);

}  // namespace zq::desktop
