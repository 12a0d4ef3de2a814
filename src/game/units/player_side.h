#pragma once

#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace zq::units {

/// On every phone player1 is its own player, at x below 0, and player2 is the opponent.
enum class PlayerSide { player1, player2 };
ENUM_NAMES(PlayerSide, "player1", "player2")

constexpr PlayerSide Opposite(PlayerSide side) {
    return side == PlayerSide::player1 ? PlayerSide::player2 : PlayerSide::player1;
}

/// Turns a point or direction that is laid out for player1 into that of `side`, and back again.
constexpr Vector3 ForSide(PlayerSide side, Vector3 asPlayer1) {
    return side == PlayerSide::player1 ? asPlayer1 : asPlayer1.Mirrored();
}

/// The way that a side's armies face when they are placed: toward the enemy.
inline Rotation FacingOf(PlayerSide side) {
    return Rotation::Yaw(side == PlayerSide::player1 ? 90 : -90);
}

}  // namespace zq::units
