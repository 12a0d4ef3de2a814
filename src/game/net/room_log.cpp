/*
 * Puts the second of the minute and the milliseconds before the text, so that a time stamp of
 * 67250 gives "07:250_".
 */
#include "game/net/room_log.h"

#include "engine/core/log.h"
#include "game/framework/date_time_util.h"

namespace zq::net {

void LogRoomEvent(std::string_view text) {
    const std::int64_t now = framework::DateTimeUtil::GetTimeStamp();
    Log::Info("{:02}:{:03}_{}", now / 1000 % 60, now % 1000, text);
}

}  // namespace zq::net
