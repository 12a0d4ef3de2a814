#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zq::server {

/// An address of the form http[s]://HOST[:PORT][/PATH]. An IPv6 host stands in brackets.
struct Url {
    static std::optional<Url> Parse(std::string_view text);

    /// HOST:PORT
    std::string Authority() const;
    /// A page below this one. `page` begins with a slash.
    Url Below(std::string_view page) const;

    bool isSecure = false;
    std::string host;
    std::string port;
    std::string path = "/";
};

}  // namespace zq::server
