/*
 * Turns a control's path into finger actions by running the phone's frames until the control can
 * be used. The waits poll a condition through RunUntil, so patience counts simulated seconds, not
 * real ones. A tap needs a reachable point that has come to rest, while swiping, reading text and
 * comparing boxes need only a match for the path. A wait that runs out ends in an exception.
 */
#include "tests/support/driver.h"

#include <stdexcept>

#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"

namespace zq::test {
namespace {
/// Pixels in a frame. A control that only sways moves less, one that slides in moves more.
constexpr float kStillEnough = 2;
}  // namespace

// The base class advances the app through this callback, which keeps a reference, so the phone
// must outlive the driver.
Driver::Driver(TestApp& phone) : Finger(phone.app, [&phone] { phone.RunFrame(); }), phone(phone) {}

void Driver::Tap(std::string_view path, float patience) { TapAt(WaitForControl(path, patience)); }

Vector2 Driver::WaitForControl(std::string_view path, float patience) {
    std::optional<Vector2> point;
    const auto hasSettled = [&] {
        // Swaps in this frame's point and keeps the last one. The first check has nothing to
        // compare with, and a frame out of reach clears the point, so success takes two reachable
        // checks in a row. A step of 1.5 pixels passes, one of 3 does not.
        const auto before = std::exchange(point, Reach(path));
        if (!point) ScrollToward(path);
        return point && before && (*point - *before).Length() < kStillEnough;
    };
    if (!phone.RunUntil(hasSettled, patience)) GiveUp(fmt::format("'{}' is out of reach", path));
    return *point;
}

SceneObject& Driver::WaitFor(std::string_view path, float patience) {
    if (!phone.RunUntil([&] { return Sees(path); }, patience)) {
        GiveUp(fmt::format("'{}' does not show", path));
    }
    // No frame runs between the successful check and this second search, so there is a match to
    // take.
    return *FindAll(path).front();
}

void Driver::WaitUntilGone(std::string_view path, float patience) {
    if (!phone.RunUntil([&] { return !Sees(path); }, patience)) {
        GiveUp(fmt::format("'{}' does not go", path));
    }
}

void Driver::Swipe(std::string_view path, Vector2 way) {
    const App::Scope running(app);
    const Vector2 from = ui::Locate(WaitFor(path)).ScreenBox().Centre();
    Drag(from, from + way * ui::PixelsPerUnit());
}

std::string Driver::TextOf(std::string_view path) {
    const auto* label = WaitFor(path).GetComponentInChildren<ui::Label>();
    if (!label) GiveUp(fmt::format("'{}' has no label", path));
    return label->Text();
}

bool Driver::Overlap(std::string_view path, std::string_view otherPath) {
    const ui::Box box = ui::Locate(WaitFor(path)).ScreenBox();
    return !box.Overlap(ui::Locate(WaitFor(otherPath)).ScreenBox()).IsEmpty();
}

void Driver::ScrollToward(std::string_view path) {
    for (const SceneObject* control : FindAll(path)) {
        const auto* list = control->GetComponentInParent<ui::ScrollView>();
        if (!list) continue;
        const ui::Placement window = ui::Locate(list->Object());
        const ui::Box visible = window.ScreenBox().Overlap(window.clip);
        const Vector2 middle = ui::Locate(*control).ScreenBox().Centre();
        // A control whose middle is already in view needs no scrolling, even if something else
        // keeps the finger from it.
        if (visible.IsEmpty() || visible.Contains(middle)) continue;
        // With a view from y 100 to 800, a middle at 900 turns the wheel by 0.5 and one at 50 by
        // -0.5. One turn is made per check, and the next check measures again.
        return TurnWheel(visible.Centre(), middle.y > visible.max.y ? 0.5f : -0.5f);
    }
}

void Driver::GiveUp(const std::string& what) const {
    std::string message = what + "; a finger can reach:";
    for (const SceneObject* control : Controls()) message += "\n  " + headless::PathOf(*control);
    throw std::runtime_error(message);
}

}  // namespace zq::test
