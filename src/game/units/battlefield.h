#pragma once

#include <array>
#include <string>

#include "engine/core/decimal.h"
#include "engine/core/event.h"
#include "game/units/player_side.h"

namespace zq::units {

class MainTower;

/// The length of one simulation step.
struct MyTime {
    static constexpr Decimal decimalFixedDeltaTime{4, 2};
    static constexpr float floatFixedDeltaTime = 0.04f;
};

/// A side's towers: the lanes at 0 and 2, the centre at 1. A fallen one reads as empty 3 s later.
using Towers = std::array<Ref<MainTower>, 3>;

/// All that units know of the match. The battle manager provides it in a real battle, and a bare
/// field does in the tests.
class Battlefield {
public:
    /// Throws when the scene has none.
    static Battlefield& Get();

    /// The match clock, in seconds.
    virtual Decimal Clock() const = 0;
    /// The side that goes first in every pass, so that both phones keep one order.
    virtual PlayerSide MasterSide() const = 0;
    virtual const Towers& TowersOf(PlayerSide side) const = 0;
    /// The level of the side's player, which its towers take.
    virtual int PlayerLevel(PlayerSide side) const = 0;

    /// Queues a member of a squad or crew, without a countdown ring, `delay` seconds from now.
    virtual void QueueMember(PlayerSide side, const std::string& armyName, int level,
                             Vector3 position, Decimal delay) = 0;

    /// Whether this phone measures the drift of the side's armies: always its own, and the
    /// opponent's when no other phone does.
    virtual bool MeasuresDrift(PlayerSide side) const = 0;
    /// Has `MoveAttackArmy::ShiftRealPosition` called on both phones, one second and the latency
    /// from now.
    virtual void ScheduleFix(const std::string& armyName, Vector3 shift) = 0;
    /// What the fix of an army whose drift another phone measures would be now, so that the fix
    /// which that phone sends can be checked against it.
    virtual void NoteDrift(const std::string& armyName, Vector3 shift) = 0;

    /// One energy point for the side's player.
    virtual void AddEnergyPoint(PlayerSide side) = 0;
    /// A tester wants to see the simulated positions.
    virtual bool ShowsRealPositions() const = 0;

    /// The opening camera move has ended.
    virtual Event<>& OnFieldShown() = 0;
    virtual Event<>& OnGameOver() = 0;
    virtual Event<>& OnSpendEightCard(PlayerSide side) = 0;
    virtual Event<>& OnSpendSixEnergy(PlayerSide side) = 0;

protected:
    ~Battlefield() = default;
};

inline Decimal MatchClock() { return Battlefield::Get().Clock(); }

/// How far `speed` carries in one step. It goes through the decimal type, as the clock does.
float StepLength(float speed);

}  // namespace zq::units
