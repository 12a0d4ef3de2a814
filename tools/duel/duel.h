#pragma once

#include <deque>

#include "tools/duel/phone_pair.h"
#include "tools/duel/scripted_player.h"
#include "tools/duel/snapshot.h"

namespace zq::duel {

/// How one duel went. Pairs are phone a and then phone b.
struct Outcome {
    bool Agreed() const { return difference.empty(); }

    std::uint64_t seed = 0;
    /// The first step, army and field in which the phones differed.
    std::string difference;
    int steps = 0;
    std::string winner;  ///< "a", "b" or "draw", as phone a saw it.
    int towersFallen = 0;
    int firstFallStep = 0;  ///< 0 when no tower fell.
    /// For how long each phone's battle stood still, waiting for the other, in real seconds.
    std::array<float, 2> waited{};
    float seconds = 0;  ///< From the meeting to the end, in real time.
    std::vector<std::string> errors;
    std::array<std::vector<std::string>, 2> decks;
    std::array<std::string, 2> generals;
    std::array<std::string, 2> traces;
};

/// One match between two scripted players, in which the phones' worlds are compared after every
/// simulation step. All that happens follows from the seed and the conditions.
class Duel {
public:
    Duel(std::shared_ptr<const Content> content, std::uint64_t seed,
         const Conditions& conditions = {});

    /// Meets and plays to the end.
    Outcome Play();
    /// For whoever wants to meddle: call `Phones().Meet()`, and then this until it returns false.
    bool RunFrame();
    PhonePair& Phones() { return phones; }
    /// The first difference found so far, or "".
    const std::string& Difference() const { return outcome.difference; }

    bool keepsTraces = false;
    /// Called after every frame of either phone, until the battle is over.
    std::function<void()> afterFrame;

private:
    struct Side {
        ScriptedPlayer player;
        bool isWatched = false;
        bool isOver = false;
        int steps = 0;
        /// By step. A phone whose start instant has passed when its battle scene comes in may run
        /// its first steps before they can be watched.
        std::deque<std::pair<int, Snapshot>> uncompared;
    };

    void Watch(int index);
    void OnStep(int index);
    void Compare();
    void Conclude();

    PhonePair phones;
    std::array<Side, 2> sides;
    Outcome outcome;
};

}  // namespace zq::duel
