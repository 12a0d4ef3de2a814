/*
 * Times an army's deployment and shows it as a filling ring. Make registers the ring with
 * ArmyStep, StartCountDown binds it to an army, and CountDownTimer adds one fixed step per call
 * until the army is released and the ring destroyed. Time is summed in Decimal; floats only fill
 * the image.
 */
#include "game/units/army/deploy_count_down.h"

#include "engine/scene/register.h"
#include "engine/ui/image.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_manager.h"
#include "game/units/army/army_step.h"

namespace zq::units {

REGISTER_COMPONENT(DeployCountDown)

void DeployCountDown::Describe(Fields<DeployCountDown>& fields) {
    fields.Add("countDownCanvase", &DeployCountDown::countDownCanvase).Required();
    fields.Add("countDownImage", &DeployCountDown::countDownImage).Required();
}

DeployCountDown& DeployCountDown::Make(Vector3 position) {
    const Template& source = *ArmyManager::instance()->deployCountDownPrefab;
    DeployCountDown& ring = *Ref(Instantiate(source, position).GetComponent<DeployCountDown>());
    ArmyStep::instance()->AddDeployCountDown(ring);
    // The clock stops at game over, which would leave it standing.
    Battlefield::Get().OnGameOver().Subscribe(ring, [&ring] { Destroy(ring.Object()); });
    return ring;
}

void DeployCountDown::StartCountDown(float seconds, ArmyBase& army, bool doesShowCountDown) {
    deployTime = Decimal(seconds);
    spendTime = 0;
    armyBase = army;
    isFinishCountDown = false;
    countDownImage->fillAmount = 0;
    // This hides the picture only; the countdown still runs and releases the army.
    countDownCanvase->SetActive(doesShowCountDown);
}

void DeployCountDown::CountDownTimer() {
    if (isFinishCountDown) return;
    spendTime += MyTime::decimalFixedDeltaTime;
    // Returning here also keeps a deploy time of 0 from reaching the division. With 0.5 of 2
    // seconds spent, the ring is a quarter full.
    if (spendTime >= deployTime) return FinishCountDown();
    countDownImage->fillAmount = spendTime.ToFloat() / deployTime.ToFloat();
}

void DeployCountDown::FinishCountDown() {
    isFinishCountDown = true;
    // An army that died while deploying is not released, but its ring still goes.
    if (armyBase && armyBase->IsAlive()) armyBase->FinishDeploy();
    Destroy(Object());
}

}  // namespace zq::units
