#include "game/framework/date_time_util.h"

#include <algorithm>
#include <limits>

#include <fmt/core.h>

#include <chrono>

#include "engine/core/platform.h"

namespace zq::framework {

std::int64_t DateTimeUtil::GetTimeStamp() {
    const std::chrono::microseconds now(GetDevice<Clock>().Unix());
    return std::chrono::round<std::chrono::milliseconds>(now).count();
}

int DateTimeUtil::MillisecondsUntil(std::int64_t timeStamp) {
    using Limits = std::numeric_limits<int>;
    const double left = double(timeStamp) - double(GetTimeStamp());
    return int(std::clamp<double>(left, Limits::min(), Limits::max()));
}

std::string DateTimeUtil::GetMinuteSecondStringBySeconds(int seconds) {
    return fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60);
}

std::string DateTimeUtil::GetHourMinuteStringBySeconds(int seconds) {
    return fmt::format("{:02}:{:02}", seconds / 3600 % 24, seconds / 60 % 60);
}

}  // namespace zq::framework
