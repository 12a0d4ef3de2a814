#pragma once

#include "engine/core/decimal.h"
#include "engine/scene/component.h"
#include "game/framework/sound_manager.h"
#include "game/units/step/fixed_update_tick_manager.h"

namespace zq::ui {
class Label;
}

namespace zq::match {

/// Counts the match down in whole seconds of the match clock. It announces double energy and the
/// last ten seconds, and at time-up ends the battle or, when nobody leads, starts sudden death.
class GameTimer final : public Component, public Single<GameTimer>, public units::IFixedUpdateTick {
public:
    static void Describe(Fields<GameTimer>& fields);

    void FixedUpdateTick() override;
    void CountDownOneSecond();

    int countdownSeconds = 3;  ///< Goes on below 0 in sudden death.

    Event<> OnDoubleEnergy;
    Event<> OnEvery15Seconds;
    Event<> OnEvery30Seconds;
    Event<> OnEvery60Seconds;

private:
    void OnCreate() override;
    void Start() override;
    void TimeUp();
    void RunSuddenDeath(Decimal now);
    void RefreshLabel();

    Ref<SceneObject> panel;
    Ref<ui::Label> countdownTimerText;
    float suddenDeathDamage = 50;
    Color urgentColor;  ///< Of the label, from the last ten seconds on.
    framework::SoundManager::Clip tickClip = nullptr;
    framework::SoundManager::Clip doubleEnergyClip = nullptr;
    framework::SoundManager::Clip suddenDeathClip = nullptr;

    int totalSeconds = 0;
    bool isGameOver = false;
    bool isSuddenDeath = false;
    Decimal nextDamageAllMainTowerTime;
};

}  // namespace zq::match
