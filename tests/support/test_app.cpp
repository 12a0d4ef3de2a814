/*
 * Hosts an app whose clock moves only when a test runs frames, so waiting costs computation rather
 * than real time. RunFor, RunUntil, LoadScene and SetMinimised all go through RunFrame, which
 * advances the time and then the app. Errors logged along the way collect in the recorded log, and
 * those still there at destruction fail the test.
 */
#include "tests/support/test_app.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/template.h"

namespace zq::test {

std::shared_ptr<const Content> GameContent() {
    // Loaded on the first call and shared by later ones, so a test process reads the game's
    // folders for this only once.
    static const auto content = Content::Load(Content::GameFolders());
    return content;
}

std::shared_ptr<const Content> GameContentWith(const std::string& templates) {
    return Content::Load(Content::GameFolders(), {{"units/test.yaml", templates}});
}

std::shared_ptr<const Content> ContentOf(const std::string& templates, const std::string& scenes) {
    return Content::Load({}, {{"objects/test.yaml", templates}, {"scenes/test.yaml", scenes}});
}

TestApp::TestApp(std::shared_ptr<const Content> content, const headless::HeadlessOptions& options)
    : TestApp(std::move(content), headless::MakeHeadlessPlatform(options), options.time) {}

TestApp::TestApp(std::shared_ptr<const Content> content, Platform platform,
                 std::shared_ptr<headless::SimulatedTime> time)
    : time(std::move(time)), app(std::move(content), std::move(platform)) {
    Log().echo = std::getenv("ZQ_TEST_LOG") != nullptr;
}

TestApp::~TestApp() {
    // A test that expects an error must call TakeErrors before the phone is destroyed, or the
    // error counts as a failure here.
    for (const std::string& error : TakeErrors()) ADD_FAILURE() << "logged an error: " << error;
}

SceneObject& TestApp::Spawn(std::string_view name, SceneObject* parent) {
    const App::Scope running(app);
    const Template* source = app.GetContent().Find<Template>(name);
    if (!source) throw std::invalid_argument("there is no template " + std::string(name));
    const Ref<SceneObject> object = Instantiate(*source, parent);
    Settle();
    return *object;
}

void TestApp::LoadScene(std::string_view name) {
    app.Run([&] { app.Scenes().Load(name); });
    // A frame of zero length lets the app act on the load without moving the clock.
    RunFrame(0);
}

void TestApp::RunFrame(Micros length) {
    // The clock moves first, so the frame already sees the new time.
    time->now += length;
    app.RunFrame();
}

void TestApp::RunFor(float seconds) {
    // The last frame is cut to fit, so the time ends exactly here: 100 ms at a period of 16 ms
    // makes six full frames and one of 4 ms.
    const Micros end = time->now + ToMicros(seconds);
    while (time->now < end) RunFrame(std::min(framePeriod, end - time->now));
}

bool TestApp::RunUntil(const std::function<bool()>& condition, float seconds) {
    const App::Scope running(app);
    // The condition is tested before the time, so it may still come true on the final frame, and a
    // wait of zero seconds tests it once without running a frame.
    for (const Micros end = time->now + ToMicros(seconds); !condition(); RunFrame()) {
        if (time->now >= end) return false;
    }
    return true;
}

void TestApp::SetMinimised(bool minimised) {
    auto& system = app.GetPlatform().Get<AppPlatform>();
    system.ReportPause(minimised);
    system.ReportFocus(!minimised);
    RunFrame();
}

headless::RecordedLog& TestApp::Log() { return app.GetPlatform().Get<headless::RecordedLog>(); }

// Taking the errors empties the list, so they are not reported again at destruction.
std::vector<std::string> TestApp::TakeErrors() { return std::exchange(Log().errors, {}); }

}  // namespace zq::test
