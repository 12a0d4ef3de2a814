#pragma once

#include "engine/ui/canvas.h"
#include "engine/ui/input.h"

namespace zq::ui {

/// Sinks under the finger and acts when it lifts. One that is not interactable shows grey.
class Button final : public Component, public PointerListener, public Effect {
public:
    static void Describe(Fields<Button>& fields);

    /// Runs what a tap runs, whatever the button's state.
    void Click();
    /// A tap of the player's: only on an interactable button, and with its sound.
    void Tap();

    Event<> clicked;
    bool interactable = true;
    bool silent = false;
    bool answersEscape = false;  ///< The Escape key taps it, if a finger could.

private:
    void Apply(Look& look) const override;
    void OnPointerDown(const Pointer&) override { isHeld = true; }
    void OnPointerUp(const Pointer&) override { isHeld = false; }
    void OnPointerEnter(const Pointer&) override { isUnderFinger = true; }
    void OnPointerExit(const Pointer&) override { isUnderFinger = false; }
    void OnPointerClick(const Pointer&) override { Tap(); }
    void OnDisable() override { isHeld = false; }

    Action onClick;
    bool sinks = true;
    bool isHeld = false, isUnderFinger = false;
};

}  // namespace zq::ui
