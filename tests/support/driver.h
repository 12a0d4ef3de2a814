#pragma once

#include "platform/headless/finger.h"
#include "tests/support/test_app.h"

namespace zq::test {

/// A patient finger for scenarios: it waits for a control, and scrolls to it, as a player would.
/// When what it waits for never comes it throws, naming the controls that are there instead.
class Driver : public headless::Finger {
public:
    explicit Driver(TestApp& phone);

    void Tap(std::string_view path, float patience = 10);
    /// Waits until a tap would reach the control, and it has stopped moving.
    Vector2 WaitForControl(std::string_view path, float patience = 10);
    /// Waits until an object of that name is active.
    SceneObject& WaitFor(std::string_view path, float patience = 10);
    void WaitUntilGone(std::string_view path, float patience = 10);
    /// Drags from the middle of an object by a way in canvas units.
    void Swipe(std::string_view path, Vector2 way);

    bool Sees(std::string_view path) const { return !FindAll(path).empty(); }
    /// What the first label at or below the object says.
    std::string TextOf(std::string_view path);
    /// Whether the two objects, once shown, lie over one another anywhere on the screen.
    bool Overlap(std::string_view path, std::string_view otherPath);

private:
    void ScrollToward(std::string_view path);
    [[noreturn]] void GiveUp(const std::string& what) const;

    TestApp& phone;
};

}  // namespace zq::test
