/*
 * Computes the interface's motions from a start time and the clock. Play records the moment,
 * Progress converts the time since into lengths of the motion, and each Apply blends the result
 * into the Look it is given, so there is no per-frame state to keep. Popup drives the Appear parts
 * below it and hides its object once they have left.
 */
#include "engine/ui/tweens.h"

#include "engine/scene/register.h"

namespace zq::ui {
namespace {

constexpr float kLeaveSeconds = 0.12f;

float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }

/// Overshoots by a tenth before it settles.
float EaseOutBack(float t) {
    constexpr float kTension = 1.7f;
    const float rest = t - 1;
    return 1 + rest * rest * ((kTension + 1) * rest + kTension);
}

}  // namespace

REGISTER_COMPONENT(Tween)
REGISTER_COMPONENT(Appear, Tween)
REGISTER_COMPONENT(Bump, Tween)
REGISTER_COMPONENT(Sway, Tween)
REGISTER_COMPONENT(Popup)

Micros InterfaceNow() { return GetDevice<Clock>().Monotonic(); }

void Tween::Describe(Fields<Tween>& fields) {
    fields.Add("seconds", &Tween::seconds);
    fields.Add("delay", &Tween::delay);
    fields.Action("Play", &Tween::Play);
}

float Tween::Progress() const {
    // Infinity clamps to 1, so a motion that has not begun or has no length shows its end state.
    if (!began || seconds <= 0) return INFINITY;
    return (ToSeconds(InterfaceNow() - *began) - delay) / seconds;
}

void Appear::Describe(Fields<Appear>& fields) {
    fields.Add("scale", &Appear::fromScale);
    fields.Add("alpha", &Appear::fromAlpha);
    fields.Add("offset", &Appear::fromOffset);
}

void Appear::OnEnable() {
    isLeaving = false;
    Play();
}

void Appear::Leave() {
    isLeaving = true;
    Play();
}

void Appear::Apply(Look& look) const {
    // Leaving undoes the scaling by `seconds` and `delay` to get plain elapsed time, so every part
    // leaves at the same pace: 0.06 seconds in, `t` is 0.5.
    const float t =
        Clamp01(isLeaving ? 1 - (Progress() * seconds + delay) / kLeaveSeconds : Progress());
    const float way = isLeaving ? EaseOut(t) : EaseOutBack(t);
    look.scale *= Lerp(fromScale, 1.0f, way);
    look.offset += fromOffset * (1 - way);
    look.alpha *= Lerp(fromAlpha, 1.0f, isLeaving ? t : Clamp01(t * 2.5f));
    look.takesPointer &= !isLeaving;
}

void Bump::Describe(Fields<Bump>& fields) { fields.Add("scale", &Bump::peakScale); }

void Bump::Apply(Look& look) const {
    // Easing the angle puts the peak at about 29% of the time: a quick swell and a slower return.
    look.scale *= Lerp(1.0f, peakScale, SinDegrees(180 * EaseOut(Clamp01(Progress()))));
}

void Sway::Describe(Fields<Sway>& fields) {
    fields.Add("pulse", &Sway::pulse);
    fields.Add("blink", &Sway::blink);
    fields.Add("rock", &Sway::rock);
    fields.Add("spin", &Sway::spin);
    fields.Add("bob", &Sway::bob);
}

void Sway::Apply(Look& look) const {
    const float periods = Progress();
    // Before the first Play, infinity minus its floor would put NaN into the look.
    if (std::isinf(periods)) return;
    const float angle = 360 * (periods - std::floor(periods));
    const float swell = (1 - CosDegrees(angle)) / 2;
    look.scale *= 1 + pulse * swell;
    look.alpha *= 1 - blink * swell;
    look.offset += bob * swell;
    look.roll += rock * SinDegrees(angle) - std::fmod(spin * periods, 360.0f);
}

void Popup::Describe(Fields<Popup>& fields) {
    fields.Add("onClosed", &Popup::onClosed);
    fields.Action("Open", &Popup::Open);
    fields.Action("Close", &Popup::Close);
    fields.Action("Hide", &Popup::Hide);
}

void Popup::Open() {
    // Hiding first stops the pending close through OnDisable, and showing again lets the parts
    // start afresh.
    if (closing.IsPending()) Hide();
    Object().SetActive(true);
}

void Popup::Close() {
    // A second call while closing does nothing, so `onClosed` runs once.
    if (closing.IsPending() || !IsActiveAndEnabled()) return;
    for (Appear* part : Object().GetComponentsInChildren<Appear>()) part->Leave();
    closing = Invoke(kLeaveSeconds, [this] {
        onClosed();
        Hide();
    });
}

}  // namespace zq::ui
