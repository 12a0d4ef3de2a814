/*
 * Shows one box with its contents and price, and turns the two buttons into an instant opening or
 * a request to start the timer. The page works on its own copy of the box, while the timer is
 * written to the box that TreasureBoxManager holds, found again by name. UpdateUI derives
 * everything that can change and leaves the shown price in unlockGemCount, which Update compares
 * with the current one and ClickOpenNow checks against the player's gems. An answer to the timer
 * request may arrive after the page has gone or has turned to another box, so the handler allows
 * for both.
 */
#include "game/menu/boxes/unlock_treasure_box_manager.h"

#include "engine/scene/register.h"
#include "game/data/treasure_box_manager.h"
#include "game/framework/localization_manager.h"
#include "game/menu/boxes/box_kinds.h"
#include "game/menu/boxes/open_treasure_box_manager2.h"
#include "game/menu/main_manager.h"
#include "game/menu/page_manager.h"
#include "game/menu/shop/offers.h"
#include "game/services/facebook_manager.h"
#include "game/services/notification_manager.h"

namespace zq::menu {
namespace {

using data::TreasureBox;
using data::TreasureBoxManager;
using framework::LocalizationManager;

constexpr int kUnlockTimeoutMs = 2000;
constexpr int kNoticeLagSeconds = 60;

void SendTreasureBoxHasBeenUnlockMsg(const TreasureBox& box) {
    // Widened before the multiplication, so the product is computed in 64 bits. A box of 3 hours
    // gives 3 * 3600 + 60 = 10860 seconds, so the notice comes a minute after the timer's full
    // length.
    const std::int64_t seconds = std::int64_t{box.unlockHours} * 3600 + kNoticeLagSeconds;
    services::NotificationManager::Schedule(box.name, "chest_has_been_unlocked", seconds);
}

void StartTimer(const std::string& boxName, std::int64_t opensAt) {
    TreasureBox* box = TreasureBoxManager::instance()->FindTreasureBox(boxName);
    // The box may no longer be held when the answer comes; then there is no timer to set and no
    // notice to schedule.
    if (!box) return;
    box->startUnlockTime = opensAt;
    SendTreasureBoxHasBeenUnlockMsg(*box);
    if (MainManager* menu = MainManager::instance()) menu->UpdateTreasureBoxs();
}

}  // namespace

std::string UnlockHoursText(const TreasureBox& box) { return fmt::format("{} H", box.unlockHours); }

REGISTER_COMPONENT(BoxCardGuaranteeManager)

void BoxCardGuaranteeManager::Describe(Fields<BoxCardGuaranteeManager>& fields) {
    fields.Add("countText", &BoxCardGuaranteeManager::countText).Required();
    fields.Add("guarantee", &BoxCardGuaranteeManager::guarantee).Required();
    fields.Add("background", &BoxCardGuaranteeManager::background).Required();
}

void BoxCardGuaranteeManager::SetupGuaranteeCount(int count) {
    // Exactly one of the two shows: a count of 0 or less brings up the background.
    guarantee->SetActive(count > 0);
    background->SetActive(count <= 0);
    countText->SetNumber(count);
}

REGISTER_COMPONENT(UnlockTreasureBoxManager)

void UnlockTreasureBoxManager::Describe(Fields<UnlockTreasureBoxManager>& fields) {
    using Self = UnlockTreasureBoxManager;
    fields.Add("boxImage", &Self::boxImage).Required();
    fields.Add("typeNameText", &Self::typeNameText).Required();
    fields.Add("warZoneText", &Self::warZoneText).Required();
    fields.Add("totalCardsText", &Self::totalCardsText).Required();
    fields.Add("coinRangeText", &Self::coinRangeText).Required();
    fields.Add("gemCountText", &Self::gemCountText).Required();
    fields.Add("unlockHoursText", &Self::unlockHoursText).Required();
    fields.Add("commonGuarantee", &Self::commonGuarantee).Required();
    fields.Add("rareGuarantee", &Self::rareGuarantee).Required();
    fields.Add("epicGuarantee", &Self::epicGuarantee).Required();
    fields.Add("guaranteeGroup", &Self::guaranteeGroup);
    fields.Add("surprise", &Self::surprise);
    fields.Add("unlockButton", &Self::unlockButton).Required();
    fields.Add("busyNotice", &Self::busyNotice).Required();
    fields.Action("ClickOpenNow", &Self::ClickOpenNow);
    fields.Action("ClickUnlcok", &Self::ClickUnlcok);
}

void UnlockTreasureBoxManager::UnlockTreasureBox(const TreasureBox& box,
                                                 const ui::Picture& picture) {
    // UpdateUI and the later clicks read this copy, so it has to be in place before them.
    treasureBox = box;
    boxImage->SetPicture(picture);
    UpdateUI();
    ShowPage(Object());
}

void UnlockTreasureBoxManager::Update(float /*seconds*/) {
    const bool isSold = KindOfBox(treasureBox.typeName).shopPrice > 0;
    // Redraws only when the price has changed. Boxes with a shop price are left out: theirs is
    // fixed, and comparing it with the timer's price could force a redraw on every frame.
    if (!isSold && treasureBox.GemCountToUnlock() != unlockGemCount) UpdateUI();
}

void UnlockTreasureBoxManager::UpdateUI() {
    const BoxKind& kind = KindOfBox(treasureBox.typeName);
    const bool isSold = kind.shopPrice > 0;
    const bool isLocked = !isSold && treasureBox.GetStatus() == TreasureBox::Status::Unlock;
    // Only one box unlocks at a time.
    const bool isBusy = TreasureBoxManager::instance()->HasTreasureBoxUnlocking();
    // The button and the notice exclude each other, and a box with a shop price shows neither,
    // since isLocked is false for it.
    unlockButton->SetActive(isLocked && !isBusy);
    busyNotice->SetActive(isLocked && isBusy);
    unlockHoursText->SetText(UnlockHoursText(treasureBox));
    SetupTreasureBoxDetail(kind, isSold ? kind.shopPrice : treasureBox.GemCountToUnlock());
}

void UnlockTreasureBoxManager::SetupTreasureBoxDetail(const BoxKind& kind, int price) {
    LocalizationManager::SetText(*typeNameText, treasureBox.typeName);
    warZoneText->SetText(LocalizationManager::GetWarZoneText(treasureBox.warZone));
    totalCardsText->SetNumber(kind.totalCards);
    coinRangeText->SetText(std::string(kind.coinRange));
    // No kind promises commons here, so that badge gets 0: it shows its background, or is hidden
    // when there is a group.
    const std::pair<BoxCardGuaranteeManager*, int> guarantees[] = {
        {commonGuarantee.Get(), 0},
        {rareGuarantee.Get(), kind.guaranteedRare},
        {epicGuarantee.Get(), kind.guaranteedEpic},
    };
    bool promisesAny = false;
    for (const auto& [badge, count] : guarantees) {
        badge->SetupGuaranteeCount(count);
        // With a group to hold them, only the badges that promise something show.
        if (guaranteeGroup) badge->Object().SetActive(count > 0);
        promisesAny = promisesAny || count > 0;
    }
    // The group and the surprise are optional and swap places: a kind with 2 guaranteed rares and
    // no epics shows the group, one with 0 of both shows the surprise.
    if (guaranteeGroup) guaranteeGroup->SetActive(promisesAny);
    if (surprise) surprise->SetActive(!promisesAny);
    gemCountText->SetNumber(price);
    // Kept as the price on display; Update stays quiet until the box's own price differs from it.
    unlockGemCount = price;
}

void UnlockTreasureBoxManager::ClickOpenNow() {
    // If the gems do not suffice, the page stays open and nothing is recorded or requested.
    if (!CanPayGems(unlockGemCount)) return;
    services::FacebookManager::LogTutorialOpenTreasureBox();
    services::RecordCompletStage::RecordOpenTresureBox();
    OpenTreasureBoxManager2::instance()->OpenTreasureBox(treasureBox);
    Object().SetActive(false);
}

// The slots own the request, so that the timer starts even when the menu has gone.
void UnlockTreasureBoxManager::ClickUnlcok() {
    // The name is copied because treasureBox may hold another box by the time of the answer, and
    // the page is held by a Ref that is tested before each use.
    const auto onAnswer = [page = Ref<UnlockTreasureBoxManager>(*this),
                           boxName = treasureBox.name](const framework::BackendAnswer& answer) {
        if (answer.HasErrors()) {
            Log::Error("UnlockTreasureBoxFail:Network Error");
            if (page) PageManager::instance()->ShowServerErrorPage();
        } else {
            StartTimer(boxName, answer.scriptData["startUnlockTime"].As<std::int64_t>());
        }
        // Runs after a failure too, so the page closes behind the error page if it still shows the
        // same box.
        if (page) page->HideIfShowing(boxName);
    };
    framework::BackendRequest::Event("UnlockTreasureBox")
        .Set("treasureBoxName", treasureBox.name)
        .Timeout(kUnlockTimeoutMs)
        .Send(*TreasureBoxManager::instance(), onAnswer);
}

void UnlockTreasureBoxManager::HideIfShowing(const std::string& boxName) {
    if (treasureBox.name == boxName) return Object().SetActive(false);
    // Another box is on show. Its button and notice depend on whether any box is unlocking, which
    // the answer may just have changed, so they are worked out again.
    UpdateUI();
}

}  // namespace zq::menu
