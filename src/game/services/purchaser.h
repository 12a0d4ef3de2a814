#pragma once

#include "engine/outside/store.h"
#include "engine/scene/component.h"

namespace zq::online {
struct BackendAnswer;
}

namespace zq::services {

/// Sells the gem packs for money. The gems come when the back-end has accepted a purchase's
/// receipt, and only then is the purchase finished with the store, so one that is interrupted comes
/// back. A receipt that the back-end refuses gives nothing, and the player is told so.
class Purchaser final : public Component,
                        public Persistent<Purchaser>,
                        public outside::StoreListener {
public:
    /// The number in a product's id: 500 for "gem_500". 0 for any other id.
    static int GemsOf(std::string_view productId);

    bool IsInitialized() const { return isInitialized; }
    /// Call it once the player's data is in the model: unfinished purchases follow at once.
    void InitializePurchasing();
    void BuyProductID(std::string_view productId);
    const std::vector<outside::Product>& GetAllProduct() const { return products; }
    void RestorePurchases() const;

    void OnInitializeFailed(const std::string& reason) override;
    void ProcessPurchase(const outside::Purchase& purchase) override;
    void OnPurchaseFailed(const outside::Product& product, const std::string& reason) override;
    void OnInitialized(std::vector<outside::Product> offered) override;

    void Start() override;

private:
    void OnValidated(const outside::Purchase& purchase, const online::BackendAnswer& answer);

    std::vector<outside::Product> products;
    bool isInitialized = false;
};

}  // namespace zq::services
