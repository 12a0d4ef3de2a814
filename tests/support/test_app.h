#pragma once

#include <functional>

#include "engine/content/content.h"
#include "engine/scene/app.h"
#include "engine/scene/component.h"
#include "platform/headless/headless_platform.h"

namespace zq::test {

/// The game's own content, loaded once.
std::shared_ptr<const Content> GameContent();
/// The game's content and some templates of the test's own.
std::shared_ptr<const Content> GameContentWith(const std::string& templates);
/// Nothing but the given templates and scenes.
std::shared_ptr<const Content> ContentOf(const std::string& templates,
                                         const std::string& scenes = "");

/// A headless phone for one test. It is the running App from its construction on, so the test calls
/// the game directly; with two, `app.Run` or an `App::Scope` picks the earlier one. The test fails
/// if the phone logged an error that it did not take.
class TestApp {
public:
    explicit TestApp(std::shared_ptr<const Content> content = GameContent(),
                     const headless::HeadlessOptions& options = {});
    /// For a platform with other devices; it must run on `time`.
    TestApp(std::shared_ptr<const Content> content, Platform platform,
            std::shared_ptr<headless::SimulatedTime> time);
    ~TestApp();

    /// A started copy of the named template.
    SceneObject& Spawn(std::string_view name, SceneObject* parent = nullptr);
    void LoadScene(std::string_view name);

    void RunFrame() { RunFrame(framePeriod); }
    void RunFrame(Micros length);
    void RunFor(float seconds);
    /// False when `seconds` have passed and the condition still does not hold.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float seconds = 30);

    /// Puts the app away and brings it back; each takes a frame.
    void Minimise() { SetMinimised(true); }
    void Restore() { SetMinimised(false); }

    headless::RecordedLog& Log();
    /// The errors logged so far, which then no longer fail the test.
    std::vector<std::string> TakeErrors();

    std::shared_ptr<headless::SimulatedTime> time;
    Micros framePeriod = Time::kFixedStep;
    App app;

private:
    void SetMinimised(bool minimised);

    App::Scope scope{app};
};

}  // namespace zq::test
