#pragma once

#include "engine/outside/store.h"
#include "engine/scene/component.h"

namespace zq::online {
struct BackendAnswer;
}

namespace zq::services {

/// Sells the gem packs for money. The gems show at once, but a purchase is finished with the store
/// only when the back-end has accepted its receipt, so one that is interrupted comes back.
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
