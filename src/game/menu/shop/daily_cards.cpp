/*
 * Sells three daily cards for gems. The block requests the offer, gives each tile the card of its
 * rarity, and asks again when the back-end's day turns. A tile passes its card and rarity to the
 * shared popup, which checks the player's gems, sends the purchase and adds one copy on success.
 * Tile and popup look the price up in the same table by rarity, so the price shown is the one
 * charged.
 */
#include "engine/scene/register.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/framework/date_time_util.h"
#include "game/framework/sound_manager.h"
#include "game/menu/cards/card_info.h"
#include "game/menu/page_manager.h"
#include "game/menu/shop/offers.h"
#include "game/services/facebook_manager.h"

namespace zq::menu {
namespace {

using data::ApplicationModel;
using data::Card;

// Indexed by the numeric value of `Card::Rarity`, as are the offer keys below and the tiles of the
// block. The three must keep the same order and length; rarity 1, for example, costs 250 gems and
// reads the key `rare`.
constexpr int kGemsByRarity[] = {150, 250, 500};
/// The back-end's keys, by rarity.
constexpr const char* kOfferKeys[] = {"commont", "rare", "epic"};
constexpr int kMinutesPerDay = 24 * 60;

/// The offer changes with the back-end's day.
std::int64_t MinuteNow() { return framework::DateTimeUtil::GetBackendTimeStamp() / 60'000; }

/// The popup that sells a daily card, one copy at a time. It stays open for the next.
class BuyCardItemPage final : public Component, public Single<BuyCardItemPage> {
public:
    static void Describe(Fields<BuyCardItemPage>& fields) {
        fields.Add("cardInfo", &BuyCardItemPage::cardInfo).Required();
        fields.Add("gemCountText", &BuyCardItemPage::gemCountText).Required();
        fields.Add("buyCardButton", &BuyCardItemPage::buyCardButton).Required();
        fields.Add("boughtClip", &BuyCardItemPage::boughtClip);
        fields.Action("BuyOneCard", &BuyCardItemPage::BuyOneCard);
    }

    void OpenPage(const Card& card, Card::Rarity rarity) {
        cardName = card.name;
        cardRarity = rarity;
        cardInfo->UpdateCard(card);
        gemCountText->SetNumber(kGemsByRarity[int(rarity)]);
        ShowPage(Object());
    }

private:
    // The gem check comes before the button is switched off, so returning early leaves the popup
    // usable.
    void BuyOneCard() {
        const int gems = kGemsByRarity[int(cardRarity)];
        if (!CanPayGems(gems)) return;
        buyCardButton->interactable = false;
        // Captures values instead of `this`, because it may run after the popup has gone. The card
        // is looked up again by name, and only after the copy has been added.
        const auto deliver = [gems, name = cardName, clip = boughtClip] {
            ApplicationModel& model = *ApplicationModel::instance();
            model.AddCardAmount(name, 1);
            framework::SoundManager::PlayOneShotClip(clip);
            if (const Card* card = model.GetCardByName(name)) {
                services::FacebookManager::LogBuyCard(gems, *card);
            }
        };
        // The last callback may use `this`, since `BuyWithGems` runs it only while the popup still
        // exists. It switches the button on again after success and failure alike.
        BuyWithGems(framework::BackendRequest::Event("BuyEveryDayCardWithGem")
                        .Set("cardName", cardName)
                        .Set("rarity", NameOf(cardRarity)),
                    gems, *this, {"BuyEveryDayCardFail", "Network Error", "Server Error"}, deliver,
                    [this] { buyCardButton->interactable = true; });
    }

    Ref<CardInfo> cardInfo;
    Ref<ui::Label> gemCountText;
    Ref<ui::Button> buyCardButton;
    const audio::AudioClip* boughtClip = nullptr;
    std::string cardName;
    Card::Rarity cardRarity{};
};

/// One daily card with its price.
class BuyCardItem final : public OfferTile {
public:
    static void Describe(Fields<BuyCardItem>& fields) {
        fields.Add("gemCountText", &BuyCardItem::gemCountText).Required();
        fields.Action("OpenBuyCardItemPage", &BuyCardItem::OpenBuyCardItemPage);
    }

    void UpdateInfo(const std::string& cardName, Card::Rarity rarity) {
        cardRarity = rarity;
        gemCountText->SetNumber(kGemsByRarity[int(rarity)]);
        ShowCard(cardName);
    }

private:
    void OpenBuyCardItemPage() { BuyCardItemPage::instance()->OpenPage(GetCard(), cardRarity); }

    Ref<ui::Label> gemCountText;
    Card::Rarity cardRarity{};
};

/// The three cards of the day, one of each rarity, which change at midnight UTC.
class BuyCardManager final : public OfferBlock {
public:
    static void Describe(Fields<BuyCardManager>& fields) {
        fields.Add("items", &BuyCardManager::items).Required();
    }

private:
    std::string RequestKey() const override { return "GetEveryDayCards"; }

    void ShowOffer(const Json& scriptData) override {
        // Remembers the day on which the offer arrived, counted in whole days since 1970, for
        // `OnCountdown` to compare with.
        offerDay = MinuteNow() / kMinutesPerDay;
        // One index picks the tile, the back-end's key and the rarity.
        for (std::size_t rarity = 0; rarity < items.size(); ++rarity) {
            const Json& offer = scriptData["everyDayCard"][kOfferKeys[rarity]];
            items[rarity]->UpdateInfo(offer["cardName"].As<std::string>(), Card::Rarity(rarity));
        }
    }

    // Runs from 1440 at midnight down to 1 in the last minute and never reaches 0. At 23:30 the
    // minute of the day is 1410, which leaves 30.
    int MinutesLeft() const override { return kMinutesPerDay - int(MinuteNow() % kMinutesPerDay); }

    // The back-end would refuse every one of yesterday's cards.
    void OnCountdown() override {
        if (!offerDay || *offerDay == MinuteNow() / kMinutesPerDay) return;
        // Cleared before asking, so the next countdowns do not send further requests while this
        // one is under way. `ShowOffer` sets it again.
        offerDay.reset();
        GetEveyDayCardInfo();
    }

    std::array<Ref<BuyCardItem>, 3> items;  ///< By rarity.
    // Empty until an offer has been shown, and while a new one is awaited after midnight.
    std::optional<std::int64_t> offerDay;
};

REGISTER_COMPONENT(BuyCardItemPage)
REGISTER_COMPONENT(BuyCardItem, OfferTile)
REGISTER_COMPONENT(BuyCardManager, OfferBlock)

}  // namespace
}  // namespace zq::menu
