#pragma once

#include <string_view>

namespace zq::server {

/// The server's log on standard error, from any thread. No text from a peer goes into it.
void LogInfo(std::string_view line);
void LogError(std::string_view line);

}  // namespace zq::server
