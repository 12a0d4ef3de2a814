/*
 * Makes, hashes and stores secrets as hex text. `LoadOrCreateSecret` reads the file back even when
 * it has just made it, so a new secret passes the same check as an old one. Most failures throw,
 * but `FromHex` returns nothing and `SyncFolderOf` gives up silently.
 */
#include "server/util/secrets.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace zq::server {
namespace {

constexpr size_t kSecretBytes = 32;

/// Writes under another name first, so that a kill never leaves half a secret.
void CreateSecretFile(const std::string& path) {
    // The draft lies in the same folder as `path`, because a rename replaces a name in one step
    // only within a file system.
    std::string draft = path + ".XXXXXX";
    const int file = mkstemp(draft.data());
    if (file < 0) throw std::system_error(errno, std::generic_category(), "cannot create " + path);
    const std::string line = NewSecret() + "\n";
    // The order matters: the data is on disk before the name points to it. The chain stops at the
    // first failure.
    const bool written = write(file, line.data(), line.size()) == std::ssize(line) &&
                         fsync(file) == 0 && rename(draft.c_str(), path.c_str()) == 0;
    // Kept now, since `close` and `unlink` may overwrite `errno`.
    const int error = errno;
    close(file);
    if (!written) {
        unlink(draft.c_str());
        throw std::system_error(error, std::generic_category(), "cannot write " + path);
    }
    SyncFolderOf(path);
}

}  // namespace

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes) hex += {kDigits[byte >> 4], kDigits[byte & 15]};
    return hex;
}

std::optional<std::string> FromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (const char* pair = hex.data(); pair != hex.data() + hex.size(); pair += 2) {
        unsigned char byte = 0;
        // Both characters must be consumed: `g1` stops at once and `1g` after one digit. Empty
        // text never gets here and gives an empty string.
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::string NewSecret() {
    unsigned char bytes[kSecretBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no secure random source");
    return ToHex({reinterpret_cast<const char*>(bytes), sizeof bytes});
}

// 16 hex digits are 64 bits, just what the result holds.
uint64_t RandomSeed() { return std::stoull(NewSecret().substr(0, 16), nullptr, 16); }

std::string HashSecret(std::string_view secret) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    if (!SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest)) {
        throw std::runtime_error("SHA-256 is not available");
    }
    return ToHex({reinterpret_cast<const char*>(digest), sizeof digest});
}

std::string LoadOrCreateSecret(const std::string& path) {
    if (!std::filesystem::exists(path)) CreateSecretFile(path);
    std::string secret;
    std::ifstream(path) >> secret;
    // A file that could not be opened leaves `secret` empty, which fails here too.
    if (secret.size() != 2 * kSecretBytes || !FromHex(secret)) {
        throw std::runtime_error(path + " is unreadable or damaged");
    }
    return secret;
}

void SyncFolderOf(const std::string& path) {
    // A rename changes the folder, so the folder itself needs the sync. `absolute` gives a bare
    // file name a parent to open.
    const int folder = open(std::filesystem::absolute(path).parent_path().c_str(), O_RDONLY);
    if (folder < 0) return;
    fsync(folder);
    close(folder);
}

}  // namespace zq::server
