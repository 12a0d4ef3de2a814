#pragma once

#include <string>

#include "engine/core/platform.h"

/// Small working stand-ins for the outside services, each of which says on screen that it is one.
/// docs/sandbox.md describes them.
namespace zq::sandbox {

/// Adds all of them but the notifications, which each platform shows in its own way. The platform
/// must have its clock and profile. `storeSecret` signs the store's receipts.
void AddSandboxServices(Platform& platform, std::string storeSecret);

}  // namespace zq::sandbox
