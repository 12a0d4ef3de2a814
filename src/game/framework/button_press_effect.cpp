/*
 * Scales an object down while a pointer rests on this one and back on release, always from the
 * scale recorded in Start, so repeated presses cannot add up.
 */
#include "game/framework/button_press_effect.h"

#include "engine/scene/register.h"
#include "engine/ui/button.h"

namespace zq::framework {

REGISTER_COMPONENT(ButtonPressEffect)

void ButtonPressEffect::Describe(Fields<ButtonPressEffect>& fields) {
    fields.Add("effectObject", &ButtonPressEffect::effectObject);
    fields.Add("scaleDownPrecent", &ButtonPressEffect::scaleDownPrecent);
}

void ButtonPressEffect::Start() {
    if (!effectObject) effectObject = Object();
    originLocalScale = effectObject->LocalScale();
}

// Without a button on the object the answer is false, so plain controls still react.
bool ButtonPressEffect::DoesMyButtonDisable() const {
    const auto* button = GetComponent<ui::Button>();
    return button && !button->Enabled();
}

void ButtonPressEffect::ScaleTo(float share) {
    if (effectObject && !DoesMyButtonDisable())
        effectObject->SetLocalScale(originLocalScale * share);
}

}  // namespace zq::framework
