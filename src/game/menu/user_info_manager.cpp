/*
 * Fills the player bar from UserInfoData, but keeps its own shown amounts of coins, gems and
 * upgrade progress, which may lag behind the real ones during a gain. SpawnIncreaseCurrency hands
 * the gap between the two to SpawnCurrencyManager, and the Increase methods close it step by step.
 * UpdateUserInfo closes it at once, so calling it before SpawnIncreaseCurrency leaves no gain to
 * show.
 */
#include "game/menu/user_info_manager.h"

#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/framework/localization_manager.h"
#include "game/menu/page_manager.h"
#include "game/menu/spawn_currency_manager.h"

namespace zq::menu {

using data::UserInfoData;

REGISTER_COMPONENT(UserInfoManager)

void UserInfoManager::Describe(Fields<UserInfoManager>& fields) {
    fields.Add("gemCountText", &UserInfoManager::gemCountText).Required();
    fields.Add("coinCountText", &UserInfoManager::coinCountText).Required();
    fields.Add("medalCountText", &UserInfoManager::medalCountText).Required();
    fields.Add("levelText", &UserInfoManager::levelText).Required();
    fields.Add("upgradeAmountText", &UserInfoManager::upgradeAmountText).Required();
    fields.Add("warZoneText", &UserInfoManager::warZoneText).Required();
    fields.Add("userNameText", &UserInfoManager::userNameText).Required();
    fields.Add("progressBarImage", &UserInfoManager::progressBarImage).Required();
    fields.Add("coinAnimator", &UserInfoManager::coinAnimator).Required();
    fields.Add("gemAnimator", &UserInfoManager::gemAnimator).Required();
    fields.Add("userLevelAnimator", &UserInfoManager::userLevelAnimator).Required();
    fields.Add("userLevelUpgradeAnimator", &UserInfoManager::userLevelUpgradeAnimator).Required();
    fields.Add("testerSettingPage", &UserInfoManager::testerSettingPage).Required();
    fields.Add("dioramas", &UserInfoManager::dioramas).Required();
    fields.Action("OpenUserUpgradePage", &UserInfoManager::OpenUserUpgradePage);
    fields.Action("ShowTesterSetting", &UserInfoManager::ShowTesterSetting);
}

void UserInfoManager::OnCreate() {
    // A reduction has no flight of icons, so the bar takes over the real amounts directly.
    data::ApplicationModel::Instance()->currencyReduced.Subscribe(*this,
                                                                  &UserInfoManager::UpdateUserInfo);
}

void UserInfoManager::UpdateUserInfo() {
    const data::UserInfo& player = UserInfoData::GetUserInfo();
    gemAmount = player.gem;
    coinAmount = player.coin;
    upgradeMedalAmount = player.amount;
    ShowCounts();
    medalCountText->SetNumber(player.medal);
    levelText->SetNumber(player.level);
    userNameText->SetText(player.name);
    warZoneText->SetText(
        fmt::format("- {} -", framework::LocalizationManager::GetWarZoneText(player.warZone)));
    // War zones count from 1 and the list from 0: zone 2 shows dioramas[1] and hides the rest. A
    // zone outside the list hides them all.
    for (int i = 0; i < int(dioramas.size()); ++i) dioramas[i]->SetActive(i + 1 == player.warZone);
}

void UserInfoManager::ShowCounts() {
    const int needed = UserInfoData::upgradeAmount();
    gemCountText->SetNumber(gemAmount);
    coinCountText->SetNumber(coinAmount);
    upgradeAmountText->SetText(fmt::format("{}/{}", upgradeMedalAmount, needed));
    // Goes by the shown amount, so during a gain it turns on only when the count on the bar
    // reaches what is needed.
    userLevelUpgradeAnimator->SetActive(upgradeMedalAmount >= needed);
    progressBarImage->fillAmount = needed > 0 ? float(UserInfoData::amount()) / float(needed) : 1;
}

void UserInfoManager::SpawnIncreaseCurrency() {
    // The differences are taken against what the bar shows: with 130 coins owned and 100 shown, 30
    // are sent. An amount that has not grown gives 0 or less, which is skipped.
    SpawnCurrencyManager::instance()->SpawnCurrency(UserInfoData::coin() - coinAmount,
                                                    UserInfoData::gem() - gemAmount,
                                                    UserInfoData::amount() - upgradeMedalAmount);
}

void UserInfoManager::IncreaseCoin(int amount) {
    // The real total is the ceiling. From 100 shown and 130 owned, two steps of 20 give 120 and
    // then 130, not 140. It also keeps a share that arrives after UpdateUserInfo from being
    // counted twice.
    coinAmount = std::min(coinAmount + amount, UserInfoData::coin());
    ShowCounts();
    coinAnimator->Play();
}

void UserInfoManager::IncreaseGem(int amount) {
    gemAmount = std::min(gemAmount + amount, UserInfoData::gem());
    ShowCounts();
    gemAnimator->Play();
}

void UserInfoManager::IncreaseUserUpgradeMedal(int amount) {
    // Capped like the coins and gems; ShowCounts then also decides whether the upgrade sign turns
    // on.
    upgradeMedalAmount = std::min(upgradeMedalAmount + amount, UserInfoData::amount());
    ShowCounts();
    userLevelAnimator->Play();
}

void UserInfoManager::OpenUserUpgradePage() {
    ShowPage(PageManager::instance()->userUpgradeManager);
}

void UserInfoManager::ShowTesterSetting() {
    // For a player who is not a tester the action does nothing.
    if (UserInfoData::isTester()) ShowPage(testerSettingPage);
}

}  // namespace zq::menu
