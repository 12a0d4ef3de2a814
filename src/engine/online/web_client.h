#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/platform.h"

namespace zq::online {

struct WebAnswer {
    std::string error;  ///< Empty when the page came.
    std::string body;
};

/// Fetches web pages. A game that runs its own back-end needs no network, so there every fetch
/// succeeds with an empty page.
class WebClient : public Device {
public:
    using Callback = std::function<void(const WebAnswer&)>;

    /// A bare path such as this one is a page of the back-end's own server.
    static constexpr const char* kBackendHealth = "/health";

    /// `done` runs exactly once, at the start of a later frame.
    virtual void Get(std::string url, Callback done) = 0;
};

/// Percent-encodes all but letters, digits and "-._~".
std::string EscapeUrl(std::string_view text);

}  // namespace zq::online
