#pragma once

#include <string_view>

#include "game/match/opponent_link.h"

namespace zq::net {

/// Where the link reports how far the two phones are apart, in a scene that provides one.
class TesterDisplay {
public:
    virtual void AddDebugInfoToDebugPanel(std::string_view info) = 0;
    /// The text is the other phone's and may be anything.
    virtual void ReceiveDebugInfoFromOpponent(std::string_view info) = 0;
    virtual void ReceiveTimeSinceLevelLoadFromOpponent(Decimal opponentClock) = 0;
    virtual void ReceiveOpponentGameResult(const match::TowerHealths& healths) = 0;

protected:
    ~TesterDisplay() = default;
};

}  // namespace zq::net
