#pragma once

#include <deque>
#include <optional>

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
    /// As each result page shows it: "win", "loss", "draw", "left", or "unfinished".
    std::array<std::string, 2> results;
    /// The phone rebuilt to cheat, 0 for a and 1 for b, if any.
    std::optional<int> cheater;
    /// Of each phone, the step in which its battle ended.
    std::array<int, 2> lastSteps{};
    /// By phone, what the judge's replay came to, in the form of `results`; none when it told
    /// nothing or was not asked.
    std::optional<std::array<std::string, 2>> judged;
    /// The first step after which a phone knew that the other, or it, was no longer in the room;
    /// the phones are compared up to it. 0 without a leave.
    int leaveStep = 0;
    /// The step after which the built-in opponent took over on each phone, 1 for before the
    /// first; 0 when it never did.
    std::array<int, 2> takeoverStep{};
    /// The phones on which the battle never ran a step.
    std::string unstarted;
    int towersFallen = 0;
    int firstFallStep = 0;  ///< 0 when no tower fell.
    /// For how long each phone's battle stood still, waiting for the other, in real seconds.
    std::array<float, 2> waited{};
    /// How far each phone's battle fell behind the first start, in real seconds, at game over.
    std::array<float, 2> lost{};
    /// The most match time that one frame of each phone ran, leaving out the first ten seconds
    /// and the second after each hold or stall.
    std::array<float, 2> leap{};
    std::array<int, 2> warnings{};
    std::vector<std::string> firstWarnings;  ///< The first few of each phone, by its letter.
    float seconds = 0;                       ///< From the meeting to the end, in real time.
    std::vector<std::string> errors;
    std::array<std::vector<std::string>, 2> decks;
    std::array<std::string, 2> generals;
    std::array<std::string, 2> traces;
    /// When a judge was asked: whether its replay of what the room relayed ended as both phones
    /// did, and how long it took in real time.
    std::optional<bool> isJudgedAlike;
    float judgeSeconds = 0;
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
        std::optional<Cheater> cheater;
        bool isWatched = false;
        bool isOver = false;
        int steps = 0;
        float clock = 0;  ///< After the last frame.
        /// The real instants at which the clock would have read 0 had it always kept pace: as its
        /// first step tells, and as its last.
        std::optional<Micros> startedAt;
        Micros endedAt = 0;
        /// By step. A phone whose start instant has passed when its battle scene comes in may run
        /// its first steps before they can be watched.
        std::deque<std::pair<int, Snapshot>> uncompared;
    };

    void Watch(int index);
    /// The room has told this phone that one of the two is gone.
    static bool KnowsOfALeave();
    void OnStep(int index);
    void NoteLeap(int index);
    void Compare();
    void Conclude();

    PhonePair phones;
    std::array<Side, 2> sides;
    Outcome outcome;
};

}  // namespace zq::duel
