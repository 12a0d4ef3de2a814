#pragma once

#include "engine/ui/label.h"
#include "engine/ui/tweens.h"

namespace zq::menu {

/// The player bar. It keeps its own counts of coins, gems and level progress, which lag behind the
/// model while a gain flies in and catch up as its icons arrive.
class UserInfoManager final : public Component, public Single<UserInfoManager> {
public:
    static void Describe(Fields<UserInfoManager>& fields);

    /// Shows the model's values at once.
    void UpdateUserInfo();
    /// Flies in whatever the model has and the bar does not show yet.
    void SpawnIncreaseCurrency();

    /// A count never passes the model's: a redraw may have overtaken the icons on their way.
    void IncreaseCoin(int amount);
    void IncreaseGem(int amount);
    void IncreaseUserUpgradeMedal(int amount);

    void OpenUserUpgradePage();
    void ShowTesterSetting();

private:
    void OnCreate() override;
    void ShowCounts();

    Ref<ui::Label> gemCountText, coinCountText, medalCountText;
    Ref<ui::Label> levelText, upgradeAmountText, warZoneText, userNameText;
    Ref<ui::Image> progressBarImage;
    Ref<ui::Bump> coinAnimator, gemAnimator, userLevelAnimator;
    Ref<SceneObject> userLevelUpgradeAnimator;  ///< Shows while the player can level up.
    Ref<SceneObject> testerSettingPage;
    std::vector<Ref<SceneObject>> dioramas;  ///< By war zone.

    int gemAmount = 0, coinAmount = 0, upgradeMedalAmount = 0;
};

}  // namespace zq::menu
