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
    /// An eager player also plays, at once and without a pause, whatever it can pay for at the
    /// moments at which the phones are most likely to disagree: as soon as play starts, as soon as
    /// a wait for the other phone ends, and just before time-up.
    ScriptedPlayer(App& app, std::uint64_t seed, bool isEager = false)
        : app(app), finger(app), random(seed), isEager(isEager) {}

    /// Call after each frame of the phone.
    void Act();

private:
    enum class Step { Choose, Press, Drag, Release };

    /// Whether this frame is one of the eager player's moments. Call once a frame.
    bool IsMoment();
    /// A card that the player can pay for now, if any.
    Ref<match::GameCard> Affordable();
    bool TryToPress();
    Vector3 PlaceFor(const data::Card& card);
    void Pause(float shortest, float longest);

    App& app;
    headless::Finger finger;
    Random random;
    const bool isEager;
    Step step = Step::Choose;
    Micros resumeAt = 0;
    Ref<match::GameCard> slot;
    int placesTried = 0;
    /// Plays the card in hand without a pause.
    bool isHurried = false;
    bool hasPlayed = false;
    bool wasWaiting = false;
    bool isTimeUpNear = false;
};

}  // namespace zq::duel
