#pragma once

#include <string>
#include <vector>

namespace zq {
class Random;
}

namespace zq::ai {

/// The names of the eight cards that the built-in opponent brings against a player with that many
/// medals. The low bands have fixed decks; the higher ones draw theirs.
std::vector<std::string> GetRandomCardNames(int medals, Random& chance);

}  // namespace zq::ai
