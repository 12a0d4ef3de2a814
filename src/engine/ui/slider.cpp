/*
 * Turns a pointer position or a call into a bounded value and shows it. Presses and drags become a
 * fraction of the box's width and go through SetValue, which redraws the fill and handle before it
 * tells listeners, and tells them only of a real change.
 */
#include "engine/ui/slider.h"

#include "engine/scene/register.h"
#include "engine/ui/canvas.h"

namespace zq::ui {

REGISTER_COMPONENT(Slider)

void Slider::Describe(Fields<Slider>& fields) {
    fields.Add("value", &Slider::value);
    fields.Add("min", &Slider::min);
    fields.Add("max", &Slider::max);
    fields.Add("wholeNumbers", &Slider::wholeNumbers);
    fields.Add("interactable", &Slider::interactable);
    fields.Add("fill", &Slider::fill);
    fields.Add("handle", &Slider::handle);
    fields.Add("onChange", &Slider::onChange);
}

void Slider::SetValue(float newValue) {
    // Rounds before bounding, so that fractional bounds still hold.
    newValue = std::max(min, std::min(wholeNumbers ? std::round(newValue) : newValue, max));
    const bool differs = std::exchange(value, newValue) != newValue;
    Show();
    if (!differs) return;
    onChange();
    changed.Raise(value);
}

void Slider::OnDrag(const Pointer& pointer) {
    const Placement placed = Locate(Object());
    if (!interactable || placed.box.IsEmpty()) return;
    const float along = placed.toScreen.ToInner(pointer.position).x - placed.box.min.x;
    SetValue(Lerp(min, max, along / placed.box.Width()));
}

void Slider::Show() {
    // Equal bounds would divide by zero, so they show an empty slider.
    const float fraction = max > min ? (value - min) / (max - min) : 0;
    if (fill) fill->fillAmount = fraction;
    if (handle) handle->anchor.fraction.x = fraction;
}

}  // namespace zq::ui
