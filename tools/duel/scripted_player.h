#pragma once

#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "platform/headless/finger.h"

namespace zq::data {
struct Card;
}
namespace zq::match {
class GameCard;
}

namespace zq::duel {

/// Plays one phone's battle with a finger. It picks any card of its hand, saves up for it and drags
/// it somewhere: half the time to where it is needed, and otherwise anywhere at all. Where the game
/// refuses the card, it tries another place.
class ScriptedPlayer {
public:
    ScriptedPlayer(App& app, std::uint64_t seed) : app(app), finger(app), random(seed) {}

    /// Call after each frame of the phone.
    void Act();

private:
    enum class Step { Choose, Press, Drag, Release };

    bool TryToPress();
    Vector3 PlaceFor(const data::Card& card);
    void Pause(float shortest, float longest);

    App& app;
    headless::Finger finger;
    Random random;
    Step step = Step::Choose;
    Micros resumeAt = 0;
    Ref<match::GameCard> slot;
    int placesTried = 0;
};

}  // namespace zq::duel
