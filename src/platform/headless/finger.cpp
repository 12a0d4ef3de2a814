/*
 * Plays gestures into an App by way of its own input queue. A path is matched against the active
 * scene objects, a match is turned into a point where a tap would land, and the point into pointer
 * events, which Send queues and, given a frame function, follows with one frame. The look-ups
 * enter the App's scope first, as the scene root and the interface are reached without naming an
 * App.
 */
#include "platform/headless/finger.h"

#include "engine/ui/canvas.h"

namespace zq::headless {
namespace {

bool IsNamed(const SceneObject& object, std::string_view name) {
    const std::string_view own = object.Name();
    return own == name || (own.starts_with(name) && own.substr(name.size()) == kCopyMark);
}

// Compares the last name first, then tries the rest of the path on every ancestor. So names in
// between may be skipped: "Main/Close" fits "Main/Settings/Close", where "Main" fails on Settings
// and then fits the next object out.
bool Matches(const SceneObject& object, std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == path.npos) return IsNamed(object, path);
    if (!IsNamed(object, path.substr(slash + 1))) return false;
    for (const SceneObject* outer = object.Parent(); outer; outer = outer->Parent()) {
        if (Matches(*outer, path.substr(0, slash))) return true;
    }
    return false;
}

// An inactive child hides its whole subtree. The parent itself is not tested.
void Collect(const SceneObject& parent, std::string_view path, std::vector<SceneObject*>& found) {
    for (const auto& child : parent.Children()) {
        if (!child->ActiveSelf()) continue;
        if (Matches(*child, path)) found.push_back(child.get());
        Collect(*child, path, found);
    }
}

}  // namespace

std::string PathOf(const SceneObject& object) {
    return object.Parent() ? PathOf(*object.Parent()) + "/" + object.Name() : object.Name();
}

Finger::Finger(App& app, std::function<void()> runFrame)
    : app(app), runFrame(std::move(runFrame)) {}

std::vector<SceneObject*> Finger::FindAll(std::string_view path) const {
    const App::Scope running(app);
    std::vector<SceneObject*> found;
    Collect(SceneRoot(), path, found);
    return found;
}

std::optional<Vector2> Finger::Reach(std::string_view path) const {
    const App::Scope running(app);
    // An earlier match without a tap point does not hide a later one that has it.
    for (const SceneObject* control : FindAll(path)) {
        if (const auto point = ui::FindTapPoint(*control)) return point;
    }
    return {};
}

std::vector<SceneObject*> Finger::Controls() const {
    const App::Scope running(app);
    std::vector<SceneObject*> controls;
    ui::VisitInterface([&](SceneObject& object, const ui::Placement&) {
        if (object.GetComponent<ui::PointerListener>() && !object.GetComponent<ui::Blocker>()) {
            controls.push_back(&object);
        }
    });
    std::erase_if(controls, [](const SceneObject* control) { return !ui::FindTapPoint(*control); });
    return controls;
}

bool Finger::Tap(std::string_view path) {
    const auto point = Reach(path);
    if (point) TapAt(*point);
    return point.has_value();
}

bool Finger::Tap(const SceneObject& control) {
    const App::Scope running(app);
    const auto point = ui::FindTapPoint(control);
    if (point) TapAt(*point);
    return point.has_value();
}

void Finger::TapAt(Vector2 point) {
    Press(point);
    Release();
}

void Finger::Drag(Vector2 from, Vector2 to, int moves) {
    Press(from);
    // With 4 moves the finger stops at 0.25, 0.5, 0.75 and 1 of the way, so it is at the end
    // before it lets go. With 0 it is released where it was pressed.
    for (int i = 1; i <= moves; ++i) MoveTo(Lerp(from, to, float(i) / float(moves)));
    Release();
}

// The move goes first, or the press would fall where the pointer was before.
void Finger::Press(Vector2 point) { Send({ui::PointerMoved{point}, ui::PointerPressed{true}}); }

void Finger::MoveTo(Vector2 point) { Send({ui::PointerMoved{point}}); }

void Finger::Release() { Send({ui::PointerPressed{false}}); }

void Finger::TurnWheel(Vector2 point, float notches) {
    Send({ui::PointerMoved{point}, ui::WheelTurned{{0, notches}}});
}

void Finger::Type(const std::string& text) { Send({ui::TextTyped{text}}); }

void Finger::PressKey(ui::Key key) {
    Send({ui::KeyPressed{key, true}, ui::KeyPressed{key, false}});
}

void Finger::Send(std::initializer_list<ui::InputEvent> events) {
    for (const ui::InputEvent& event : events) app.GetSystem<ui::Input>().Push(event);
    if (runFrame) runFrame();
}

}  // namespace zq::headless
