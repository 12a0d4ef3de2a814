#include "engine/scene/app.h"

#include <algorithm>
#include <stdexcept>

#include "engine/scene/world.h"

namespace zq {
namespace {

thread_local App* running = nullptr;

/// Held time is made up at most this much faster than time passes, and by no more than this in one
/// frame.
constexpr int kMadeUpPerSecond = 1;
constexpr Micros kMostMadeUpInFrame = 100'000;

void SetRunning(App* app) {
    running = app;
    SetCurrentPlatform(app ? &app->GetPlatform() : nullptr);
}

void LogExceptions(const std::function<void()>& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        Log::Error("A callback failed: {}", error.what());
    }
}

}  // namespace

App::Scope::Scope(App& app) : outer(running) { SetRunning(&app); }
App::Scope::~Scope() { SetRunning(outer); }

App& App::Current() {
    if (!running) throw std::logic_error("no App is running on this thread");
    return *running;
}

World& World::Current() { return App::Current().GetWorld(); }

App::App(std::shared_ptr<const Content> content, Platform platform)
    : content(std::move(content)),
      world(std::make_unique<World>()),
      platform(std::move(platform)),
      lastFrame(this->platform.Get<Clock>().Monotonic()),
      nextStep(Time::kFixedStep) {
    if (const auto& errors = this->content->Errors(); !errors.empty()) {
        throw std::runtime_error(
            fmt::format("{} (content errors in all: {})", errors.front(), errors.size()));
    }
    life = world->lifetimes.Begin();
}

App::~App() {
    const Scope scope(*this);
    world->RemoveEverything();
    world->scheduler = {};
    world->lifetimes.End(life);
    systems.clear();
}

void App::RunFrame() {
    const Scope scope(*this);
    world->Settle();
    // Read first, so that time never runs past a message that came while a delivery was slow.
    const Micros now = platform.Get<Clock>().Monotonic();
    ForEachDevice(&Device::Deliver);

    const Micros elapsed = std::llround(double(now - std::exchange(lastFrame, now)) * timeScale);
    frameSeconds = ToSeconds(elapsed);
    world->scheduler.BeginFrame(now);
    frameEnd += elapsed;
    const Micros madeUp = std::min({spread, elapsed * kMadeUpPerSecond, kMostMadeUpInFrame});
    spread -= madeUp;
    hastened = std::max(Micros{0}, hastened - madeUp);
    AdvanceToFrameEnd();

    ForEachSystem(&System::HandleInput);

    Run([&] { world->Update(frameSeconds); });
    for (bool more = true; more;) Run([&] { more = world->scheduler.ResumeNextReady(); });
    Run([&] { scenes.Advance(); });
    ForEachSystem([&](System& system) { system.Update(frameSeconds); });

    ForEachDevice(&Device::Present);
}

Micros App::Backlog() const {
    return platform.Get<Clock>().Monotonic() - lastFrame + frameEnd - world->scheduler.Now();
}

void App::Run(const std::function<void()>& callback) {
    const Scope scope(*this);
    ++callbackDepth;
    LogExceptions(callback);
    if (callbackDepth == 1) {
        world->Settle();
        bool switched = false;
        LogExceptions([&] { switched = scenes.SwitchIfAsked(); });
        if (switched) world->Settle();
    }
    --callbackDepth;
}

void App::Hasten(Micros span) {
    frameEnd += span;
    spread += span;
    hastened += span;
}

void App::ForgoHeldTime() {
    frameEnd -= spread - hastened;
    spread = hastened;
}

// A fixed step that hastens moves the frame's end and what is spread alike, so the end that this
// frame runs to stays where it was.
void App::AdvanceToFrameEnd() {
    Scheduler& scheduler = world->scheduler;
    while (std::min(nextStep, scheduler.NextDue()) <= frameEnd - spread) {
        if (nextStep > scheduler.NextDue()) {
            Run([&] { scheduler.RunNext(); });
        } else if (holdsTime && holdsTime()) {
            // What is due at the step itself comes after it, and waits too.
            scheduler.AdvanceTo(nextStep);
            world->step.fraction = 1;
            spread = frameEnd - nextStep;
            return;
        } else {
            RunFixedStep();
        }
    }
    scheduler.AdvanceTo(frameEnd - spread);
    world->step.fraction = 1 - float(nextStep - (frameEnd - spread)) / Time::kFixedStep;
}

void App::RunFixedStep() {
    world->scheduler.AdvanceTo(nextStep);
    nextStep += Time::kFixedStep;
    ++world->step.number;
    world->step.running = true;
    Run([&] { world->FixedUpdate(); });
    ForEachSystem(&System::FixedStep);
    world->step.running = false;
}

void App::AddSystem(std::size_t slot, SystemOrder order, std::unique_ptr<System> system) {
    if (slot >= systemsByType.size()) systemsByType.resize(slot + 1);
    systemsByType[slot] = system.get();
    systems.insert(std::ranges::upper_bound(systems, order, {}, &OrderedSystem::order),
                   {order, std::move(system)});
}

// Systems and devices call into the game through `Run` themselves, each callback on its own.
void App::ForEachSystem(const std::function<void(System&)>& call) {
    for (std::size_t i = 0; i < systems.size(); ++i) {
        System& system = *systems[i].system;
        LogExceptions([&] { call(system); });
        world->Settle();
        // A system made meanwhile may have taken an earlier place.
        while (systems[i].system.get() != &system) ++i;
    }
}

void App::ForEachDevice(void (Device::*call)()) {
    for (const auto& device : platform.Devices()) {
        LogExceptions([&] { (*device.*call)(); });
        world->Settle();
    }
}

}  // namespace zq
