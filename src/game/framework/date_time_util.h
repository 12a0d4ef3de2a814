#pragma once

#include <cstdint>
#include <string>

namespace zq::framework {

/// The wall clock as the back-end and the other phone count it, and the texts of countdowns.
class DateTimeUtil {
public:
    /// Milliseconds since 1970-01-01 UTC, by this phone's clock.
    static std::int64_t GetTimeStamp();
    /// The same by the back-end's clock, which may be far from the phone's. Instants that the
    /// back-end gave, such as a box's unlock time, are compared with this.
    static std::int64_t GetBackendTimeStamp();
    /// Until an instant that the back-end gave: negative once it has passed; at most about 24 days
    /// either way.
    static int MillisecondsUntil(std::int64_t timeStamp);
    /// "02:05" for 125 seconds. Whole hours are dropped.
    static std::string GetMinuteSecondStringBySeconds(int seconds);
    /// "01:15" for 4500 seconds. Whole days are dropped.
    static std::string GetHourMinuteStringBySeconds(int seconds);
};

}  // namespace zq::framework
