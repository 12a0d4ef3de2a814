#pragma once

#include "engine/scene/component.h"
#include "game/data/records.h"

namespace zq {
class Random;
}

namespace zq::data {

/// Holds the profile of the opponent, from before a battle until the next one is set up. For the
/// built-in opponent it makes up one that looks like a human of the player's own strength.
class OpponentDataManager final : public Component, public Persistent<OpponentDataManager> {
public:
    const OpponentData& GetOpponentData() const { return opponentData; }
    /// A human's profile. A tester's gets a made-up name, country and medal count.
    void SetOpponentData(OpponentData profile);

    void GenerateOpponentDataForFake();
    /// `name` is the text of "trainer" in the player's language.
    void GenerateOpponentDataForTrainer(std::string name);
    void GenerateOpponentDataForDebug();

private:
    void MakeUpIdentity();

    OpponentData opponentData;
};

/// A random level for a card of the built-in opponent, to suit a player with `userMedal` medals.
/// Drawn from the phone's own chance, or from `chance`.
int GetAdjustedFakeCardLevel(const Card& card, int userMedal);
int GetAdjustedFakeCardLevel(const Card& card, int userMedal, Random& chance);

/// `word`, a blank and four random digits from 1 to 9: the name of a player who never chose one.
std::string NumberedPlayerName(std::string_view word);

}  // namespace zq::data
