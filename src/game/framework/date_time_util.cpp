/*
 * Reads the phone's and the back-end's clocks in whole milliseconds and turns counts of seconds
 * into two-part countdown texts.
 */
#include "game/framework/date_time_util.h"

#include <algorithm>
#include <limits>

#include <fmt/core.h>

#include <chrono>

#include "engine/core/platform.h"
#include "engine/online/backend_service.h"

namespace zq::framework {

namespace {

std::int64_t Milliseconds(Micros unix) {
    return std::chrono::round<std::chrono::milliseconds>(std::chrono::microseconds(unix)).count();
}

}  // namespace

std::int64_t DateTimeUtil::GetTimeStamp() { return Milliseconds(GetDevice<Clock>().Unix()); }

std::int64_t DateTimeUtil::GetBackendTimeStamp() { return Milliseconds(online::BackendUnix()); }

int DateTimeUtil::MillisecondsUntil(std::int64_t timeStamp) {
    using Limits = std::numeric_limits<int>;
    // Subtracted as doubles, since the difference of two far-apart 64-bit stamps could overflow.
    const double left = double(timeStamp) - double(GetBackendTimeStamp());
    // Clamped before the cast, because converting a double outside int's range is undefined.
    return int(std::clamp<double>(left, Limits::min(), Limits::max()));
}

std::string DateTimeUtil::GetMinuteSecondStringBySeconds(int seconds) {
    // 3725 seconds give 62 minutes, 62 % 60 = 2, and 5 seconds over: "02:05".
    return fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60);
}

std::string DateTimeUtil::GetHourMinuteStringBySeconds(int seconds) {
    return fmt::format("{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60);
}

}  // namespace zq::framework
