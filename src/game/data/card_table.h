#pragma once

#include <vector>

#include "game/data/card.h"

namespace zq::data {

/// Every card of content/economy/cards.yaml, in its order, at one level. In real play the back-end
/// sends the cards; this is for battles and checks that have no back-end.
std::vector<Card> CardsOfTable(int level = 1);

}  // namespace zq::data
