/*
 * Takes a purchase from the store's offer to the player's gems. InitializePurchasing asks the
 * store for the packs, OnInitialized keeps what it offers, and BuyProductID picks from that list.
 * The store hands a purchase to ProcessPurchase, which takes the signed data out of the receipt
 * and sends it to the back-end; OnValidated then finishes the purchase and adds the gems. A reset
 * of the player's data clears isInitialized, which blocks buying until the store has been
 * initialized again.
 */
#include "game/services/purchaser.h"

#include <algorithm>
#include <charconv>

#include "engine/scene/register.h"
#include "engine/system/app_platform.h"
#include "game/data/application_model.h"
#include "game/framework/backend_request.h"
#include "game/framework/loading_manager.h"
#include "game/services/facebook_manager.h"

namespace zq::services {
namespace {

using data::ApplicationModel;
using outside::Product;
using outside::Store;

constexpr std::string_view kProductPrefix = "gem_";
// The order matters to InitializePurchasing, which gives the first entry its iOS id.
constexpr const char* kProductIds[] = {"gem_80",   "gem_500",  "gem_1200",
                                       "gem_4000", "gem_8600", "gem_18500"};

// Text that does not parse gives an empty value, so a caller can look up keys without a check of
// its own.
Json ObjectIn(const std::string& text) { return Json::Parse(text).value_or(Json()); }

// The gems go to the model whether or not there is a main menu to show them.
void Credit(int gems) {
    ApplicationModel::instance()->AddGem(gems);
    if (auto* menu = FindInstance<framework::MainMenu>()) menu->ShowGains();
    FacebookManager::LogBuyGem(gems);
}

/// The back-end has looked at the receipt and will not pay for it, as opposed to not answering.
bool IsRefused(const online::BackendAnswer& answer) {
    return !answer.errors["signature"].IsNull() || !answer.errors["signedData"].IsNull();
}

void Tell(std::string_view key) {
    if (auto* menu = FindInstance<framework::MainMenu>()) menu->ShowNotice(key);
}

}  // namespace

REGISTER_COMPONENT(Purchaser)

int Purchaser::GemsOf(std::string_view productId) {
    int gems = 0;
    if (productId.starts_with(kProductPrefix)) {
        // Without digits, or with a number too large for an int, from_chars leaves the 0 in place.
        std::from_chars(productId.begin() + kProductPrefix.size(), productId.end(), gems);
    }
    return gems;
}

void Purchaser::Start() {
    // The data that is fetched next lacks what was never validated, so the store must tell again.
    ApplicationModel::instance()->dataReset.Subscribe(*this, [this] { isInitialized = false; });
}

void Purchaser::InitializePurchasing() {
    if (isInitialized) return;
    std::vector<Product> wanted;
    for (const char* id : kProductIds)
        wanted.push_back({.id = id, .storeIds = {{Store::kAndroid, id}}});
    wanted[0].storeIds[Store::kIos] =
        GetDevice<AppPlatform>().settings.identifier + "." + wanted[0].id;
    GetDevice<Store>().Initialize(std::move(wanted), {this, Life()});
}

void Purchaser::OnInitialized(std::vector<Product> offered) {
    Log::Info("OnInitialized: PASS controller.products.all.Length:{}", offered.size());
    products = std::move(offered);
    isInitialized = true;
}

// isInitialized stays false, so a later InitializePurchasing asks the store again.
void Purchaser::OnInitializeFailed(const std::string& reason) {
    Log::Info("OnInitializeFailed InitializationFailureReason:{}", reason);
}

void Purchaser::BuyProductID(std::string_view productId) {
    if (!isInitialized) return Log::Info("BuyProductID FAIL. Not initialized.");
    const auto product = std::ranges::find(products, productId, &Product::id);
    if (product == products.end() || !product->availableToPurchase) {
        return Log::Info(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available "
            "for purchase");
    }
    Log::Info("Purchasing product asychronously: '{}'", productId);
    GetDevice<Store>().InitiatePurchase(*product);
}

void Purchaser::RestorePurchases() const {
    if (!isInitialized) return Log::Info("RestorePurchases FAIL. Not initialized.");
    Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = {}",
              GetDevice<AppPlatform>().Name());
}

void Purchaser::ProcessPurchase(const outside::Purchase& purchase) {
    // The receipt is JSON whose "Payload" is itself JSON written as a string, so it takes two
    // parses.
    const Json payload = ObjectIn(ObjectIn(purchase.receipt)["Payload"].As<std::string>());
    const auto signature = payload["signature"].As<std::string>();
    const auto signedData = payload["json"].As<std::string>();
    // The number in the id serves only as a check here; the gems credited are those that the
    // back-end names. A purchase turned away at this point is not finished with the store.
    if (signature.empty() || signedData.empty() || GemsOf(purchase.productId) <= 0) {
        return Log::Error("ProcessPurchase: the receipt for '{}' is malformed", purchase.productId);
    }
    // The answer may come after this method has returned, so the lambda keeps its own copy of the
    // purchase.
    framework::BackendRequest::PurchaseValidation(signature, signedData)
        .Send(*this, [this, purchase](const auto& answer) { OnValidated(purchase, answer); });
}

// A receipt that was paid before is not new, and what paid it showed its gems then. A purchase
// that was not answered stays with the store, which delivers it again after the next fetch of the
// player's data.
void Purchaser::OnValidated(const outside::Purchase& purchase,
                            const online::BackendAnswer& answer) {
    Log::Info("regResp:{}", answer.Text());
    if (!answer.HasErrors()) {
        GetDevice<Store>().Finish(purchase.transactionId);
        if (answer.scriptData["isNew"].As<bool>()) Credit(answer.scriptData["gems"].As<int>());
    } else if (!purchase.isDeliveredAgain) {
        Tell(IsRefused(answer) ? "purchase_refused" : "purchase_unconfirmed");
    }
}

// There is nothing to undo, as gems are added only in OnValidated.
void Purchaser::OnPurchaseFailed(const Product& product, const std::string& reason) {
    Log::Info("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}",
              product.storeSpecificId, reason);
}

}  // namespace zq::services
