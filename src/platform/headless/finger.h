#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/input.h"

namespace zq::headless {

/// The object's name below those of its ancestors: "Main/Settings/Close".
std::string PathOf(const SceneObject& object);

/// Plays a phone as a player does, through the same input path as the mouse. Points are pixels
/// from the lower left corner of the screen.
///
/// A control is named by its object, with as many of its ancestors before it as it takes to tell it
/// from others: "Settings/Close". The mark of a copied template may be left out.
class Finger {
public:
    /// Gestures call `runFrame` between their events. Without it they only queue them, and the
    /// App's next frame takes the whole gesture at once.
    explicit Finger(App& app, std::function<void()> runFrame = {});

    /// The active objects of that name, in the order of the scene.
    std::vector<SceneObject*> FindAll(std::string_view path) const;
    /// Where a tap would reach a control of that name now.
    std::optional<Vector2> Reach(std::string_view path) const;
    /// All that a tap can reach now, back to front, mere blockers left out.
    std::vector<SceneObject*> Controls() const;

    /// False, and nothing happens, when no such control can be reached.
    bool Tap(std::string_view path);
    bool Tap(const SceneObject& control);
    void TapAt(Vector2 point);
    void Drag(Vector2 from, Vector2 to, int moves = 6);
    void Press(Vector2 point);
    void MoveTo(Vector2 point);
    void Release();
    void TurnWheel(Vector2 point, float notches);
    void Type(const std::string& text);
    void PressKey(ui::Key key);

protected:
    App& app;

private:
    void Send(std::initializer_list<ui::InputEvent> events);

    std::function<void()> runFrame;
};

}  // namespace zq::headless
