#pragma once

#include "engine/core/decimal.h"
#include "engine/scene/component.h"

namespace zq::ui {
class Image;
}

namespace zq::units {

class ArmyBase;

/// The ring beside a new army that fills, step by step, until the army is ready. A ring that is not
/// shown counts all the same.
class DeployCountDown final : public Component {
public:
    static void Describe(Fields<DeployCountDown>& fields);

    /// A new ring, which the simulation step advances from the next step on.
    static DeployCountDown& Make(Vector3 position);

    void StartCountDown(float seconds, ArmyBase& army, bool doesShowCountDown);
    void CountDownTimer();

private:
    void FinishCountDown();

    Ref<SceneObject> countDownCanvase;
    Ref<ui::Image> countDownImage;
    Decimal deployTime;
    Decimal spendTime;
    Ref<ArmyBase> armyBase;
    bool isFinishCountDown = false;
};

}  // namespace zq::units
