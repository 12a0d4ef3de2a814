// Measures whole frames of the real battle scene, rules and interface included, drawn offscreen at
// 540x960. With a folder as its argument, it saves the last frame of each run there.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <utility>

#include "engine/content/content.h"
#include "engine/core/random.h"
#include "engine/scene/app.h"
#include "engine/scene/template.h"
#include "game/data/application_model.h"
#include "game/match/game_manager.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_container.h"
#include "game/units/army/army_manager.h"
#include "platform/desktop/gl_display.h"
#include "platform/desktop/ui_fonts.h"
#include "platform/headless/headless_platform.h"

namespace {

using namespace zq;
using units::PlayerSide;

// Phone time per frame, about 33.3 ms. The clock is moved by hand, so the battle advances equally
// per frame however long the frame really takes.
constexpr Micros kFrame = kMicrosPerSecond / 30;
// Eight seconds of phone time, played before anything is measured.
constexpr int kIntroFrames = 8 * 30;
constexpr int kMeasuredFrames = 500;
constexpr int kTowers = 3;
// A repeated name is drawn more often: Soldier fills 3 of the 16 entries.
constexpr const char* kTroops[] = {"Soldier",       "Soldier",     "Soldier",    "KnifeMan",
                                   "KnifeMan",      "Captain",     "RobotCreep", "Grenadier",
                                   "RocketSolider", "HeavyGunner", "Sniper",     "FlameTrooper",
                                   "Tank",          "LightTank",   "Drone",      "Apache"};

std::string screenshotFolder;

/// A battle that never ends: the fallen are replaced at once and the towers are mended.
class EndlessBattle {
public:
    // Half the units go to each side, so 100 gives 50 and an odd number loses one. The arena is
    // chosen before the scene is loaded. The last call brings both sides to full strength, which
    // would otherwise burden the first measured frame.
    EndlessBattle(int arena, int units) : unitsPerSide(units / 2) {
        Instantiate(*GetContent().Find<Template>("Globals"));
        Settle();
        data::ApplicationModel::instance()->battleWarZone = arena;
        app.Scenes().Load("PlayGame1");
        for (int frame = 0; frame < kIntroFrames; ++frame) Advance();
        RunFrame();
    }

    // Losses are made good before the step, so each frame begins with full numbers and a like
    // load.
    void RunFrame() {
        app.Run([&] {
            for (const PlayerSide side : {PlayerSide::player1, PlayerSide::player2})
                Reinforce(side);
        });
        Advance();
        Display().DrawAndWait();
    }

    desktop::GlDisplay& Display() { return GetDevice<desktop::GlDisplay>(); }
    const std::vector<std::string>& Errors() { return GetDevice<headless::RecordedLog>().errors; }

private:
    Platform MakePlatform() const {
        Platform platform = headless::MakeHeadlessPlatform(phone);
        platform.Add<ui::TextMetrics, desktop::Fonts>();
        platform.Add<render::Display, desktop::GlDisplay>(
            desktop::Window::Options{.size = render::PixelSize{540, 960}, .offscreen = true});
        return platform;
    }

    void Advance() {
        phone.time->now += kFrame;
        app.RunFrame();
    }

    // Takes the first kTowers entries of the container to be the towers and restores their health.
    // With 50 units per side and 45 armies left, 50 + 3 - 45 = 8 troops are added. The number is
    // worked out before the loop, so the growing container does not disturb it.
    void Reinforce(PlayerSide side) {
        const auto& armies = units::ArmyContainer::Of(side).Armies();
        for (int i = 0; i < kTowers; ++i) armies.at(i)->currentHealth = armies[i]->health;
        for (int missing = unitsPerSide + kTowers - int(armies.size()); missing > 0; --missing) {
            const Vector3 place{chance.Range(-5.f, -2.5f), 0, chance.Range(-6.f, 6.f)};
            const Template& troop =
                *GetContent().Find<Template>(kTroops[chance.Range(0, int(std::size(kTroops)))]);
            units::ArmyManager::instance()->InstantiateGameObjectFromArmy(side, troop,
                                                                          ForSide(side, place), 1);
        }
    }

    const int unitsPerSide;
    // The fixed seed starts each run with the same sequence of troops and places.
    Random chance{1};
    // Must stand before `app`, whose initializer calls MakePlatform and reads it. Advance later
    // moves the phone's clock through it.
    headless::HeadlessOptions phone;
    App app{Content::Load(Content::GameFolders()), MakePlatform()};
    // Keeps the app running for the battle's whole life. As the last member it is ready before the
    // constructor's body needs it, and it goes before the app does.
    App::Scope running{app};
};

/// Times each frame on one clock.
class Stopwatch {
public:
    explicit Stopwatch(clockid_t clock) : clock(clock), last(Now()) {}

    void Lap() {
        const double now = Now();
        // Stores the new time and subtracts the old one, so laps follow each other without gaps,
        // and the first starts at construction.
        laps.push_back(now - std::exchange(last, now));
    }
    // Sorts the laps in place, so their order in time is lost. It needs at least one lap, since
    // size() - 1 would wrap around on none. Of 500 laps, the 99th percentile is at index 499 * 99
    // / 100 = 494.
    double Percentile(std::size_t percent) {
        std::ranges::sort(laps);
        return laps[(laps.size() - 1) * percent / 100];
    }

private:
    double Now() const {
        timespec time{};
        clock_gettime(clock, &time);
        return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
    }

    clockid_t clock;
    double last;
    std::vector<double> laps;  ///< Milliseconds.
};

void BattleFrame(benchmark::State& state) {
    EndlessBattle battle(int(state.range(0)), int(state.range(1)));
    // The two CPU clocks still mean something on a machine that is busy with other work.
    Stopwatch wall(CLOCK_MONOTONIC), mainThread(CLOCK_THREAD_CPUTIME_ID),
        allThreads(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        battle.RunFrame();
        for (Stopwatch* watch : {&wall, &mainThread, &allThreads}) watch->Lap();
    }
    // A battle that logged an error is reported as failed, without its timings.
    if (!battle.Errors().empty()) return state.SkipWithError(battle.Errors().front().c_str());

    state.counters["p50_ms"] = wall.Percentile(50);
    state.counters["p99_ms"] = wall.Percentile(99);
    state.counters["p99_main_cpu_ms"] = mainThread.Percentile(99);
    state.counters["p99_all_cpu_ms"] = allThreads.Percentile(99);
    if (screenshotFolder.empty()) return;
    battle.Display().Capture().Save(
        fmt::format("{}/arena{}_{}.png", screenshotFolder, state.range(0), state.range(1)));
}

// The CPU column adds up all threads of a software renderer.
BENCHMARK(BattleFrame)
    ->ArgNames({"arena", "units"})
    ->ArgsProduct({{1, 2, 3, 4}, {20, 100}})
    ->Iterations(kMeasuredFrames)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Removes the flags that the library knows from argv, so that what is left at index 1 is the
    // folder.
    benchmark::Initialize(&argc, argv);
    if (argc > 1) screenshotFolder = argv[1];
    benchmark::RunSpecifiedBenchmarks();
}
