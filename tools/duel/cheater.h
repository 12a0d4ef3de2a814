#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/scene/app.h"

namespace zq::match {
class GameCard;
}

namespace zq::duel {

/// The one rule of the battle that a rebuilt phone breaks.
enum class Cheat {
    None,
    Energy,   ///< A card every 0.3 s, paying no energy.
    Level,    ///< Every card at level 100.
    Card,     ///< Cards from outside its deck.
    Hand,     ///< Cards of its deck that are not in its hand.
    Profile,  ///< A profile that claims player and general level 100.
    Past,     ///< Cards due before its own last promise.
    Zone,     ///< Ground cards at z = 0, next to the enemy's centre tower.
    Fix,      ///< Position fixes that carry its armies to the enemy's centre tower.
};

/// The name of a cheat, as the runner's flag gives it, and back.
std::optional<Cheat> CheatNamed(std::string_view name);
std::string_view NameOf(Cheat cheat);

/// A phone rebuilt to break one rule. Where the cheat lies in the cards it plays, it plays them
/// itself, straight through the battle's calls and not through the hand on the screen: it picks a
/// card of its hand, saves up for it as a fair player would, and then plays it with the rule
/// broken. With `Cheat::None` it plays so, fairly, at the same pace.
class Cheater {
public:
    Cheater(App& app, Cheat cheat, std::uint64_t seed, std::vector<std::string> deck)
        : app(app), cheat(cheat), random(seed), deck(std::move(deck)) {}

    /// Whether it plays the cards, in place of the scripted player.
    bool PlaysCards() const { return cheat != Cheat::Profile && cheat != Cheat::Fix; }
    /// Call after each frame of its phone.
    void Act();

private:
    void PlayCard();
    void Deploy(match::GameCard& played);
    /// Somewhere in its own half.
    Vector3 OwnPlace();
    void SendFixes();

    App& app;
    const Cheat cheat;
    Random random;
    const std::vector<std::string> deck;
    Ref<match::GameCard> slot;
    Micros nextAt = 0;
};

}  // namespace zq::duel
