#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::server {

std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view hex);

/// 256 bits from the system's secure random source, as 64 hex digits.
std::string NewSecret();

/// A seed for `Dice` that nobody can foresee.
uint64_t RandomSeed();

/// SHA-256 as 64 hex digits: the only form in which a secret is stored. The secrets are long and
/// random, or already the output of a slow hash, so a fast hash is enough.
std::string HashSecret(std::string_view secret);

/// The secret in the file at `path`. A missing file is first made, readable by its owner only.
/// Throws when the file is unreadable or damaged: a new secret would mean a new player.
std::string LoadOrCreateSecret(const std::string& path);

/// Makes sure that a file just renamed or linked to `path` is still there after a power cut.
void SyncFolderOf(const std::string& path);

}  // namespace zq::server
