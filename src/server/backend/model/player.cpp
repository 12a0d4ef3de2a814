/*
 * Changes a player's counts, each kept between zero and a cap, and looks up owned cards.
 */
#include "server/backend/model/player.h"

#include <algorithm>

namespace zq::server {
namespace {

/// Leaves a phone's 32-bit counters room for any one reward on top.
constexpr int kMostCurrency = 999'999'999;

// The sum is made in 64 bits so that it cannot overflow before it is clamped. Taking 8 from 5
// gives 0, not -3, so a caller must check first whether a price can be paid.
void AddWithin(int& value, int amount, int most) {
    value = static_cast<int>(std::clamp<int64_t>(int64_t{value} + amount, 0, most));
}

}  // namespace

void Player::AddCopies(const std::string& card, int copies) {
    // Creates the entry if needed, so even 0 copies make a card owned.
    OwnedCard& owned = cards[card];
    owned.level = std::max(owned.level, 1);
    AddWithin(owned.copies, copies, Economy::kOutOfReach - 1);
}

void Player::AddCoins(int amount) { AddWithin(coins, amount, kMostCurrency); }

void Player::AddGems(int amount) { AddWithin(gems, amount, kMostCurrency); }

void Player::AddMedals(int amount) { AddWithin(medals, amount, kMostCurrency); }

void Player::AddProgress(int amount) { AddWithin(progress, amount, Economy::kOutOfReach - 1); }

OwnedCard Player::Card(const std::string& card) const {
    const auto found = cards.find(card);
    return found == cards.end() ? OwnedCard{} : found->second;
}

}  // namespace zq::server
