/*
 * Asks the back-end to open a box, books the contents into the player model and deals them out one
 * tap at a time. A successful answer goes through `Collect` to `RequestOpenSuccess`, which sets
 * the animator going. The actions registered by name then open the chest, start the timer for the
 * first reveal and put each card on show. The page holds only the prizes still to be dealt, so
 * closing it early loses none of them.
 */
#include "game/menu/boxes/open_treasure_box_manager2.h"

#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/data/treasure_box_manager.h"
#include "game/framework/date_time_util.h"
#include "game/framework/localization_manager.h"
#include "game/framework/sound_manager.h"
#include "game/menu/boxes/chest_model.h"
#include "game/menu/boxes/treasure_box_item.h"
#include "game/menu/main_manager.h"
#include "game/menu/page_manager.h"
#include "game/menu/shop/offers.h"
#include "game/menu/user_info_manager.h"
#include "game/services/facebook_manager.h"
#include "game/services/notification_manager.h"

namespace zq::menu {
namespace {

using data::ApplicationModel;
using data::Card;
using data::TreasureBox;
using framework::BackendRequest;
using framework::SoundManager;
using services::NotificationManager;

// The longer wait belongs to `OpenTreasureBox2`, which plays the opening sound, and the shorter
// one to the action that does not.
constexpr float kSecondsToFirstCard = 1.5f;
constexpr float kSecondsToFirstCardInSilence = 1;
constexpr int kFreeBoxNoticeLagSeconds = 60;

enum class Origin { Slot, Free, Shop };

Origin OriginOf(const TreasureBox& box) {
    // A name marks a box from a slot, whatever its type. Among the nameless ones the free type is
    // the gift, and all others are purchases.
    if (!box.name.empty()) return Origin::Slot;
    return box.typeName == kFreeBox ? Origin::Free : Origin::Shop;
}

BackendRequest RequestFor(const TreasureBox& box) {
    if (OriginOf(box) == Origin::Slot) {
        // The price is the one at the moment of sending. What is taken from the player later is
        // the figure in the answer, not this one.
        return BackendRequest::Event("OpenTreasureBox")
            .Set("treasureBoxName", box.name)
            .Set("openUseGem", box.GemCountToUnlock());
    }
    if (OriginOf(box) == Origin::Free) return BackendRequest::Event("OpenFreeTreasureBox");
    return BackendRequest::Event("BuyTreasureBox").Set("typeName", box.typeName);
}

void SendFreeTreasureBoxNotification(std::int64_t nextFreeBoxTime) {
    // With 7,200,500 ms to go, this gives 7200 seconds, and the notice is set for 7260.
    const int seconds = framework::DateTimeUtil::MillisecondsUntil(nextFreeBoxTime) / 1000;
    NotificationManager::Schedule(kFreeBox, "got_free_chest", seconds + kFreeBoxNoticeLagSeconds);
}

/// Returns the player's own cards, each with the copies just given as its `rewardAmount`.
std::vector<Card> UpdateMyCardsAmount(const std::vector<Card>& given) {
    ApplicationModel& model = *ApplicationModel::instance();
    std::vector<Card> prizes;
    for (const Card& card : given) {
        // The copies are added before the card is looked up, so the prize shows the card as it is
        // afterwards. A name that the model cannot find yields no prize. `rewardAmount` is set on
        // the copy in the list, not on the player's card.
        model.AddCardAmount(card.name, card.amount);
        const Card* own = model.GetCardByName(card.name);
        if (!own) continue;
        prizes.push_back(*own);
        prizes.back().rewardAmount = card.amount;
    }
    return prizes;
}

Card ResourcePrize(const char* name, int given, int total) {
    // Coins and gems are dressed as cards, so that one list and one item can deal everything.
    // `amount` is the new total and `rewardAmount` the gain.
    return {.name = name, .amount = total, .rarity = Card::Rarity::Common, .rewardAmount = given};
}

/// Applies a successful answer to the player model, and returns the prizes in the order of dealing.
std::vector<Card> Collect(Origin origin, const data::OpenTreasureBoxResult& result) {
    const TreasureBox& box = result.treasureBox;
    if (origin == Origin::Free) {
        // Storing the new time is also what restarts the countdown on the home tab.
        data::UserInfoData::nextFreeBoxTime() = result.nextFreeBoxTime;
        SendFreeTreasureBoxNotification(result.nextFreeBoxTime);
    } else if (origin == Origin::Shop) {
        services::FacebookManager::LogBuyTreasureBox(result.openUseGem, box.typeName);
    } else {
        NotificationManager::Unschedule(box.name);
        data::TreasureBoxManager::instance()->RemoveTreasureBox(box);
    }

    // Paying redraws the player bar, so it comes first: the gains fly in when the page closes.
    ApplicationModel& model = *ApplicationModel::instance();
    model.ReduceGem(result.openUseGem);
    model.AddCoin(box.coin);
    model.AddGem(box.gem);
    std::vector<Card> prizes = UpdateMyCardsAmount(box.cards);
    // The totals are read after the gains are added. A kind of currency that the box lacks is not
    // dealt: two known cards, 50 coins and no gems make three prizes.
    if (box.coin != 0) {
        prizes.push_back(ResourcePrize(TreasureBoxItem::kCoin, box.coin, model.GetCoin()));
    }
    if (box.gem != 0) {
        prizes.push_back(ResourcePrize(TreasureBoxItem::kGem, box.gem, model.GetGem()));
    }
    return prizes;
}

}  // namespace

REGISTER_COMPONENT(OpenTreasureBoxManager2)

void OpenTreasureBoxManager2::Describe(Fields<OpenTreasureBoxManager2>& fields) {
    using Self = OpenTreasureBoxManager2;
    fields.Needs<ui::Popup>();
    fields.Add("animator", &Self::animator).Required();
    fields.Add("treasureBoxItem", &Self::treasureBoxItem).Required();
    fields.Add("boxNameText", &Self::boxNameText).Required();
    fields.Add("cardCountText", &Self::cardCountText).Required();
    fields.Add("cardCountGroup", &Self::cardCountGroup).Required();
    fields.Add("chestModels", &Self::chestModels).Required();
    fields.Add("dropClip", &Self::dropClip);
    fields.Add("openClip", &Self::openClip);
    fields.Add("revealClip", &Self::revealClip);
    fields.Action("OnBackgroundClick", &Self::OnBackgroundClick);
    fields.Action("PlayDropBoxSound", &Self::PlayDropBoxSound);
    // The cast picks the overload without parameters, as the name alone is ambiguous.
    fields.Action("OpenTreasureBox", static_cast<void (Self::*)()>(&Self::OpenTreasureBox));
    fields.Action("OpenTreasureBox2", &Self::OpenTreasureBox2);
    fields.Action("ShowTreasureBoxItem", &Self::ShowTreasureBoxItem);
}

void OpenTreasureBoxManager2::OpenTreasureBox(const TreasureBox& box) {
    // While the page is up, a further call is dropped before it can send a second request.
    if (Object().ActiveSelf()) return;
    ChooseChestModel(box.typeName);
    framework::LocalizationManager::SetText(*boxNameText, box.typeName);
    RequestOpenTreasureBox(box);
    ShowPage(Object());
}

void OpenTreasureBoxManager2::OnEnable() {
    cards.clear();
    treasureBoxItem->Object().SetActive(false);
    cardCountGroup->SetActive(false);
}

void OpenTreasureBoxManager2::OnDisable() {
    isOpened = false;
    // A reveal still waiting must not go off on a hidden page or in the next opening.
    firstReveal.Stop();
    if (chestModel) chestModel->Object().SetActive(false);
}

// A kind without a model of its own borrows the first.
void OpenTreasureBoxManager2::ChooseChestModel(const std::string& typeName) {
    SceneObject* chosen = chestModels->FindChild(typeName);
    // This needs at least one model under `chestModels`.
    if (!chosen) chosen = chestModels->Children().front().get();
    for (const auto& model : chestModels->Children()) model->SetActive(model.get() == chosen);
    chestModel = chosen->GetComponent<ChestModel>();
}

// The model owns the request, so that what was paid for arrives even when the menu has gone.
void OpenTreasureBoxManager2::RequestOpenTreasureBox(const TreasureBox& box) {
    // The answer may come after both the caller's box and this page are gone. So the origin and
    // the type name are copied, and the page is held by a reference that is tested before use.
    const auto onAnswer = [page = Ref<OpenTreasureBoxManager2>(*this), origin = OriginOf(box),
                           typeName = box.typeName](const framework::BackendAnswer& answer) {
        Log::Info("response:{}", answer.Text());
        if (!answer.IsSuccess()) {
            const auto reason = answer.scriptData["failReason"].As<std::string>();
            Log::Error("OpenTresureBoxFail:{}", answer.HasErrors() ? "Network Error" : reason);
            if (page) page->OpenTresureBoxFail();
            return;
        }
        // The prizes are booked before the page is looked at, so they reach the model in either
        // case.
        auto prizes = Collect(origin, answer.scriptData.As<data::OpenTreasureBoxResult>());
        if (page) {
            page->RequestOpenSuccess(typeName, std::move(prizes));
        } else if (MainManager* newMenu = MainManager::instance()) {
            // The old page has gone with its menu, but a new menu may have been drawn before the
            // answer came. It is redrawn from the model, without the show.
            newMenu->UpdateTreasureBoxs();
            UserInfoManager::instance()->UpdateUserInfo();
        }
    };
    RequestFor(box).Timeout(kPurchaseTimeoutMs).Send(*ApplicationModel::instance(), onAnswer);
}

// The player may have left the page while the answer was late, and it comes back for the show.
void OpenTreasureBoxManager2::RequestOpenSuccess(const std::string& typeName,
                                                 std::vector<Card> prizes) {
    // Showing the page comes first because `OnEnable` empties `cards`, which would wipe prizes
    // stored earlier. The chest is chosen again because `OnDisable` may have hidden it.
    ShowPage(Object());
    ChooseChestModel(typeName);
    framework::LocalizationManager::SetText(*boxNameText, typeName);
    cards = std::move(prizes);
    cardCountText->SetNumber(std::ssize(cards));
    animator->SetBool("OpenBox", true);
    // This says that the prizes have arrived, not that the lid is up. From here on a tap deals a
    // card or closes the page.
    isOpened = true;
}

void OpenTreasureBoxManager2::OpenTresureBoxFail() {
    PageManager::instance()->ShowServerErrorPage();
    Object().SetActive(false);
}

void OpenTreasureBoxManager2::PlayDropBoxSound() { SoundManager::PlayOneShotClip(dropClip); }

void OpenTreasureBoxManager2::OpenTreasureBox() {
    Log::Info("OpenTreasureBox1:{}", Name());
    chestModel->Open();
    Log::Info("OpenTreasureBox2:{}", Name());
    firstReveal = Invoke(kSecondsToFirstCardInSilence, &OpenTreasureBoxManager2::RevealOneCard);
}

void OpenTreasureBoxManager2::OpenTreasureBox2() {
    chestModel->Open();
    SoundManager::PlayOneShotClip(openClip);
    firstReveal = Invoke(kSecondsToFirstCard, &OpenTreasureBoxManager2::RevealOneCard);
}

void OpenTreasureBoxManager2::OnBackgroundClick() {
    // A late answer need not be waited for: the box opens when it comes.
    if (!isOpened && framework::BackendRequest::IsAnyOrderLate()) {
        // No prizes have been booked yet, so the popup closes without the currency effect of
        // `CloseThisPage`.
        return GetComponent<ui::Popup>()->Close();
    }
    if (!isOpened) return;
    // The last card stays on view until one more tap. Three prizes take three reveals, and the tap
    // after them closes the page.
    if (cards.empty()) return CloseThisPage();
    RevealOneCard();
}

void OpenTreasureBoxManager2::RevealOneCard() {
    // A tap while the chest is still falling is the second half of a double tap.
    if (cards.empty() || animator->IsInState("Drop") || animator->IsInState("ShowOneCard")) return;
    // A tap may come before the timer does. Left running, the timer would then deal a second card
    // unasked.
    firstReveal.Stop();
    cardCountGroup->SetActive(true);
    // The previous prize is hidden until `ShowTreasureBoxItem` has filled the item with the next
    // one.
    treasureBoxItem->Object().SetActive(false);
    chestModel->DealCard();
    animator->SetTrigger("ShowOneCard");
    SoundManager::PlayOneShotClip(revealClip);
}

void OpenTreasureBoxManager2::ShowTreasureBoxItem() {
    if (cards.empty()) return;
    // The item is filled before the card is erased, as `front` refers into the list. The card
    // leaves the list here and not at the reveal, so a counter of 3 drops to 2 only as the first
    // prize appears.
    treasureBoxItem->UpdateCard(cards.front());
    cards.erase(cards.begin());
    cardCountText->SetNumber(std::ssize(cards));
    treasureBoxItem->Object().SetActive(true);
}

void OpenTreasureBoxManager2::CloseThisPage() {
    isOpened = false;
    UserInfoManager::instance()->SpawnIncreaseCurrency();
    // The model has already dropped an opened slot's box; this makes the home tab show it.
    MainManager::instance()->UpdateTreasureBoxs();
    GetComponent<ui::Popup>()->Close();
}

}  // namespace zq::menu
