#pragma once

#include <memory>
#include <string>

#include "platform/online/link.h"

namespace zq::online {

/// A link to the `zentor-server` at `url`, served by a thread of its own. An https address is only
/// believed with a valid certificate. Throws when `url` is no address.
std::unique_ptr<Link> MakeNetworkLink(const std::string& url);

}  // namespace zq::online
