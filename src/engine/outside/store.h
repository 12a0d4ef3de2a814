#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/platform.h"
#include "engine/core/ref.h"

namespace zq::outside {

struct Product {
    enum class Type { Consumable, NonConsumable, Subscription };

    std::string id;
    Type type = Type::Consumable;
    /// Its id in each store, by the store's name.
    std::map<std::string, std::string> storeIds = {};

    // The store fills these in.
    std::string storeSpecificId = {};
    std::string localizedPrice = {};
    bool availableToPurchase = false;
};

struct Purchase {
    std::string transactionId;
    std::string productId;
    /// A JSON object whose "Payload" is the text of another, with "json" and "signature".
    std::string receipt;
    /// It was reported before and never finished.
    bool isDeliveredAgain = false;
};

class StoreListener {
public:
    virtual void OnInitialized(std::vector<Product> products) = 0;
    virtual void OnInitializeFailed(const std::string& reason) = 0;
    virtual void ProcessPurchase(const Purchase& purchase) = 0;
    virtual void OnPurchaseFailed(const Product& product, const std::string& reason) = 0;

protected:
    ~StoreListener() = default;
};

/// The store that sells products for money. It keeps each purchase, and reports it again after
/// every `Initialize`, until the app finishes it.
class Store : public Device {
public:
    static constexpr const char* kAndroid = "android";
    static constexpr const char* kIos = "ios";

    virtual void Initialize(std::vector<Product> products, Ref<StoreListener> listener) = 0;
    virtual void InitiatePurchase(const Product& product) = 0;
    virtual void Finish(const std::string& transactionId) = 0;
};

}  // namespace zq::outside
