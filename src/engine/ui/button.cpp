/*
 * Turns the pointer hooks into one tap and shows the button's state through its effect on the
 * Look. Tap checks the state and reports the sound, while Click runs the configured action and
 * then tells the subscribers of clicked.
 */
#include "engine/ui/button.h"

#include "engine/scene/register.h"

namespace zq::ui {
namespace {
constexpr float kSunkScale = 0.95f;
constexpr float kSunkDepth = 4;
}  // namespace

REGISTER_COMPONENT(Button)

void Button::Describe(Fields<Button>& fields) {
    fields.Add("onClick", &Button::onClick).Shorthand();
    fields.Add("interactable", &Button::interactable);
    fields.Add("escape", &Button::answersEscape);
    fields.Add("sinks", &Button::sinks);
    fields.Add("silent", &Button::silent);
    fields.Action("Click", &Button::Click);
}

void Button::Click() {
    onClick();
    clicked.Raise();
}

void Button::Tap() {
    if (!interactable) return;
    if (!silent) Input::Get().buttonTapped.Raise();
    Click();
}

void Button::Apply(Look& look) const {
    look.grey |= !interactable;
    // A finger that slides off while still held lets the button rise again; sliding back sinks it
    // once more.
    if (!interactable || !sinks || !isHeld || !isUnderFinger) return;
    look.scale *= kSunkScale;
    look.offset.y -= kSunkDepth;
}

}  // namespace zq::ui
