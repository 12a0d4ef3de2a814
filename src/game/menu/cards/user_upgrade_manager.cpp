/*
 * Fills the level-up page from the player's stored record and sends the purchase to the back-end.
 * Opening the page and a successful answer both run UpdateInfo, which redraws from UserInfoData,
 * so the record has to be replaced before the page is redrawn. A purchase goes from UpgradeUser to
 * a callback that first stores the new record and logs the level, and then, if the page still
 * exists, passes the answer to ShowAnswer. The flag awaitsAnswer spans that trip and lets one
 * request through at a time.
 */
#include "game/menu/cards/user_upgrade_manager.h"

#include "engine/scene/register.h"
#include "engine/scene/template.h"
#include "game/data/application_model.h"
#include "game/framework/backend_request.h"
#include "game/menu/cards/property_manager.h"
#include "game/menu/page_manager.h"
#include "game/menu/user_info_manager.h"
#include "game/services/facebook_manager.h"
#include "game/units/army/main_tower.h"

namespace zq::menu {
namespace {

using data::ApplicationModel;
using data::UserInfoData;
using online::BackendAnswer;
using services::FacebookManager;
using services::RecordCompletStage;

constexpr int kTimeoutMilliseconds = 2000;
constexpr std::string_view kGainColor = "#005500";

// The gain is rounded on its own, not taken from two rounded numbers: 100.4 now and 110.6 next
// show 100 and a gain of 10, although 110.6 alone would round to 111.
std::string StatText(float now, float next) {
    return WithGain(fmt::format("{:.0f}", now), fmt::format("{:.0f}", next - now), kGainColor);
}

// An answer can be free of errors and still be a refusal, so both are tested. The error test comes
// first, so that isSuccess is read only from an answer without errors.
bool IsSuccess(const BackendAnswer& answer) {
    return !answer.HasErrors() && answer.scriptData["isSuccess"].As<bool>();
}

// Call it for a successful answer only, since it replaces the stored record. The level is read
// after that, so going from 1 to 2 logs the tutorial events for 2 and then the level-up event that
// every level gets.
void TakeNewLevel(const BackendAnswer& answer) {
    UserInfoData::SetUserInfo(answer.scriptData["userInfo"].As<data::UserInfo>());
    const int level = UserInfoData::level();
    if (level == 3) RecordCompletStage::RecordUpgradeToLevelThree();
    if (level == 2) {
        FacebookManager::LogTutorialUpgradeUserLevel();
        RecordCompletStage::RecordUpgradeToLevelTwo();
        FacebookManager::LogCompletetedTutorial();
    }
    FacebookManager::LogUserLevelUp(level);
}

}  // namespace

REGISTER_COMPONENT(UserUpgradeManager)

void UserUpgradeManager::TowerInfo::Describe(Fields<TowerInfo>& fields) {
    fields.Add("prefab", &TowerInfo::prefab).Required();
    fields.Add("hitPointText", &TowerInfo::hitPointText).Required();
    fields.Add("damageText", &TowerInfo::damageText).Required();
}

void UserUpgradeManager::Describe(Fields<UserUpgradeManager>& fields) {
    using Self = UserUpgradeManager;
    fields.Needs<ui::Popup>();
    fields.Add("towers", &Self::towers).Required();
    fields.Add("upgradeButton", &Self::upgradeButton).Required();
    fields.Add("coinText", &Self::coinText).Required();
    fields.Add("progressText", &Self::progressText).Required();
    fields.Add("progressImage", &Self::progressImage).Required();
    // Not required: with an empty list the loop in UpdateInfo has nothing to do.
    fields.Add("levelTexts", &Self::levelTexts);
    fields.Add("celebration", &Self::celebration).Required();
    fields.Action("UpgradeUser", &Self::UpgradeUser);
    fields.Action("ClosePage", &Self::ClosePage);
}

void UserUpgradeManager::OnEnable() {
    // ShowAnswer turns this on, so a page that opens again has to start without it.
    celebration->SetActive(false);
    UpdateInfo();
}

void UserUpgradeManager::UpdateInfo() {
    const data::UserInfo& player = UserInfoData::GetUserInfo();
    const bool hasMedals = player.amount >= player.upgradeAmount;
    coinText->SetNumber(player.upgradeCoin);
    upgradeButton->interactable = hasMedals;
    progressText->SetText(fmt::format("{}/{}", player.amount, player.upgradeAmount));
    // The casts keep the fraction, so 3 of 12 medals fill 0.25. When the amount is reached the bar
    // is simply full, which also skips the division if both numbers are 0.
    progressImage->fillAmount = hasMedals ? 1 : float(player.amount) / float(player.upgradeAmount);
    for (const Ref<ui::Label>& text : levelTexts) text->SetNumber(player.level);
    for (const TowerInfo& info : towers) SetupTowerInfo(info);
}

void UserUpgradeManager::SetupTowerInfo(const TowerInfo& info) {
    const int level = UserInfoData::level();
    // The numbers come from the prefabs' components. Health is the tower's own, but damage belongs
    // to the army that the tower names, so the prefab must have a MainTower and its
    // towerArmyPrefab an ArmyBase.
    const auto& tower = *Inspect(*info.prefab).GetComponent<units::MainTower>();
    const auto& guard = *Inspect(*tower.towerArmyPrefab).GetComponent<units::ArmyBase>();
    info.hitPointText->SetText(StatText(tower.GetHealth(level), tower.GetHealth(level + 1)));
    info.damageText->SetText(StatText(guard.GetDamage(level), guard.GetDamage(level + 1)));
}

void UserUpgradeManager::UpgradeUser() {
    if (awaitsAnswer) return;
    // A shortage of coins returns before the flag is set, so the player can try again at once.
    // Medals are not tested here: UpdateInfo disables the button while they are too few.
    if (ApplicationModel::Instance()->GetCoin() < UserInfoData::upgradeCoin()) {
        return MainMessageManager::instance()->ShowCoinNotEnoughMessage();
    }
    // Set before sending, so that ShowAnswer has the last word on the flag however soon the answer
    // comes.
    awaitsAnswer = true;
    // The model owns the answer, because the player may have left the menu by then.
    const auto onAnswer = [page = Ref<UserUpgradeManager>(*this)](const BackendAnswer& answer) {
        // The level is stored whether or not the page is left, and before ShowAnswer, whose
        // UpdateInfo reads the stored record.
        if (IsSuccess(answer)) TakeNewLevel(answer);
        if (page) page->ShowAnswer(answer);
    };
    framework::BackendRequest::Event("UpgradeUser")
        .Timeout(kTimeoutMilliseconds)
        .Send(*ApplicationModel::Instance(), onAnswer);
}

void UserUpgradeManager::ShowAnswer(const BackendAnswer& answer) {
    // Cleared ahead of the early returns, or a failed or refused purchase would block every later
    // one on this page.
    awaitsAnswer = false;
    if (answer.HasErrors()) return UpgradeUserFail("Network Error");
    Log::Info("UpgradeUser:{}", answer.Text());
    if (!IsSuccess(answer)) return;
    UserInfoManager::instance()->UpdateUserInfo();
    UpdateInfo();
    ShowPage(celebration);
}

void UserUpgradeManager::UpgradeUserFail(std::string_view message) {
    Log::Error("UpgradeUserFail:{}", message);
    PageManager::instance()->ShowServerErrorPage();
    Object().SetActive(false);
}

void UserUpgradeManager::ClosePage() { GetComponent<ui::Popup>()->Close(); }

}  // namespace zq::menu
