#pragma once

#include <string_view>

namespace zq::net {

/// Logs what the room service did behind the wall clock's seconds and milliseconds, so that the
/// logs of two phones can be laid side by side: "07:250_OnJoinedRoom".
void LogRoomEvent(std::string_view text);

}  // namespace zq::net
