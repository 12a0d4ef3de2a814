/*
 * Takes the queued input events once a frame and turns them into hooks on the objects under the
 * pointer, on the focused listener and on whatever answers Escape. A press fixes `held`; moves
 * then either hover or, past a threshold, become a drag that the held object or an ancestor may
 * take; the release ends in a click or in the end of the drag. ControlAt decides what a point hits
 * and rests on the back-to-front order of VisitInterface. Object references are cleared or swapped
 * before hooks run, because a hook may change the scene or call back into this class.
 */
#include "engine/ui/input.h"

#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"

namespace zq::ui {
namespace {

/// How far a finger may slip and still tap, in canvas units.
constexpr float kDragThreshold = 20;

/// Calls the object's enabled listeners until one returns true.
template <class Call>
bool AnyListener(const SceneObject& object, Call call) {
    // Goes by index and reads the size anew each time, so a listener may add components to the
    // object while it is called.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component* component = object.Components()[i].get();
        auto* listener = dynamic_cast<PointerListener*>(component);
        if (listener && component->Enabled() && call(*listener)) return true;
    }
    return false;
}

/// The object or the nearest of its ancestors with a listener for which `call` returns true.
template <class Call>
SceneObject* Bubble(SceneObject* object, Call call) {
    while (object && !AnyListener(*object, call)) object = object->Parent();
    // Null when nobody up to the root has accepted.
    return object;
}

/// Asks the listeners of Escape from the top down, and taps the first button that answers it.
void PressEscape() {
    // The candidates are collected first, because the visitor must not change the scene, which an
    // answer to Escape may well do.
    std::vector<SceneObject*> answering;
    VisitInterface([&](SceneObject& object, const Placement&) {
        const Button* button = object.GetComponent<Button>();
        if (button && button->answersEscape) return answering.push_back(&object);
        for (const auto& component : object.Components()) {
            if (dynamic_cast<EscapeListener*>(component.get())) return answering.push_back(&object);
        }
    });
    // The walk ran back to front, so the reverse starts with what lies on top.
    for (auto object = answering.rbegin(); object != answering.rend(); ++object) {
        for (std::size_t i = 0; i < (*object)->Components().size(); ++i) {
            Component* component = (*object)->Components()[i].get();
            auto* listener = dynamic_cast<EscapeListener*>(component);
            if (listener && component->Enabled() && listener->OnEscape()) return;
        }
        Button* button = (*object)->GetComponent<Button>();
        // A button that is covered, clipped away or disarmed has no tap point, and the search goes
        // on below it.
        if (button && button->answersEscape && FindTapPoint(**object)) return button->Tap();
    }
}

}  // namespace

REGISTER_COMPONENT(Blocker)

SceneObject* ControlAt(Vector2 pixels) {
    // Later visits lie on top, so each match replaces the one before. One enabled listener is
    // enough to claim the point, even if it does nothing with it.
    SceneObject* topmost = nullptr;
    VisitInterface([&](SceneObject& object, const Placement& placed) {
        if (!placed.takesPointer || !placed.Contains(pixels)) return;
        if (AnyListener(object, [](auto&) { return true; })) topmost = &object;
    });
    return topmost;
}

// Looks for buttons only; PressEscape may still give the key to an EscapeListener instead.
Button* FindEscapeButton() {
    std::vector<Button*> buttons;
    VisitInterface([&](SceneObject& object, const Placement&) {
        Button* button = object.GetComponent<Button>();
        if (button && button->answersEscape) buttons.push_back(button);
    });
    for (auto button = buttons.rbegin(); button != buttons.rend(); ++button) {
        if (FindTapPoint((*button)->Object())) return *button;
    }
    return nullptr;
}

std::optional<Vector2> FindTapPoint(const SceneObject& object) {
    // Fractions of the visible part, tried in turn in case something lies over the centre. For a
    // part from (0, 0) to (200, 100) the first two points are (100, 50) and (100, 80).
    static constexpr Vector2 kTries[] = {{0.5f, 0.5f},  {0.5f, 0.8f},  {0.5f, 0.2f},
                                         {0.04f, 0.5f}, {0.96f, 0.5f}, {0.5f, 0.02f}};
    if (!object.ActiveInHierarchy()) return {};
    const Placement placed = Locate(object);
    const Box visible = placed.ScreenBox().Overlap(placed.clip);
    if (visible.IsEmpty()) return {};
    for (const Vector2 fraction : kTries) {
        // The hit must be this very object: a child with a listener of its own takes the point
        // away from it.
        if (ControlAt(visible.At(fraction)) == &object) return visible.At(fraction);
    }
    return {};
}

bool Input::WasKeyPressed(Key key) const { return std::ranges::count(keysPressed, key) > 0; }

bool Input::IsKeyDown(Key key) const { return std::ranges::count(keysDown, key) > 0; }

void Input::SetFocus(Ref<KeyListener> listener) {
    // The new focus is in place before the former listener hears of its loss, so a hook that looks
    // at the focus sees the new state.
    const Ref<KeyListener> former = std::exchange(focus, listener);
    if (former && former != listener) former->OnFocusLost();
}

void Input::HandleInput() {
    // These flags and the pressed keys describe one call only; keysDown lasts until the key is
    // released.
    wasPressed = wasReleased = false;
    keysPressed.clear();
    // Events queued while these are handled wait for the next call.
    const std::vector<InputEvent> events = std::exchange(queue, {});
    for (const InputEvent& event : events) {
        App::Current().Run([&] { std::visit([this](const auto& each) { Handle(each); }, event); });
    }
}

void Input::Handle(const PointerMoved& event) {
    if (event.position == pointer.position) return;
    pointer.delta = event.position - pointer.position;
    // Kept up to date while the finger is up as well, because a press carries no position of its
    // own.
    pointer.position = event.position;
    if (!pointer.isDown) return;  // A finger does not hover.

    // Measured in canvas units, so that it feels alike on all screens. At 0.5 pixels per unit, 10
    // pixels make exactly 20 units and still tap, while 11 pixels offer a drag.
    const float slip = (pointer.position - pointer.pressPosition).Length() / PixelsPerUnit();
    if (!dragWasOffered && slip > kDragThreshold) OfferDrag();
    if (dragging) {
        Tell(dragging, &PointerListener::OnDrag);
    } else {
        Hover(ControlAt(pointer.position));
    }
    dragged.Raise(pointer);
}

void Input::OfferDrag() {
    // One offer for each press: if nobody takes it, the press can still end as a tap.
    dragWasOffered = true;
    const Vector2 way = pointer.position - pointer.pressPosition;
    dragging = Bubble(held.Get(), [&](auto& listener) { return listener.TakesDrag(way); });
    if (!dragging) return;
    // An ancestor took the drag, so the held object is let go without a click. If it took the drag
    // itself it stays held, and Release tells it of the lift.
    if (dragging != held) Tell(std::exchange(held, {}), &PointerListener::OnPointerUp);
    Tell(dragging, &PointerListener::OnBeginDrag);
}

void Input::Handle(const PointerPressed& event) {
    // A second press or release in a row is ignored, so each press is paired with one release.
    if (event.down == pointer.isDown) return;
    pointer.isDown = event.down;
    if (!event.down) return Release();

    wasPressed = true;
    dragWasOffered = false;
    pointer.pressPosition = pointer.position;
    held = ControlAt(pointer.position);
    // A press anywhere but on the focused control takes the focus away.
    if (!held || focus != held->GetComponent<KeyListener>()) SetFocus({});
    Hover(held.Get());
    Tell(held, &PointerListener::OnPointerDown);
    pressed.Raise(pointer);
}

void Input::Release() {
    wasReleased = true;
    const Ref<SceneObject> wasHeld = std::exchange(held, {});
    const Ref<SceneObject> wasDragging = std::exchange(dragging, {});
    // The last move decides, so that a button that sinks cannot slip from under a still finger.
    const bool isClick = !wasDragging && wasHeld && wasHeld == hovered;
    Tell(wasHeld, &PointerListener::OnPointerUp);
    // Tested again, because the OnPointerUp hook may have hidden the object or taken it away.
    if (isClick && wasHeld && wasHeld->ActiveInHierarchy()) {
        Tell(wasHeld, &PointerListener::OnPointerClick);
    }
    Tell(wasDragging, &PointerListener::OnEndDrag);
    Hover(nullptr);
    released.Raise(pointer);
}

void Input::Handle(const WheelTurned& event) {
    // The wheel goes to the control under the pointer, then up through its parents until a
    // listener takes it.
    Bubble(ControlAt(pointer.position),
           [&](auto& listener) { return listener.OnWheel(event.notches); });
}

void Input::Handle(const KeyPressed& event) {
    // Erasing tells at once whether the key was already down, which marks a repeat, and serves as
    // the whole handling of a release.
    const bool isRepeat = std::erase(keysDown, event.key) > 0;
    if (!event.down) return;
    keysDown.push_back(event.key);
    if (!isRepeat) keysPressed.push_back(event.key);
    // The focused listener gets repeats of other keys, but not Escape, which drops the focus
    // before anything else is asked and acts once for each press.
    if (event.key != Key::Escape) {
        if (focus) focus->OnKey(event.key);
    } else if (!isRepeat) {
        SetFocus({});
        PressEscape();
    }
}

void Input::Handle(const TextTyped& event) {
    if (focus) focus->OnText(event.text);
}

void Input::Hover(SceneObject* object) {
    if (hovered == object) return;
    // The old object hears of the exit before the new one hears of the entry, and `hovered` has
    // changed by then.
    Tell(std::exchange(hovered, object), &PointerListener::OnPointerExit);
    Tell(hovered, &PointerListener::OnPointerEnter);
}

void Input::Tell(Ref<SceneObject> object, void (PointerListener::*hook)(const Pointer&)) {
    if (!object) return;
    AnyListener(*object, [&](PointerListener& listener) {
        (listener.*hook)(pointer);
        // False keeps AnyListener going, so that all enabled listeners of the object are told.
        return false;
    });
}

}  // namespace zq::ui
