/*
 * Sells a fixed list of gem packs by asking the player on a sheet and signing a receipt for each
 * yes. Initialize prices the products and posts the listener's first calls; InitiatePurchase opens
 * the sheet, and a confirmed sheet leads to Sell. A purchase is written to the profile before the
 * listener hears of it and stays there until Finish, so one left unfinished is delivered again
 * after the next Initialize. Initialize has to come first, since it sets the listener and fills in
 * the store ids by which products are looked up.
 */
#include "platform/sandbox/sandbox_store.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/scene/register.h"
#include "engine/system/app_platform.h"
#include "engine/ui/label.h"
#include "platform/sandbox/sheet.h"
#include "server/backend/model/receipts.h"

namespace zq::sandbox {
namespace {

using outside::Product;
using outside::Purchase;

/// What a store's own catalogue would say of a product.
struct Listing {
    std::string_view id;
    int gems;
    std::string_view picture;
    int cents;
};

constexpr Listing kCatalogue[] = {
    {"gem_80", 80, "gemPack1", 99},       {"gem_500", 500, "gemPack2", 499},
    {"gem_1200", 1200, "gemPack3", 999},  {"gem_4000", 4000, "gemPack4", 2999},
    {"gem_8600", 8600, "gemPack5", 5999}, {"gem_18500", 18500, "gemPack6", 9999},
};

// Null means that the catalogue has no such id. Otherwise the pointer is into the constant array,
// so it stays valid for as long as the program runs.
const Listing* FindListing(std::string_view id) {
    const auto found = std::ranges::find(kCatalogue, id, &Listing::id);
    return found == std::end(kCatalogue) ? nullptr : found;
}

// In French 499 cents become "4,99 €", in any other language "$4.99". The remainder is padded to
// two digits, so 5 cents over would read "05".
std::string PriceText(int cents) {
    if (GetDevice<AppPlatform>().Language() == SystemLanguage::French) {
        return fmt::format("{},{:02} €", cents / 100, cents % 100);
    }
    return fmt::format("${}.{:02}", cents / 100, cents % 100);
}

/// Asks whether to buy; its result is the answer.
class StoreSheet final : public Sheet<bool> {
public:
    static void Describe(Fields<StoreSheet>& fields) {
        fields.Add("picture", &StoreSheet::picture).Required();
        fields.Add("amount", &StoreSheet::amount).Required();
        fields.Add("price", &StoreSheet::price).Required();
        fields.Action("Confirm", &StoreSheet::Confirm);
        fields.Action("Cancel", &StoreSheet::Cancel);
    }

    void Show(const Listing& listing) {
        picture->SetSprite(ui::FindSprite(listing.picture));
        amount->SetNumber(listing.gems);
        price->SetText(PriceText(listing.cents));
    }

private:
    void Confirm() { End(true); }
    void Cancel() { End(false); }

    Ref<ui::Image> picture;
    Ref<ui::Label> amount;
    Ref<ui::Label> price;
};

REGISTER_COMPONENT(StoreSheet)

}  // namespace

SandboxStore::SandboxStore(ProfileFiles& files, std::string secret)
    : file(files, kFile), secret(std::move(secret)) {
    // The saved object has one member for each purchase: the transaction id is the key, and the
    // product id and receipt are its value, just as Save writes them.
    const Json saved = file.Load();
    for (const auto& [transactionId, kept] : saved.Members()) {
        Purchase& purchase = unfinished.emplace_back(Purchase{.transactionId = transactionId});
        kept.Read("productId", purchase.productId).Read("receipt", purchase.receipt);
    }
}

// Writes the whole list afresh each time, so the file mirrors `unfinished`. The result matters to
// Sell, which takes back a purchase that was not written.
bool SandboxStore::Save() {
    Json::Object kept;
    for (const Purchase& purchase : unfinished) {
        kept.emplace_back(purchase.transactionId, Json::Object{{"productId", purchase.productId},
                                                               {"receipt", purchase.receipt}});
    }
    return file.Save(std::move(kept));
}

void SandboxStore::Initialize(std::vector<Product> products,
                              Ref<outside::StoreListener> newListener) {
    listener = newListener;
    for (Product& product : products) {
        product.storeSpecificId = product.storeIds[kAndroid];
        const Listing* listing = FindListing(product.storeSpecificId);
        // A product that the catalogue lacks stays in the list, marked as unavailable and without
        // a new price.
        product.availableToPurchase = listing != nullptr;
        if (listing) product.localizedPrice = PriceText(listing->cents);
    }
    // Posted, so that the listener is not called back from inside Initialize. The listener may be
    // gone by the time this runs, hence the check.
    Outbox::Post([this, products = std::move(products)] {
        if (!listener) return;
        listener->OnInitialized(products);
        // Goes through a copy, because the listener may call Finish from ProcessPurchase, and that
        // erases from `unfinished`.
        for (Purchase purchase : std::vector(unfinished)) {
            purchase.isDeliveredAgain = true;
            listener->ProcessPurchase(purchase);
        }
    });
}

void SandboxStore::InitiatePurchase(const Product& product) {
    const Listing* listing = FindListing(product.storeSpecificId);
    if (!listing) return;
    StoreSheet& sheet = *OpenSheet("StoreSheet").GetComponent<StoreSheet>();
    sheet.Show(*listing);
    // The product is captured by value, since the sheet is answered long after this call has
    // returned.
    sheet.ended = [this, product](bool confirmed) {
        if (!listener) return;
        confirmed ? Sell(product) : listener->OnPurchaseFailed(product, "UserCancelled");
    };
}

void SandboxStore::Sell(const Product& product) {
    const std::string orderId =
        fmt::format("{:x}-{:016x}", GetDevice<Clock>().Unix(), GetDevice<Random>().Next());
    const server::Receipt proof = server::SignReceipt(secret, orderId, product.storeSpecificId);
    // The payload goes into the receipt as text, not as a nested object, so a reader has to parse
    // twice: first the receipt, then its "Payload".
    const Json payload = Json::Object{{"json", proof.signedData}, {"signature", proof.signature}};
    const Json receipt = Json::Object{{"Payload", payload.ToString()}};

    // A purchase that could not be kept is not made: a crash would lose it.
    const Purchase purchase{orderId, product.id, receipt.ToString()};
    unfinished.push_back(purchase);
    if (Save()) return listener->ProcessPurchase(purchase);
    // Nothing was added since the push, so the last entry is the purchase that could not be saved.
    unfinished.pop_back();
    listener->OnPurchaseFailed(product, "PurchasingUnavailable");
}

void SandboxStore::Finish(const std::string& transactionId) {
    const auto isIt = [&](const Purchase& kept) { return kept.transactionId == transactionId; };
    // An unknown or already finished id erases nothing, and then the file is not written.
    if (std::erase_if(unfinished, isIt) > 0) Save();
}

}  // namespace zq::sandbox
