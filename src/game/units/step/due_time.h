#pragma once

#include <optional>

#include "game/units/battlefield.h"

namespace zq::units {

/// An instant of the match clock that a rule waits for. It is never due until it has been set.
class DueTime {
public:
    void SetIn(float seconds) { instant = MatchClock() + Decimal(seconds); }
    bool IsDue() const { return instant && MatchClock() >= *instant; }

    /// True once, at the first step at or after the instant.
    bool Take() {
        if (!IsDue()) return false;
        instant.reset();
        return true;
    }
    /// When due, counts the next period from this step: half seconds thus fall 0.52 s apart.
    bool TakeAndRepeat(float period) {
        if (!IsDue()) return false;
        SetIn(period);
        return true;
    }

private:
    std::optional<Decimal> instant;
};

}  // namespace zq::units
