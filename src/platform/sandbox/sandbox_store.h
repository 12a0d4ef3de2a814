#pragma once

#include "engine/json/saved_json.h"
#include "engine/outside/store.h"

namespace zq::sandbox {

/// A store that takes no money. Its receipts are signed with the profile's own key, and unfinished
/// purchases wait in the profile.
class SandboxStore final : public outside::Store {
public:
    static constexpr const char* kFile = "purchases.json";

    SandboxStore(ProfileFiles& files, std::string secret);

    void Initialize(std::vector<outside::Product> products,
                    Ref<outside::StoreListener> newListener) override;
    void InitiatePurchase(const outside::Product& product) override;
    void Finish(const std::string& transactionId) override;

private:
    void Sell(const outside::Product& product);
    bool Save();

    SavedJson file;
    std::string secret;
    Ref<outside::StoreListener> listener;
    std::vector<outside::Purchase> unfinished;
};

}  // namespace zq::sandbox
