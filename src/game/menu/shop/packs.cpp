/*
 * Sells coins for gems and gems for money. Coin packs are set up in the scene: a tile checks the
 * player's gems and hands its pack to the shared popup, which buys it through `BuyWithGems`. Gem
 * packs come from the store: once it is ready, a tile is created for each consumable product, and
 * choosing one starts the store's own purchase. `PackView` draws both kinds.
 */
#include <algorithm>

#include "engine/scene/register.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/framework/localization_manager.h"
#include "game/menu/page_manager.h"
#include "game/menu/shop/offers.h"
#include "game/menu/user_info_manager.h"
#include "game/services/facebook_manager.h"
#include "game/services/purchaser.h"

namespace zq::menu {
namespace {

using framework::LocalizationManager;
using services::Purchaser;

constexpr float kSecondsBetweenStoreChecks = 0.2f;

/// What a pack's tile or popup shows of it.
class PackView : public Component {
public:
    static void Describe(Fields<PackView>& fields) {
        fields.Add("picture", &PackView::picture).Required();
        fields.Add("descriptionText", &PackView::descriptionText).Required();
        fields.Add("amountText", &PackView::amountText).Required();
        fields.Add("priceText", &PackView::priceText).Required();
    }

protected:
    // The price arrives as finished text, because it is a plain gem count for coin packs and the
    // store's localized price for gem packs.
    void ShowPack(const ui::Sprite* sprite, std::string_view key, int amount, std::string price) {
        picture->SetSprite(sprite);
        LocalizationManager::SetText(*descriptionText, key);
        amountText->SetText(fmt::format("X{}", amount));
        priceText->SetText(std::move(price));
    }

private:
    Ref<ui::Image> picture;
    Ref<ui::Label> descriptionText;
    Ref<ui::Label> amountText;
    Ref<ui::Label> priceText;
};

/// The back-end knows a pack by its price alone, so both numbers must be those of its economy.
struct CoinPack {
    static void Describe(Fields<CoinPack>& fields) {
        fields.Add("coinCount", &CoinPack::coinCount).Required();
        fields.Add("gemCount", &CoinPack::gemCount).Required();
        fields.Add("description", &CoinPack::description).Required();
        fields.Add("sprite", &CoinPack::sprite).Required();
    }

    int coinCount = 0;
    int gemCount = 0;
    std::string description;  ///< A text key.
    const ui::Sprite* sprite = nullptr;
};

/// The popup that confirms a coin pack. The coins fly in when it goes.
class BuyCoinManager final : public PackView, public Single<BuyCoinManager> {
public:
    static void Describe(Fields<BuyCoinManager>& fields) {
        fields.Add("buyButton", &BuyCoinManager::buyButton).Required();
        fields.Action("BuyCoin", &BuyCoinManager::BuyCoin);
    }

    // Keeps a copy of the pack, from which `BuyCoin` later takes both the price and the coins.
    void UpdateInfo(const CoinPack& newPack) {
        pack = newPack;
        ShowPack(pack.sprite, pack.description, pack.coinCount, std::to_string(pack.gemCount));
    }

    // Hiding the popup itself clears its own active flag. When only the scene around it goes, the
    // flag is still set and the call is skipped.
    void OnDisable() override {
        // The popup also goes with its scene, when there is no bar left to fly to.
        if (!Object().ActiveSelf()) UserInfoManager::instance()->SpawnIncreaseCurrency();
    }

private:
    // The gems are not checked again here, since `Choose` did so before opening the popup.
    void BuyCoin() {
        buyButton->interactable = false;
        // Coins are added whether or not the popup still exists; only the show needs it. `AddCoin`
        // has to come before `ShowCoins`, so that the new coins are in the model when the show
        // starts.
        const auto deliver = [coins = pack.coinCount, page = Ref(this)] {
            data::ApplicationModel::instance()->AddCoin(coins);
            services::FacebookManager::LogBuyCoin(coins);
            if (page) page->ShowCoins();
        };
        BuyWithGems(framework::BackendRequest::Event("BuyCoinUseGem").Set("gem", pack.gemCount),
                    pack.gemCount, *this, {"BuyCoinFail", "Network error", "Server error"}, deliver,
                    [this] { buyButton->interactable = true; });
    }

    // Starts the show by one of two ways. An open popup is closed, and `OnDisable` then starts it.
    // If the player closed the popup before the answer came, `OnDisable` ran before the coins were
    // added, so the show is started directly.
    void ShowCoins() {
        if (Object().ActiveSelf()) return Object().SetActive(false);
        UserInfoManager::instance()->SpawnIncreaseCurrency();
    }

    Ref<ui::Button> buyButton;
    CoinPack pack;
};

/// One coin pack, which is paid in gems.
class BuyCoinItem final : public PackView {
public:
    static void Describe(Fields<BuyCoinItem>& fields) {
        fields.Add("pack", &BuyCoinItem::pack).Required();
        fields.Action("Choose", &BuyCoinItem::Choose);
    }

    void Start() override {
        ShowPack(pack.sprite, pack.description, pack.coinCount, std::to_string(pack.gemCount));
    }

private:
    void Choose() {
        // A player with too few gems sees the message from `CanPayGems`, and the popup stays shut.
        if (!CanPayGems(pack.gemCount)) return;
        BuyCoinManager::instance()->UpdateInfo(pack);
        ShowPage(BuyCoinManager::instance()->Object());
    }

    CoinPack pack;
};

/// One gem pack, which the store sells for money.
class BuyGemItem final : public PackView {
public:
    static void Describe(Fields<BuyGemItem>& fields) { fields.Action("Buy", &BuyGemItem::Buy); }

    // The product id serves three purposes: it names the scene object, is the text key of the
    // description, and tells `GemsOf` how many gems to show.
    void UpdateInfo(const outside::Product& product, const ui::Sprite* sprite) {
        productId = product.id;
        Object().SetName(productId);
        ShowPack(sprite, productId, Purchaser::GemsOf(productId), product.localizedPrice);
    }

private:
    void Buy() { Purchaser::instance()->BuyProductID(productId); }

    std::string productId;
};

/// Lists the store's gem packs as its children, once the store is ready.
class BuyGemManager final : public Component {
public:
    static void Describe(Fields<BuyGemManager>& fields) {
        fields.Add("tile", &BuyGemManager::tile).Required();
        fields.Add("pictures", &BuyGemManager::pictures).Required();
    }

    void Start() override { StartRoutine(PurcharseCheck()); }

private:
    // Polls for as long as the store takes to get ready, because the product list is read just
    // once, right after the wait.
    Routine PurcharseCheck() {
        while (!Purchaser::instance()->IsInitialized())
            co_await Seconds(kSecondsBetweenStoreChecks);
        for (const outside::Product& product : Purchaser::instance()->GetAllProduct()) {
            if (product.type == outside::Product::Type::Consumable) InstantiateBuyGemItem(product);
        }
    }

    void InstantiateBuyGemItem(const outside::Product& product) {
        // The children are counted before the new tile is added, so the first tile in an empty
        // list gets picture 0. Tiles beyond the last picture repeat it: with three pictures, the
        // fourth tile shows picture 2 again. At least one picture is required, and the products
        // must come in the same order as the pictures.
        const std::size_t place = std::min(Object().Children().size(), pictures.size() - 1);
        SceneObject& item = Instantiate(*tile, &Object());
        item.GetComponent<BuyGemItem>()->UpdateInfo(product, pictures.at(place));
    }

    const Template* tile = nullptr;
    std::vector<const ui::Sprite*> pictures;  ///< From the smallest pack up.
};

REGISTER_COMPONENT(PackView)
REGISTER_COMPONENT(BuyCoinManager, PackView)
REGISTER_COMPONENT(BuyCoinItem, PackView)
REGISTER_COMPONENT(BuyGemItem, PackView)
REGISTER_COMPONENT(BuyGemManager)

}  // namespace
}  // namespace zq::menu
