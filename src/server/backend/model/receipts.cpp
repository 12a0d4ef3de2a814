/*
 * Signs and checks store receipts with Ed25519 through OpenSSL. A secret in hex gives both the
 * public key and the signatures, and the check needs only the public key. Signing returns the
 * exact text it signed, and the check runs over those same bytes. Bad keys throw when signing or
 * deriving a key, but only make the check answer false.
 */
#include "server/backend/model/receipts.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "server/util/json.h"
#include "server/util/secrets.h"

namespace zq::server {
namespace {

// The raw sizes of an Ed25519 key and signature; the buffers must have them before OpenSSL writes.
constexpr size_t kKeyBytes = 32;
constexpr size_t kSignatureBytes = 64;

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

/// Empty when `hex` is no key.
Key MakeKey(decltype(&EVP_PKEY_new_raw_public_key) make, std::string_view hex) {
    const std::string raw = FromHex(hex).value_or("");
    // The result owns the key and is null if OpenSSL refuses the bytes, so callers test it before
    // use.
    return {make(EVP_PKEY_ED25519, nullptr, Bytes(raw), raw.size()), EVP_PKEY_free};
}

}  // namespace

std::string StorePublicKey(std::string_view secret) {
    const Key key = MakeKey(EVP_PKEY_new_raw_private_key, secret);
    std::string raw(kKeyBytes, '\0');
    size_t size = raw.size();
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), Bytes(raw), &size) != 1) {
        throw std::runtime_error("the store's secret is not a key");
    }
    return ToHex(raw);
}

Receipt SignReceipt(std::string_view secret, std::string_view orderId, std::string_view productId) {
    const std::string data = ToText({{"orderId", orderId}, {"productId", productId}});
    const Key key = MakeKey(EVP_PKEY_new_raw_private_key, secret);
    const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::string signature(kSignatureBytes, '\0');
    size_t size = signature.size();
    // The digest is null because Ed25519 does its own hashing; OpenSSL refuses one here.
    if (!key || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), Bytes(signature), &size, Bytes(data), data.size()) != 1) {
        throw std::runtime_error("cannot sign the receipt");
    }
    return {data, ToHex(signature)};
}

bool IsSignedBy(const Receipt& receipt, std::string_view publicKey) {
    const Key key = MakeKey(EVP_PKEY_new_raw_public_key, publicKey);
    const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    const std::string signature = FromHex(receipt.signature).value_or("");
    // The key is tested first, so a null one never reaches OpenSSL. The results are compared with
    // 1 because an error may be negative, which would otherwise count as true.
    return key && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), Bytes(signature), signature.size(),
                            Bytes(receipt.signedData), receipt.signedData.size()) == 1;
}

}  // namespace zq::server
