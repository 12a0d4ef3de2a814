#pragma once

#include <string>
#include <vector>

#include "game/data/records.h"

/// The made-up player and decks of debug mode, in which the battle scene runs on its own.
namespace zq::data {

UserInfo GenerateUserInfoForDebug();
Card GenerateGeneralCardForDebug();
/// The debug deck: always the same eight cards at level 1, in a random order.
std::vector<Card> GenerateCardForDebug();
/// The debug catalogue. Its costs are its own, not those of real play.
std::vector<Card> GenerateAllCardForDebug();

/// Catalogue cards in a random order; a name that the catalogue lacks adds nothing.
std::vector<Card> GenerateSpecificCardForDebug(std::vector<std::string> cardNames);
/// Catalogue cards in the given order. Fewer names than a deck holds are repeated until it is full.
std::vector<Card> GenerateOrderedCardForDebug(const std::vector<std::string>& cardNames);
std::vector<Card> GenerateBraveSolidersForDebug();
std::vector<Card> ChangeArmyLevel(std::vector<Card> armys, int level);

}  // namespace zq::data
