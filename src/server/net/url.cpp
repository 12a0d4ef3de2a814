/*
 * Parses an http or https address by cutting pieces off the front of a string_view: the scheme,
 * the authority, the path, and then the host and port out of the authority. Each helper shortens
 * the view it is given, so the order of the calls is the grammar. Parse fills in a missing port,
 * so that Authority has one to print.
 */
#include "server/net/url.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace zq::server {
namespace {

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

std::string_view TakeUntil(std::string_view& text, char end) {
    const std::string_view head = text.substr(0, text.find(end));
    text.remove_prefix(head.size());
    return head;
}

// The whole text must be a number that fits 16 bits: "", "80x" and "65536" all fail.
bool IsPort(std::string_view digits) {
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), port);
    return error == std::errc() && end == digits.end();
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    if (std::ranges::any_of(text, [](unsigned char c) { return c <= ' '; })) return std::nullopt;
    Url url{.isSecure = TakePrefix(text, "https://")};
    if (!url.isSecure && !TakePrefix(text, "http://")) return std::nullopt;

    std::string_view authority = TakeUntil(text, '/');
    if (!text.empty()) url.path = text;
    const bool isBracketed = TakePrefix(authority, "[");
    url.host = TakeUntil(authority, isBracketed ? ']' : ':');
    // An opening bracket needs its closing one: "[::1" fails, while "[::1]:80" gives the host
    // "::1" and leaves ":80".
    if (url.host.empty() || isBracketed != TakePrefix(authority, "]")) return std::nullopt;
    if (authority.empty()) {
        url.port = url.isSecure ? "443" : "80";
    } else if (TakePrefix(authority, ":") && IsPort(authority)) {
        url.port = authority;
    } else {
        return std::nullopt;
    }
    return url;
}

std::string Url::Authority() const {
    return (host.find(':') == host.npos ? host : "[" + host + "]") + ":" + port;
}

Url Url::Below(std::string_view page) const {
    Url below = *this;
    if (below.path.ends_with('/')) below.path.pop_back();
    below.path += page;
    return below;
}

}  // namespace zq::server
