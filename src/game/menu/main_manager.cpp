/*
 * Ties start-up, the services and the home tab together. OnCreate subscribes to the loading
 * manager's events and passes what they bring on to the ad, analytics and purchase services.
 * Redraw refreshes the user info and the chest slots from the data managers, while
 * UpdateDeckDataToServer goes the other way and sends the saved deck to the back-end.
 */
#include "game/menu/main_manager.h"

#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "engine/system/app_platform.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/treasure_box_manager.h"
#include "game/framework/backend_request.h"
#include "game/framework/localization_manager.h"
#include "game/menu/page_manager.h"
#include "game/menu/user_info_manager.h"
#include "game/services/ad_manager.h"
#include "game/services/facebook_manager.h"
#include "game/services/purchaser.h"

namespace zq::menu {

using data::GamePreferences;

REGISTER_COMPONENT(MainManager)

void MainManager::Describe(Fields<MainManager>& fields) {
    fields.Add("treasureBoxsTransform", &MainManager::treasureBoxsTransform).Required();
    fields.Action("OpenSettingPage", &MainManager::OpenSettingPage);
    fields.Action("OpenRankingPage", &MainManager::OpenRankingPage);
    fields.Action("ClickOpenPlayTestScene", &MainManager::ClickOpenPlayTestScene);
}

void MainManager::OnCreate() {
    framework::LoadingManager& loading = *framework::LoadingManager::instance();
    loading.userDataFetched.Subscribe(*this, [](const data::PlayerScriptData& fetched) {
        services::AdManager::instance()->AdRewardRemaining = fetched.adRewardRemaining;
        services::AdManager::instance()->RewardGemCount = fetched.rewardGemCount;
        if (fetched.userInfo.firstTimeLogin) services::FacebookManager::LogFirstTimeLogin();
    });
    // Purchasing waits for this event, which is separate from the one above that hands over the
    // fetched data.
    loading.loadUserDataComplete.Subscribe(
        *this, [] { services::Purchaser::instance()->InitializePurchasing(); });
}

void MainManager::Start() {
    GetDevice<AppPlatform>().KeepScreenAwake();
    data::ApplicationModel::Instance()->isDebug = false;
}

void MainManager::Redraw() {
    UserInfoManager::instance()->UpdateUserInfo();
    UpdateTreasureBoxs();
}

void MainManager::ShowGains() { UserInfoManager::instance()->SpawnIncreaseCurrency(); }

// Takes a localization key, not a finished text. It is looked up here because ShowMessage shows
// its text as it is.
void MainManager::ShowNotice(std::string_view key) {
    MainMessageManager::instance()->ShowMessage(
        framework::LocalizationManager::GetLocalizedValue(std::string(key)));
}

void MainManager::UpdateTreasureBoxs() {
    for (BoxSlot* slot : treasureBoxsTransform->GetComponentsInChildren<BoxSlot>()) {
        // Emptied first, because a slot whose box is not found gets no further call and would go
        // on showing its old box. Slots and boxes are matched by name, so the order of the
        // children does not matter.
        slot->SetBoxEmpty();
        const auto* box = data::TreasureBoxManager::instance()->FindTreasureBox(slot->BoxName());
        if (box) slot->UpdateTreasureBox(*box);
    }
}

void MainManager::UpdateDeckDataToServer() {
    auto request = framework::BackendRequest::Event("SetChooseCard");
    request.Set("general", GamePreferences::GetDeckGeneral());
    for (int slot = 0; slot < GamePreferences::kArmySlots; ++slot) {
        // The slots count from 0 and the keys from 1, so slot 0 is sent as "army1". The general
        // and every army slot go out together, whichever of them has changed.
        request.Set(fmt::format("army{}", slot + 1), GamePreferences::GetDeckArmy(slot));
    }
    request.Send();
}

void MainManager::OpenSettingPage() { ShowPage(PageManager::instance()->settingManager); }

void MainManager::OpenRankingPage() { ShowPage(PageManager::instance()->rankingManager); }

void MainManager::ClickOpenPlayTestScene() { SceneLoader::Get().Load("MainScene"); }

}  // namespace zq::menu
