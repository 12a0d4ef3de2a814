#pragma once

#include <optional>

#include "engine/ui/canvas.h"

/// Small motions of the interface. Each is a function of the time since it began, so none needs an
/// update, and none touches its object's pose.
namespace zq::ui {

/// Real time: the interface keeps moving while the game is paused.
Micros InterfaceNow();

class Tween : public Component, public Effect {
public:
    static void Describe(Fields<Tween>& fields);

    /// Starts over.
    void Play() { began = InterfaceNow(); }

    float seconds = 0.25f;
    float delay = 0;

protected:
    /// In lengths of the motion; below 0 during the delay, and infinite before the first `Play`.
    float Progress() const;

private:
    std::optional<Micros> began;
};

/// Fades, grows and slides its object in whenever that is shown.
class Appear final : public Tween {
public:
    static void Describe(Fields<Appear>& fields);
    void Apply(Look& look) const override;

    /// Plays backward. The object takes no more taps, and stays invisible until it is shown anew.
    void Leave();

private:
    void OnEnable() override;

    float fromScale = 1;
    float fromAlpha = 0;
    Vector2 fromOffset;
    bool isLeaving = false;
};

/// Swells once on each `Play`, to draw the eye to a change.
class Bump final : public Tween {
public:
    static void Describe(Fields<Bump>& fields);
    void Apply(Look& look) const override;

private:
    float peakScale = 1.3f;
};

/// Keeps its object in motion for as long as it is enabled; `seconds` is the period.
class Sway final : public Tween {
public:
    static void Describe(Fields<Sway>& fields);
    Sway() { seconds = 1; }
    void Apply(Look& look) const override;

private:
    void OnEnable() override { Play(); }

    float pulse = 0;  ///< How much it grows.
    float blink = 0;  ///< How much it fades.
    float rock = 0;   ///< Degrees to either side.
    float spin = 0;   ///< Degrees clockwise in each period.
    Vector2 bob;
};

/// A page over the others, whose parts appear when it is shown and leave when it closes.
class Popup final : public Component {
public:
    static void Describe(Fields<Popup>& fields);

    void Open();
    /// Plays the parts backward, then runs `onClosed` and hides the object.
    void Close();
    void Hide() { Object().SetActive(false); }

private:
    void OnDisable() override { closing.Stop(); }

    Action onClosed;
    Task closing;
};

}  // namespace zq::ui
