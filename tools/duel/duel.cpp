/*
 * Runs two phones through one seeded battle and compares their worlds step by step. RunFrame
 * advances one phone, hooks into its battle through Watch once that exists, and then lets its
 * player or cheater act. Steps that finish reach OnStep, which queues a snapshot by step number
 * for Compare to match with the other phone's. Play repeats this until both battles are over or
 * time runs out, and Conclude then fills in the Outcome. A difference or a leave ends the
 * comparing but not the battle.
 */
#include "tools/duel/duel.h"

#include "game/data/application_model.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_over_manager.h"
#include "game/net/photon_manager.h"

namespace zq::duel {
namespace {

using match::ArmyTimeManager;
using match::GameOverManager;

/// Sudden death has felled any tower long before this, even on a network that halves the pace.
constexpr Micros kLongestDuel = 1800 * kMicrosPerSecond;
/// Until the back-end has answered and the result page is up, so that their errors count too.
constexpr float kSecondsAfterGameOver = 3;
constexpr int kTowers = 6;
/// A leap in the opening belongs to the start, whose steps are settled apart.
constexpr float kLeapsCountFrom = 10;

// Counts both sides together: with 3 and 2 standing, 6 - 3 - 2 = 1 has fallen. It needs a current
// App with a battle, as the referee is dereferenced unchecked.
int FallenTowers() {
    const GameOverManager& referee = *GameOverManager::instance();
    return kTowers - referee.GetPlayer1TowersNum() - referee.GetPlayer2TowersNum();
}

}  // namespace

// The sides hold references to the phones' apps, so `phones` must stay declared before `sides`.
// Each actor has its own seed: for duel seed 5 the players get ~10 and ~11, and a cheater ~17.
Duel::Duel(std::shared_ptr<const Content> content, std::uint64_t seed, const Conditions& conditions)
    : phones(std::move(content), seed, conditions),
      sides{Side{{phones[0].app, ~(2 * seed), conditions.isEager}},
            Side{{phones[1].app, ~(2 * seed + 1), conditions.isEager}}} {
    outcome.seed = seed;
    if (!conditions.hasCheater) return;
    const int index = phones.CheaterIndex();
    outcome.cheater = index;
    sides[index].cheater.emplace(phones[index].app, conditions.cheat, ~(2 * seed + 7),
                                 phones[index].deck);
}

Outcome Duel::Play() {
    phones.Meet();
    while (RunFrame()) continue;
    // These frames bypass Duel::RunFrame, so no player or cheater acts in them, though OnStep
    // stays subscribed.
    phones.RunFor(kSecondsAfterGameOver);
    Conclude();
    // Moves the outcome out, so a Duel yields its result once.
    return std::move(outcome);
}

bool Duel::RunFrame() {
    const int index = phones.RunFrame();
    // Tried again after each frame of this phone until its battle clock exists.
    if (!sides[index].isWatched) Watch(index);
    // A battle that ends without its seat ends between steps.
    // Its clock stood still since its last step, and what real time has run since is lost.
    if (sides[index].isWatched && !sides[index].isOver) {
        const auto [isOver, clock] = phones[index].Ask([] {
            const GameOverManager* referee = GameOverManager::instance();
            const ArmyTimeManager* time = ArmyTimeManager::instance();
            return std::pair(referee && referee->IsGameOver(),
                             time ? time->GetTimeSinceLevelLoad().ToFloat() : 0.0f);
        });
        sides[index].isOver = isOver;
        // Repeats the sum in OnStep, for a battle whose end no step reported.
        if (isOver) sides[index].endedAt = phones.Now() - ToMicros(clock);
    }
    if (sides[index].isWatched) NoteLeap(index);
    Side& side = sides[index];
    // The scripted player keeps playing the cards beside a Profile or Fix cheater, so exactly one
    // of the two plays them.
    if (!side.cheater || !side.cheater->PlaysCards()) side.player.Act();
    if (side.cheater) side.cheater->Act();
    if (afterFrame) afterFrame();
    return !(sides[0].isOver && sides[1].isOver) && phones.Now() < kLongestDuel;
}

// The battle scene comes in at the end of a frame, so this is before its first step.
void Duel::Watch(int index) {
    App& app = phones[index].app;
    const App::Scope scope(app);
    if (!ArmyTimeManager::instance()) return;
    sides[index].isWatched = true;
    ArmyTimeManager::instance()->OnStepFinished.Subscribe(app, [this, index] { OnStep(index); });
    net::PhotonManager::instance()->OnOpponentLeftEarly.Subscribe(app, [this, index] {
        // A takeover before the first step is stored as 1, because 0 means that there was none.
        outcome.takeoverStep[index] = std::max(ArmyTimeManager::instance()->StepCount(), 1);
    });
}

void Duel::NoteLeap(int index) {
    Side& side = sides[index];
    if (side.isOver) return;
    const float clock = phones[index].Ask([] {
        const ArmyTimeManager* time = ArmyTimeManager::instance();
        return time ? time->GetTimeSinceLevelLoad().ToFloat() : 0.0f;
    });
    // The clock is stored before the filters below, so a frame they skip does not add its time to
    // the next leap. From 12.0 to 12.5 counts as 0.5.
    const float before = std::exchange(side.clock, clock);
    if (before < kLeapsCountFrom || phones.HasJustHadMishap()) return;
    outcome.leap[index] = std::max(outcome.leap[index], clock - before);
}

bool Duel::KnowsOfALeave() {
    return data::ApplicationModel::instance()->isOpponentLeft ||
           GameOverManager::instance()->ShownResult() == "left";
}

// Opens no scope of its own, so it relies on the stepping phone's app being the current one.
void Duel::OnStep(int index) {
    Side& side = sides[index];
    side.steps = ArmyTimeManager::instance()->StepCount();
    // Now less the clock is when the clock would have read 0. At 50 s with 40 s on it that is 10
    // s; if the battle falls 2 s behind, it becomes 12 s, and Conclude reports the 2 s as lost.
    const Micros startAt =
        phones.Now() - ToMicros(ArmyTimeManager::instance()->GetTimeSinceLevelLoad().ToFloat());
    if (!side.startedAt) side.startedAt = startAt;
    // Comes before isOver is refreshed, so the step that ends the battle still counts and later
    // ones do not.
    if (!side.isOver) side.endedAt = startAt;
    side.isOver = GameOverManager::instance()->IsGameOver();
    if (keepsTraces) AppendTrace(side.steps, outcome.traces[index]);
    if (index == 0 && outcome.firstFallStep == 0 && FallenTowers() > 0) {
        outcome.firstFallStep = side.steps;
    }
    // From then on each phone plays a battle of its own.
    if (outcome.leaveStep == 0 && KnowsOfALeave()) {
        outcome.leaveStep = side.steps;
        for (Side& each : sides) {
            std::erase_if(each.uncompared,
                          [&](const auto& step) { return step.first >= outcome.leaveStep; });
        }
    }
    // No snapshot is taken after a difference or a leave, so the first difference found is the one
    // kept.
    if (!outcome.Agreed() || outcome.leaveStep != 0) return;
    side.uncompared.emplace_back(side.steps, TakeSnapshot());
    Compare();
}

// Brings both queues to the same step and compares one pair. If a holds 3, 4, 5 and b starts at 5,
// a drops 3 and 4. One pair per call is enough, as each OnStep queues one snapshot.
void Duel::Compare() {
    auto& [a, b] = sides;
    for (auto* side : {&a, &b}) {
        const auto& other = (side == &a ? b : a).uncompared;
        while (!side->uncompared.empty() && !other.empty() &&
               side->uncompared.front().first < other.front().first) {
            side->uncompared.pop_front();
        }
    }
    if (a.uncompared.empty() || b.uncompared.empty()) return;
    if (const auto found =
            FindDifference(a.uncompared.front().second, b.uncompared.front().second)) {
        // The phone that is behind has just queued the compared step, so the smaller count names
        // it: with a at 120 and b at 118, step 118.
        outcome.difference = fmt::format("step {}, {}", std::min(a.steps, b.steps), *found);
    }
    a.uncompared.pop_front();
    b.uncompared.pop_front();
}

void Duel::Conclude() {
    const auto& [a, b] = sides;
    outcome.steps = a.steps;
    outcome.lastSteps = {a.steps, b.steps};
    for (int index = 0; index < 2; ++index) {
        if (sides[index].steps == 0) outcome.unstarted += "ab"[index];
    }

    outcome.seconds = ToSeconds(phones.Now());
    for (int index = 0; index < 2; ++index) {
        Phone& phone = phones[index];
        // Null when the battle scene never came in; the wait is then 0.
        const ArmyTimeManager* clock = phone.Ask(ArmyTimeManager::instance);
        outcome.waited[index] = clock ? phone.Ask([clock] { return clock->SecondsWaited(); }) : 0;
        if (a.startedAt && b.startedAt && sides[index].isOver) {
            // Both phones are measured from the earlier of the two starts, so a late start counts
            // as lost time too.
            outcome.lost[index] =
                ToSeconds(sides[index].endedAt - std::min(*a.startedAt, *b.startedAt));
        }
        outcome.warnings[index] = phone.Log().warnings;
        for (const std::string& warning : phone.Log().firstWarnings) {
            outcome.firstWarnings.push_back(fmt::format("{}: {}", "ab"[index], warning));
        }
        const std::string shown = phone.Ask([] {
            const GameOverManager* referee = GameOverManager::instance();
            return std::string(referee ? referee->ShownResult() : "");
        });
        outcome.results[index] = shown.empty() ? "unfinished" : shown;
        // A phone that ends without its seat ends between steps, and the other plays on.
        if (shown == "left" && outcome.leaveStep == 0) outcome.leaveStep = sides[index].steps;
        outcome.decks[index] = phone.deck;
        outcome.generals[index] = phone.general;
        for (const std::string& error : phone.Log().errors) outcome.errors.push_back(error);
    }

    // Both ran to the end of the same battle, unless one of them left it.
    const bool isLeft = outcome.leaveStep != 0;
    // Compare sees only steps that both phones ran, so a battle that stopped early on one of them
    // shows up here.
    if (outcome.Agreed() && outcome.unstarted.empty() && !isLeft &&
        (a.steps != b.steps || !a.isOver || !b.isOver)) {
        const auto end = [](const Side& side) {
            return fmt::format("{} at step {}", side.isOver ? "over" : "not over", side.steps);
        };
        outcome.difference = fmt::format("the battle is {} on a and {} on b", end(a), end(b));
    }

    const App::Scope scope(phones[0].app);
    const GameOverManager* referee = GameOverManager::instance();
    // Counts standing towers as phone a sees them: 2 against 3 gives -1, a win for b.
    const int lead = referee ? referee->GetPlayer1TowersNum() - referee->GetPlayer2TowersNum() : 0;
    outcome.winner = lead == 0 ? "draw" : (lead > 0 ? "a" : "b");
    outcome.towersFallen = referee ? FallenTowers() : 0;
}

}  // namespace zq::duel
