// The cost of a whole fixed step (rules, navigation and contacts) in a crowded battle.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/scene/register.h"
#include "game/framework/object_pooler.h"
#include "tests/game/units/field.h"

namespace {
thread_local std::int64_t allocations = 0;
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace zq::test {
namespace {

using namespace units;

constexpr const char* kMix[] = {"Soldier",   "KnifeMan",      "RobotCreep",     "RobotOrb",
                                "Captain",   "RocketSolider", "Grenadier",      "LightTank",
                                "Sniper",    "Soldier",       "HeavyGunner",    "Apache",
                                "RobotEmok", "Sergeant",      "PowerUpMan",     "FlameTrooper",
                                "Medic",     "NukeLauncher",  "RobotMachineGun"};
constexpr int kWarmUpSteps = 500;
constexpr float kUndying = 1e9f;

/// Reads the allocation count at its place in the fixed step.
class Probe final : public Component {
public:
    void FixedUpdate() override { count = allocations; }

    std::int64_t count = 0;
};
REGISTER_COMPONENT(Probe)

/// Two equal armies in the arena with the most obstacles, and a few runners for the contacts.
class Melee {
public:
    Melee(int units, bool isDeadly) : perSide(units / 2), isDeadly(isDeadly) {
        phone.Spawn("WarZone3").SetActive(true);
        field.BuildTowers();
        for (const Towers& towers : field.match.towers) {
            for (const Ref<MainTower>& tower : towers) tower->currentHealth = kUndying;
        }
        for (int i = 0; i < kWarmUpSteps; ++i) {
            Reinforce();
            field.Step();
        }
    }

    void Reinforce() {
        for (const PlayerSide side : {player1, player2}) {
            while (int(ArmyContainer::Of(side).Armies().size()) < perSide + 3) {
                const bool isRunner = isDeadly && made % 20 == 0;
                const char* name = isRunner ? "SuicideBomber" : kMix[made % std::size(kMix)];
                const Vector3 place{-2 - float(made * 7 % 30) / 10, 0,
                                    float(made * 37 % 110) / 10 - 5.5f};
                const auto army = field.Ready(name, side, ForSide(side, place));
                if (!isDeadly) army->currentHealth = kUndying;
                ++made;
            }
        }
    }

    TestApp phone{Field::ContentWithDummy()};
    Probe& beforeRules = CreateObject("Before").AddComponent<Probe>();
    Field field{phone};
    Probe& afterRules = CreateObject("After").AddComponent<Probe>();

private:
    int perSide;
    bool isDeadly;
    std::size_t made = 0;
};

/// Times frames of exactly one step, so the per-frame updates are in the figure too.
void RunMelee(benchmark::State& state, bool isDeadly) {
    Melee melee(int(state.range(0)), isDeadly);
    const SceneObject& pool = framework::ObjectPooler::instance()->Object();
    std::int64_t inRules = 0;
    int stepsThatGrewAPool = 0;
    for (auto _ : state) {
        state.PauseTiming();
        melee.Reinforce();
        const int pooled = pool.ChildCount();
        state.ResumeTiming();
        melee.field.Step();
        // A pool grows while more shots are in flight than ever before; that is counted apart.
        if (pool.ChildCount() > pooled) {
            ++stepsThatGrewAPool;
        } else {
            inRules += melee.afterRules.count - melee.beforeRules.count;
        }
    }
    state.counters["allocationsInAllOtherSteps"] = double(inRules);
    state.counters["stepsThatGrewAPool"] = stepsThatGrewAPool;
}

/// The fallen are replaced, so armies keep arriving, walking, shooting and dying.
void StepOfABattle(benchmark::State& state) { RunMelee(state, true); }
/// No one dies, so all that can allocate is the step's passes and the shots.
void StepOfAStandOff(benchmark::State& state) { RunMelee(state, false); }

BENCHMARK(StepOfABattle)->Arg(200)->Arg(400)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(StepOfAStandOff)->Arg(200)->Arg(400)->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zq::test

BENCHMARK_MAIN();
