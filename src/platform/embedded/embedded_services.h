#pragma once

#include <string>

#include "engine/core/platform.h"

namespace zq::embedded {

/// Gives a phone a back-end and a room service in its own process, with no set-up and no network.
/// Progress is kept in the profile folder, which may also hold server settings as server.yaml.
/// Throws when the files there are damaged or another game is using them.
void AddEmbeddedServices(Platform& platform, const std::string& profileFolder);

}  // namespace zq::embedded
