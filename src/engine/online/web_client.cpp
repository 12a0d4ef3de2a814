/*
 * Rewrites text byte by byte into ASCII that a URL can carry: a space becomes %20.
 */
#include "engine/online/web_client.h"

#include <fmt/core.h>

#include <cctype>

namespace zq::online {

std::string EscapeUrl(std::string_view text) {
    constexpr std::string_view kUnreserved = "-._~";
    std::string escaped;
    for (const unsigned char byte : text) {
        // Bytes from 0x80 up are encoded whatever the locale.
        if ((byte < 0x80 && std::isalnum(byte)) || kUnreserved.find(byte) != kUnreserved.npos) {
            escaped += byte;
        } else {
            escaped += fmt::format("%{:02X}", byte);
        }
    }
    return escaped;
}

}  // namespace zq::online
