/*
 * Opens the menu's pages and runs its one message toast. ShowPage is the common way to bring up a
 * page, with or without a popup. The toast has two users: ShowMessage, which sets a timer to hide
 * it, and Update, which shows a notice while a back-end order is late. The flag showsLateOrder
 * tells whose text is up, so that the end of a delay hides the notice and not another message.
 */
#include "game/menu/page_manager.h"

#include "engine/scene/register.h"
#include "game/framework/backend_request.h"
#include "game/framework/localization_manager.h"

namespace zq::menu {
namespace {
constexpr float kMessageSeconds = 2;
}

using framework::LocalizationManager;

REGISTER_COMPONENT(PageManager)
REGISTER_COMPONENT(PageControl)
REGISTER_COMPONENT(PageBackgroundControl)
REGISTER_COMPONENT(MainMessageManager)

void ShowPage(const Ref<SceneObject>& page) {
    if (!page) return;
    // A popup does its own opening, so the object is switched on directly only when it has none.
    if (auto* popup = page->GetComponent<ui::Popup>()) return popup->Open();
    page->SetActive(true);
}

void PageManager::Describe(Fields<PageManager>& fields) {
    // These handles may stay empty, and ShowPage then does nothing. Only the error page has to be
    // set, since failed requests rely on it.
    fields.Add("settingManager", &PageManager::settingManager);
    fields.Add("changeLanguageManager", &PageManager::changeLanguageManager);
    fields.Add("changeNameManager", &PageManager::changeNameManager);
    fields.Add("changeDeckCardManager", &PageManager::changeDeckCardManager);
    fields.Add("userUpgradeManager", &PageManager::userUpgradeManager);
    fields.Add("rankingManager", &PageManager::rankingManager);
    fields.Add("serverErrorManager", &PageManager::serverErrorManager).Required();
}

void PageControl::Describe(Fields<PageControl>& fields) {
    fields.Add("animator", &PageControl::animator).Required();
    fields.Action("ClosePage", &PageControl::ClosePage);
    fields.Action("DisableGameObject", &PageControl::DisableGameObject);
}

void PageBackgroundControl::Describe(Fields<PageBackgroundControl>& fields) {
    fields.Add("pageControl", &PageBackgroundControl::pageControl).Required();
}

void MainMessageManager::Describe(Fields<MainMessageManager>& fields) {
    fields.Add("toast", &MainMessageManager::toast).Required();
    fields.Add("messageText", &MainMessageManager::messageText).Required();
    fields.Add("serverErrorPage", &MainMessageManager::serverErrorPage).Required();
}

void MainMessageManager::ShowMessage(std::string text) {
    // The toast no longer belongs to the late notice. With the flag left set, Update would hide
    // this message as soon as the order was answered.
    showsLateOrder = false;
    messageText->SetText(std::move(text));
    toast->SetActive(true);
    // A timer that already runs is not put off: a message shown at 0 seconds and replaced at 1.5
    // takes the second one with it at 2, after half a second.
    Invoke(kMessageSeconds, &MainMessageManager::HideMessage);
}

// Another message may take its place for its two seconds, and then this one comes back.
void MainMessageManager::Update(float /*seconds*/) {
    const bool isLate = framework::BackendRequest::IsAnyOrderLate();
    // A toast that is already up is left alone, so the notice waits for its turn and is not set
    // again in each update.
    if (isLate && !toast->ActiveSelf()) {
        showsLateOrder = true;
        LocalizationManager::SetText(*messageText, "order_answer_late");
        toast->SetActive(true);
    } else if (!isLate && std::exchange(showsLateOrder, false)) {
        // The exchange clears the flag as it reads it, so the notice is hidden once, and a message
        // from ShowMessage stays up for its own time.
        HideMessage();
    }
}

void MainMessageManager::ShowGemNotEnoughMessage() {
    ShowMessage(LocalizationManager::GetLocalizedValue("gem_not_enough"));
}

void MainMessageManager::ShowCoinNotEnoughMessage() {
    ShowMessage(LocalizationManager::GetLocalizedValue("coin_not_enough"));
}

}  // namespace zq::menu
