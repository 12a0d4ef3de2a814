#pragma once

#include <memory>
#include <string>

#include "platform/online/link.h"

namespace zq::server {
class Backend;
}

namespace zq::embedded {

/// A link to a back-end and a room service in the game's own process: no set-up and no network.
/// Progress is kept in the profile folder, which may also hold server settings as server.yaml.
/// Throws when the files there are damaged or another game is using them.
std::unique_ptr<online::Link> MakeEmbeddedLink(const std::string& profileFolder);
std::unique_ptr<online::Link> MakeEmbeddedLink(std::shared_ptr<server::Backend> backend);

}  // namespace zq::embedded
