#pragma once

#include <optional>
#include <variant>

#include "engine/scene/app.h"
#include "engine/scene/component.h"

namespace zq::ui {

/// A letter or a digit is its lower-case character: `Key('a')`.
enum class Key : int { Backspace = 8, Enter = 13, Escape = 27, Space = 32 };

/// The finger. Positions are pixels from the lower left corner of the screen.
struct Pointer {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;  ///< Of its latest move.
    bool isDown = false;
};

/// Derive a component from this as well, and its object's box takes the pointer. A press goes to
/// the topmost such object, and the release and the click go where the press went.
class PointerListener {
public:
    virtual void OnPointerDown(const Pointer&) {}
    virtual void OnPointerUp(const Pointer&) {}
    /// Released over the object that was pressed, without a drag.
    virtual void OnPointerClick(const Pointer&) {}
    virtual void OnPointerEnter(const Pointer&) {}
    virtual void OnPointerExit(const Pointer&) {}

    /// A pressed finger has started to move by `way`. The pressed object is asked first and then
    /// its ancestors; one of those that says yes ends the press.
    virtual bool TakesDrag(Vector2 /*way*/) const { return false; }
    virtual void OnBeginDrag(const Pointer&) {}
    virtual void OnDrag(const Pointer&) {}
    virtual void OnEndDrag(const Pointer&) {}

    /// Notches away from the player; false passes them on to the ancestors.
    virtual bool OnWheel(Vector2 /*notches*/) { return false; }

protected:
    ~PointerListener() = default;
};

/// Keeps the pointer from whatever lies behind its object.
class Blocker final : public Component, public PointerListener {};

/// Derive a component from this as well, and it hears of Escape before whatever it covers. It
/// returns whether it has dealt with the key.
class EscapeListener {
public:
    virtual bool OnEscape() = 0;

protected:
    ~EscapeListener() = default;
};

/// What has the keyboard.
class KeyListener {
public:
    virtual void OnText(const std::string& typed) = 0;
    virtual void OnKey(Key key) = 0;
    virtual void OnFocusLost() = 0;

protected:
    ~KeyListener() = default;
};

struct PointerMoved {
    Vector2 position;
};
struct PointerPressed {
    bool down;
};
struct WheelTurned {
    Vector2 notches;
};
struct KeyPressed {
    Key key;
    bool down;
};
struct TextTyped {
    std::string text;
};
using InputEvent = std::variant<PointerMoved, PointerPressed, WheelTurned, KeyPressed, TextTyped>;

class Button;
/// The button that Escape would tap: the topmost of those that answer it and that a finger could
/// reach. Listeners of Escape are left out.
Button* FindEscapeButton();

/// The topmost object that takes the pointer at a point of the screen, or none.
SceneObject* ControlAt(Vector2 pixels);
/// A point at which a tap reaches the object; none when it is hidden or covered.
std::optional<Vector2> FindTapPoint(const SceneObject& object);

/// Takes the platform's events and, in the input phase of the frame, hands them to the interface.
/// Game code can also read the finger and the keys from it.
class Input final : public System {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Interface;
    static Input& Get() { return GetSystem<Input>(); }

    void Push(InputEvent event) { queue.push_back(std::move(event)); }

    const Pointer& GetPointer() const { return pointer; }
    /// In this frame.
    bool WasPressed() const { return wasPressed; }
    bool WasReleased() const { return wasReleased; }
    bool WasKeyPressed(Key key) const;
    bool IsKeyDown(Key key) const;

    /// Gives the keyboard to a listener, until a press elsewhere.
    void SetFocus(Ref<KeyListener> listener);

    /// For the finger anywhere on the screen, after the interface has heard of it.
    Event<const Pointer&> pressed, dragged, released;
    /// A button was tapped, and is about to act.
    Event<> buttonTapped;

private:
    void HandleInput() override;
    void Handle(const PointerMoved& event);
    void Handle(const PointerPressed& event);
    void Handle(const WheelTurned& event);
    void Handle(const KeyPressed& event);
    void Handle(const TextTyped& event);
    void Release();
    void OfferDrag();
    void Hover(SceneObject* object);
    void Tell(Ref<SceneObject> object, void (PointerListener::*hook)(const Pointer&));

    std::vector<InputEvent> queue;
    Pointer pointer;
    bool wasPressed = false, wasReleased = false;
    bool dragWasOffered = false;
    Ref<SceneObject> hovered, held, dragging;
    Ref<KeyListener> focus;
    std::vector<Key> keysDown, keysPressed;
};

}  // namespace zq::ui
