/*
 * Lets the player earn copies of cards by watching reward videos. The block requests six slots
 * from the back-end and hands one to each tile; choosing a tile opens the single shared popup,
 * whose button plays the video. A finished video is settled by static functions that work on a
 * copied `Reward`, so they need neither tile nor popup: the copies are credited on the phone
 * first, reported to the back-end later, and taken back if the report is refused. The popup keeps
 * no count of its own but reads the tile's slot, so it has to be refreshed after the stock
 * changes.
 */
#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/framework/backend_catch_up.h"
#include "game/framework/date_time_util.h"
#include "game/framework/localization_manager.h"
#include "game/framework/sound_manager.h"
#include "game/menu/cards/card_info.h"
#include "game/menu/page_manager.h"
#include "game/menu/shop/offers.h"
#include "game/services/ad_manager.h"
#include "game/services/facebook_manager.h"

namespace zq::menu {
namespace {

using data::ApplicationModel;
using services::RewardVideoManager;

// Both delays count from the end of the video, and the credit must stay the earlier one: a refused
// report subtracts copies that it assumes have already been added.
constexpr float kSecondsUntilCredit = 1;
constexpr float kSecondsUntilReport = 3;

struct AdSlot {
    int cardIndex = 0;  ///< From 1.
    std::string cardName;
    int remaining = 0;  ///< Copies still to be earned.
    int rewardCardAmount = 0;
};

// Builds the report without sending it, so each caller decides how it is sent. It names the slot
// only, neither the card nor the number of copies.
framework::BackendRequest FinishWatchAd(int cardIndex) {
    return framework::BackendRequest::Event("RewardWatchAdCard")
        .Set("cardIndex", cardIndex)
        .Timeout(kPurchaseTimeoutMs);
}

/// One card that videos pay for, until its stock is used up.
class WatchAdCardItem final : public OfferTile {
public:
    static void Describe(Fields<WatchAdCardItem>& fields) {
        fields.Add("coinCountText", &WatchAdCardItem::coinCountText).Required();
        fields.Add("reward", &WatchAdCardItem::reward).Required();
        fields.Action("OpenWatchAdCardItemPage", &WatchAdCardItem::OpenWatchAdCardItemPage);
    }

    const AdSlot& Slot() const { return slot; }

    // Fills the tile from a fresh offer. `newSlot` is moved from in the first line, so everything
    // after it reads `slot`. `ShowCard` may hide the whole tile when the card is unknown.
    void UpdateInfo(AdSlot newSlot) {
        slot = std::move(newSlot);
        coinCountText->SetText(fmt::format("X{}", slot.rewardCardAmount));
        UpdateCardRemaining(slot.remaining);
        ShowCard(slot.cardName);
    }

    // Used for new offers, credits and refusals alike, so the grey state follows the count both
    // ways: a tile that fell to 0 loses its grey again when a refusal gives the copies back.
    void UpdateCardRemaining(int remaining) {
        slot.remaining = remaining;
        reward->grey = remaining <= 0;
    }

private:
    // Defined below the popup, because the body needs that class to be complete.
    void OpenWatchAdCardItemPage();

    Ref<ui::Label> coinCountText;
    Ref<ui::CanvasGroup> reward;
    AdSlot slot;
};

/// The popup of one slot, with the button that plays the video.
class WatchAdCardItemPage final : public Component, public Single<WatchAdCardItemPage> {
public:
    static void Describe(Fields<WatchAdCardItemPage>& fields) {
        fields.Add("cardInfo", &WatchAdCardItemPage::cardInfo).Required();
        fields.Add("cardsLeftAmount", &WatchAdCardItemPage::cardsLeftAmount).Required();
        fields.Add("rewardText", &WatchAdCardItemPage::rewardText).Required();
        fields.Add("buyCardButton", &WatchAdCardItemPage::buyCardButton).Required();
        fields.Add("rewardClip", &WatchAdCardItemPage::rewardClip);
        fields.Action("OnFreeButtonClick", &WatchAdCardItemPage::OnFreeButtonClick);
    }

    // The tile must be stored first, since `UpdateBuyCardInfo` reads the slot and the card through
    // it.
    void OpenPage(WatchAdCardItem& item) {
        watchAdCardItem = item;
        UpdateBuyCardInfo();
        ShowPage(Object());
    }

private:
    /// All that a watched video needs, since the popup may show another slot by then, or be gone.
    struct Reward {
        // A copy made when the button is clicked. A new offer may overwrite the tile's slot while
        // the video plays, but the card and amount to pay stay those the player chose.
        AdSlot slot;
        Ref<WatchAdCardItem> item;
        Ref<WatchAdCardItemPage> page;
    };

    // Testers can press F to send the report for the current slot without a video. Nothing is
    // credited on the phone by this.
    void Update(float) override {
        if (ui::Input::Get().WasKeyPressed(ui::Key('f')) && data::UserInfoData::isTester()) {
            FinishWatchAd(watchAdCardItem->Slot().cardIndex).Send();
        }
    }

    void UpdateBuyCardInfo() {
        const AdSlot& slot = watchAdCardItem->Slot();
        UpdateFreeButton();
        cardsLeftAmount->SetText(
            fmt::format("{} {}", slot.remaining,
                        framework::LocalizationManager::GetLocalizedValue("cards_left")));
        rewardText->SetText(fmt::format("X{}", slot.rewardCardAmount));
        cardInfo->UpdateCard(watchAdCardItem->GetCard());
    }

    // The button needs both stock and a loaded video. Either can change while the popup is open,
    // so this is called again after each such event instead of only on opening.
    void UpdateFreeButton() {
        buyCardButton->interactable = watchAdCardItem->Slot().remaining > 0 &&
                                      RewardVideoManager::instance()->IsRewardCardReady();
    }

    void Start() override {
        RewardVideoManager::instance()->ready.Subscribe(*this,
                                                        &WatchAdCardItemPage::UpdateFreeButton);
    }

    // The button goes off at once, so that a second tap cannot start another video.
    // `UpdateFreeButton` decides later whether it comes back, after an unpaid close or once the
    // reward has been handled.
    void OnFreeButtonClick() {
        buyCardButton->interactable = false;
        const Reward reward{watchAdCardItem->Slot(), watchAdCardItem, this};
        // The first callback holds only the copied `Reward` and works without the popup. The
        // second uses `this`, hence the `WhileAlive` guard.
        RewardVideoManager::instance()->ShowRewardCardVideo(
            [reward] { AdFinished(reward); }, WhileAlive(*this, [this] { ClosedUnpaid(); }));
    }

    /// The button comes back with the next video, and the player learns why nothing came.
    void ClosedUnpaid() {
        UpdateFreeButton();
        MainMessageManager::instance()->ShowMessage(
            framework::LocalizationManager::GetLocalizedValue("ad_cards_unpaid"));
    }

    // Checks the tile's present stock, not the copy in `reward`, which still shows the count from
    // before the click. If the tile is gone there is nothing to check and the reward is paid.
    static void AdFinished(const Reward& reward) {
        // A video begun just before the last one was credited may find the stock gone.
        if (reward.item && reward.item->Slot().remaining <= 0) return;
        // The model outlives the menu, so these calls are made even if a battle starts meanwhile.
        ApplicationModel& model = *ApplicationModel::instance();
        model.Invoke(kSecondsUntilCredit, [reward] { UpdateInfoAfterFinishWatchAd(reward); });
        model.Invoke(kSecondsUntilReport, [reward] {
            SendFinishWatchAdToServer(reward);
            if (reward.page) reward.page->UpdateFreeButton();
        });
    }

    /// The copies were credited before the back-end heard of them, so the report goes until it is
    /// answered, which pays the video once. When it is refused, the phone takes what the back-end
    /// holds.
    static void SendFinishWatchAdToServer(const Reward& reward) {
        // Success needs no work here, because the phone was credited two seconds before the report
        // went out. A refusal undoes that credit, first in the player's cards and then on the
        // tile.
        const auto onAnswer = [reward](const framework::BackendAnswer& answer) {
            if (answer.IsSuccess()) return;
            Log::Error("RewardWatchAdCardFail:{}", answer.Text());
            const int copies = reward.slot.rewardCardAmount;
            ApplicationModel::instance()->AddCardAmount(reward.slot.cardName, -copies);
            if (reward.item && reward.item->Slot().cardIndex == reward.slot.cardIndex) {
                // Reverses the subtraction made at the credit. With 10 left and 2 copies per
                // video, the credit shows 8 and a refusal brings back 10.
                reward.item->UpdateCardRemaining(reward.item->Slot().remaining + copies);
                // The popup may have been opened for another tile since; its texts are then left
                // alone.
                if (reward.page && reward.page->watchAdCardItem == reward.item)
                    reward.page->UpdateBuyCardInfo();
            }
            framework::BackendCatchUp::Start();
        };
        // Sent on behalf of the model rather than the popup, so the answer is still handled after
        // the menu has closed.
        FinishWatchAd(reward.slot.cardIndex)
            .UntilAnswered()
            .Send(*ApplicationModel::instance(), onAnswer);
    }

    // The player's cards are credited before the check for tile and popup, so leaving the menu
    // costs only the display and the sound, not the copies.
    static void UpdateInfoAfterFinishWatchAd(const Reward& reward) {
        const int copies = reward.slot.rewardCardAmount;
        ApplicationModel::instance()->AddCardAmount(reward.slot.cardName, copies);
        services::FacebookManager::LogFinishRewardCardAd();
        if (!reward.item || !reward.page) return;
        reward.item->UpdateCardRemaining(reward.item->Slot().remaining - copies);
        reward.page->UpdateBuyCardInfo();
        framework::SoundManager::PlayOneShotClip(reward.page->rewardClip);
    }

    Ref<CardInfo> cardInfo;
    Ref<ui::Label> cardsLeftAmount;
    Ref<ui::Label> rewardText;
    Ref<ui::Button> buyCardButton;
    const audio::AudioClip* rewardClip = nullptr;
    // The tile that was opened last. It owns the slot from which the popup's texts and button are
    // worked out.
    Ref<WatchAdCardItem> watchAdCardItem;
};

void WatchAdCardItem::OpenWatchAdCardItemPage() {
    WatchAdCardItemPage::instance()->OpenPage(*this);
}

/// The six advertisement cards, and the wait for the next six.
class WatchAdCardManager final : public OfferBlock {
public:
    static void Describe(Fields<WatchAdCardManager>& fields) {
        fields.Add("items", &WatchAdCardManager::items).Required();
    }

private:
    std::string RequestKey() const override { return "GetWatchAdCards"; }

    void ShowOffer(const Json& scriptData) override {
        const Json& offer = scriptData["watchAdCard"];
        offer.Read("nextAppearTime", nextAppearTime);
        // The back-end counts its slots from 1 and the array from 0, so `card1` goes to `items[0]`
        // and `card6` to `items[5]`. The 1-based number is also what the report sends back.
        for (int index = 1; index <= int(items.size()); ++index) {
            AdSlot slot{.cardIndex = index};
            offer[fmt::format("card{}", index)]
                .Read("cardName", slot.cardName)
                .Read("remaining", slot.remaining)
                .Read("rewardCardAmount", slot.rewardCardAmount);
            items[index - 1]->UpdateInfo(std::move(slot));
        }
    }

    // Whole minutes, rounded down: 90,000 ms left gives 1, and 59,999 ms gives 0. Taking the
    // larger of the two times keeps the result at 0 instead of negative once the moment has
    // passed.
    int MinutesLeft() const override {
        const std::int64_t now = framework::DateTimeUtil::GetBackendTimeStamp();
        return int((std::max(nextAppearTime, now) - now) / 60'000);
    }

    std::array<Ref<WatchAdCardItem>, 6> items;
    std::int64_t nextAppearTime = 0;  ///< Unix milliseconds.
};

REGISTER_COMPONENT(WatchAdCardItem, OfferTile)
REGISTER_COMPONENT(WatchAdCardItemPage)
REGISTER_COMPONENT(WatchAdCardManager, OfferBlock)

}  // namespace
}  // namespace zq::menu
