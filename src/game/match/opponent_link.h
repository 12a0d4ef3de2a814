#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/core/decimal.h"
#include "engine/core/math.h"

namespace zq::match {

/// A card that a player has played, as that player's own phone sees it.
struct DeployArmyPayload {
    std::string cardName;
    int level = 1;
    Vector3 position;
    float timeAfterStart = 0;  ///< When its army appears, in seconds of match clock.
};

/// A correction of one army's simulated position, as the army's own phone sees it.
struct FixPositionData {
    std::string armyName;
    Vector3 shiftPosition;
    float timeAfterStart = 0;
};

/// The health of the own towers 0, 1 and 2, and then that of the opponent's.
using TowerHealths = std::array<float, 6>;

/// What the battle needs of the connection to the other phone. The link decides whether anything
/// leaves the phone. A scene that provides none plays alone, as the room's master.
class OpponentLink {
public:
    virtual bool IsMasterClient() const = 0;
    /// The last round trip, from 0 to 1.5.
    virtual Decimal GetLatencySeconds() const = 0;

    virtual void SendDeployArmy(const DeployArmyPayload& deploy) = 0;
    /// As one message.
    virtual void SendFixPositions(std::span<const FixPositionData> fixes) = 0;
    virtual void SendDeckLevelRequest(const std::vector<std::string>& cardNames) = 0;
    virtual void SendTowerHealths(const TowerHealths& healths) = 0;
    virtual void LeaveRoom() = 0;
    /// Whether the other phone may still send an input that falls due at this time after the
    /// start, so that a step at that time has to wait. Never against the built-in opponent, nor
    /// once the opponent has left.
    virtual bool MayStillSendInputFor(Decimal timeAfterStart) const = 0;

protected:
    ~OpponentLink() = default;
};

}  // namespace zq::match
