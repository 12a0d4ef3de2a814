/*
 * Walks the countdowns, armies and generals that take part in a simulation step. RunArmies ends
 * one pass over both sides before it begins the next, so every move comes after the shots of the
 * same step. Countdowns and generals are held by Ref, and empty ones are passed over.
 */
#include "game/units/army/army_step.h"

#include "engine/scene/register.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_container.h"
#include "game/units/army/deploy_count_down.h"
#include "game/units/army/general_base.h"

namespace zq::units {
namespace {

struct TimedHook {
    int period;
    void (GeneralBase::*call)();
};
constexpr TimedHook kTimedHooks[] = {{15, &GeneralBase::OnEvery15Seconds},
                                     {30, &GeneralBase::OnEvery30Seconds},
                                     {60, &GeneralBase::OnEvery60Seconds}};

template <class Visit>
void ForEachLivingArmy(Visit visit) {
    const PlayerSide master = Battlefield::Get().MasterSide();
    for (const PlayerSide side : {master, Opposite(master)}) {
        const std::vector<ArmyBase*>& armies = ArmyContainer::Of(side).Armies();
        // The index and the fresh size keep the walk valid when a visit appends an army and the
        // vector reallocates. Such an army is visited only if it has already started, since
        // IsAlive asks for that.
        for (std::size_t i = 0; i < armies.size(); ++i) {
            if (armies[i]->IsAlive()) visit(*armies[i]);
        }
    }
}

}  // namespace

REGISTER_COMPONENT(ArmyStep)

void ArmyStep::AdvanceCountDowns() {
    for (std::size_t i = 0; i < deployCountDowns.size(); ++i) {
        if (deployCountDowns[i]) deployCountDowns[i]->CountDownTimer();
    }
    std::erase_if(deployCountDowns, [](const auto& countDown) { return !countDown; });
}

void ArmyStep::RunArmies(Decimal clock, int stepCount) {
    ForEachLivingArmy([clock](ArmyBase& army) { army.FireOrSpawn(clock); });
    // Step 2 chooses targets, step 3 measures drift, and step 6 does both.
    if (stepCount % 2 == 0) {
        ForEachLivingArmy([](ArmyBase& army) { army.CheckAttackTargetAndMoveToard(); });
    }
    ForEachLivingArmy([](ArmyBase& army) { army.MoveRealPosition(); });
    if (MeasuresDriftIn(stepCount)) {
        ForEachLivingArmy([](ArmyBase& army) { army.CheckDiffWithRealPosition(); });
    }
}

void ArmyStep::TickEveryTimeCheck(Decimal clock) {
    const int second = clock.ToInt();
    // Many steps share one whole second, and this lets the hooks run once for it. Second 30 calls
    // the 15 and 30 hooks, second 60 all three. As lastSecond begins at 0, second 0 calls none,
    // though every period divides it.
    if (second == lastSecond) return;
    lastSecond = second;
    for (const auto& [period, call] : kTimedHooks) {
        if (second % period != 0) continue;
        for (const Ref<GeneralBase>& general : generals) {
            if (general) (*general.*call)();
        }
    }
}

void ArmyStep::AddDeployCountDown(DeployCountDown& countDown) {
    deployCountDowns.emplace_back(countDown);
}

void ArmyStep::SetGeneralBase(GeneralBase& general, PlayerSide side) {
    generals[side == Battlefield::Get().MasterSide() ? 0 : 1] = general;
}

}  // namespace zq::units
