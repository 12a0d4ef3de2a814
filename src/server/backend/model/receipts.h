#pragma once

#include <string>
#include <string_view>

// A store receipt is a JSON text with "orderId" and "productId" and its Ed25519 signature. Keys and
// signatures travel as hex digits. A store's secret is any result of `NewSecret`.

namespace zq::server {

/// The file in a profile that holds the sandbox store's secret (see `LoadOrCreateSecret`).
inline constexpr std::string_view kStoreSecretFile = "store.key";

/// The key that a back-end must list under `storeKeys` to accept this store's receipts.
std::string StorePublicKey(std::string_view secret);

struct Receipt {
    std::string signedData;
    std::string signature;
};

/// `orderId` must be unique to the purchase: a back-end credits each order once.
Receipt SignReceipt(std::string_view secret, std::string_view orderId, std::string_view productId);

bool IsSignedBy(const Receipt& receipt, std::string_view publicKey);

}  // namespace zq::server
