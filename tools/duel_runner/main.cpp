// zentor-duel: plays headless phones against each other and compares them at every step.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "tools/duel/duel.h"
#include "tools/duel/judgement.h"
#include "tools/run_tool.h"

namespace zq::duel {
namespace {

// A difference is recorded only while the exit code is still 0, whereas a failure overwrites
// whatever is there.
constexpr int kExitDifference = 1;
constexpr int kExitFailure = 2;

struct Options {
    std::uint64_t seed = 1;
    int matches = 1;
    int jobs = 1;
    Conditions conditions;
    std::string traceFolder;
    bool judges = false;
    std::string cheat;
};

// The flags keep references into `options` and write there when the command line is parsed, so
// `options` must outlive the parsing.
void AddFlags(CLI::App& flags, Options& options) {
    Conditions& conditions = options.conditions;
    const auto milliseconds = CLI::Range(0, 4000);
    // Defaults apply only to options added after this call, so it has to come first. It makes the
    // help text show each option's initial value.
    flags.option_defaults()->always_capture_default();
    flags.add_option("--seed", options.seed, "Match i uses this seed plus i");
    flags.add_option("--matches", options.matches, "How many to play")
        ->check(CLI::Range(1, 100'000'000));
    flags.add_option("--jobs", options.jobs, "How many to play at once")->check(CLI::Range(1, 256));
    flags.add_option("--rtt", conditions.roundTrip, "The round trip between the phones, in ms")
        ->check(milliseconds);
    flags.add_option("--jitter", conditions.jitter, "The most that chance adds to it, in ms")
        ->check(milliseconds);
    flags.add_option("--fps", conditions.framesPerSecond, "The two phones' frame rates: A,B")
        ->delimiter(',')
        ->check(CLI::Range(1, 1000));
    flags.add_option("--start-lag", conditions.startLag, "How late one phone starts, in ms")
        ->check(milliseconds);
    flags
        .add_option("--hold", conditions.hold,
                    "Now and then the network holds all that goes one way, or both, for up to "
                    "this long, in ms")
        ->check(CLI::Range(0, 60'000));
    flags.add_option("--one-way", conditions.oneWay, "Extra delay towards one phone only, in ms")
        ->check(milliseconds);
    flags
        .add_option("--stall", conditions.stall,
                    "Now and then one phone's whole process stands still for up to this long, "
                    "in ms")
        ->check(CLI::Range(0, 60'000));
    flags.add_flag("--mute-clock", conditions.mutesClock,
                   "From a moment in mid-battle one phone's clock reports are lost, while its "
                   "connection stays up");
    flags
        .add_option("--lose-clock", conditions.losesClock,
                    "The network loses one clock report in this many; 0 loses none")
        ->check(CLI::Range(0, 1'000'000));
    flags
        .add_option("--cut", conditions.cut,
                    "From this match time on, in ms, one phone's connection is gone for good; 0 "
                    "never")
        ->check(CLI::Range(0, 600'000));
    flags.add_option("--trace", options.traceFolder, "Write SEED.a and SEED.b into this folder");
    flags.add_flag("--lose-deploy", conditions.losesFirstDeploy,
                   "The network loses the first deploy");
    flags.add_flag("--judge", options.judges,
                   "Also replay each match from what the room relayed, on a third phone that "
                   "plays neither side and must end as both phones did");
    flags
        .add_option("--cheat", options.cheat,
                    "One phone, which the seed picks, is rebuilt to break one rule: energy, level, "
                    "card, hand, profile, past, zone or fix; none plays fairly in the same way")
        ->check([](const std::string& name) {
            // An empty string accepts the name, and any other text rejects the command line with
            // that message. Play relies on this when it dereferences CheatNamed without a test.
            return CheatNamed(name) ? std::string() : "no such cheat: " + name;
        });
    flags.add_flag("--eager", conditions.isEager,
                   "Each side plays as soon as it can: as soon as play starts, as soon as a wait "
                   "for the other phone ends, and just before time-up");
}

/// Card names are plain words, so nothing in the line needs escaping.
std::string JsonLine(const Outcome& outcome) {
    // The separator carries the inner quotes and the format the outer ones: Tank and Drone become
    // ["Tank","Drone"]. No names at all give [""], a list with one empty string.
    const auto list = [](const auto& names) {
        return fmt::format(R"(["{}"])", fmt::join(names, R"(",")"));
    };
    // Doubled braces print as single ones. The arguments must keep the order of the placeholders,
    // since nothing else ties a value to its key.
    return fmt::format(R"({{"seed":{},"agreed":{},"steps":{},"winner":"{}","results":{},)"
                       R"("leaveStep":{},"takeoverStep":[{},{}],"towersFallen":{},)"
                       R"("firstFallStep":{},)"
                       R"("waited":[{:.2f},{:.2f}],"lost":[{:.2f},{:.2f}],"leap":[{:.2f},{:.2f}],)"
                       R"("seconds":{:.1f},"errors":{},"warnings":[{},{}],"decks":[{},{}],)"
                       R"("generals":{}}})",
                       outcome.seed, outcome.Agreed(), outcome.steps, outcome.winner,
                       list(outcome.results), outcome.leaveStep, outcome.takeoverStep[0],
                       outcome.takeoverStep[1], outcome.towersFallen, outcome.firstFallStep,
                       outcome.waited[0], outcome.waited[1], outcome.lost[0], outcome.lost[1],
                       outcome.leap[0], outcome.leap[1], outcome.seconds, outcome.errors.size(),
                       outcome.warnings[0], outcome.warnings[1], list(outcome.decks[0]),
                       list(outcome.decks[1]), list(outcome.generals));
}

// Returns a fragment that begins with a comma, or nothing, for Report to put inside the object
// from JsonLine. Without a judge the judge's keys are left out altogether, while a judge that
// reached no result prints null.
std::string JudgedJson(const Outcome& outcome) {
    std::string json;
    if (outcome.cheater) json += fmt::format(R"(,"cheater":"{}")", "ab"[*outcome.cheater]);
    if (!outcome.isJudgedAlike) return json;
    const std::string judged =
        outcome.judged ? fmt::format(R"(["{}"])", fmt::join(*outcome.judged, R"(",")")) : "null";
    return json + fmt::format(R"(,"judgedAlike":{},"judgeSeconds":{:.2f},"judged":{})",
                              *outcome.isJudgedAlike, outcome.judgeSeconds, judged);
}

/// Shares the matches among threads, and reports them in the order of their seeds.
class Runner {
public:
    explicit Runner(Options options) : options(std::move(options)) {}

    // The folder must exist before any match ends, because opening a trace file does not create
    // it. All threads are joined before the exit code is read. With more jobs than matches, the
    // surplus threads find no number left and end at once.
    int Run() {
        if (!options.traceFolder.empty()) std::filesystem::create_directories(options.traceFolder);
        std::vector<std::thread> threads;
        for (int i = 0; i < options.jobs; ++i) threads.emplace_back(&Runner::Work, this);
        for (std::thread& thread : threads) thread.join();
        return exitCode;
    }

private:
    void Work() {
        // The atomic increment gives each thread a number of its own. With --seed 10 and --matches
        // 3, the seeds are 10, 11 and 12, whichever thread plays them.
        for (int match = nextMatch++; match < options.matches; match = nextMatch++) {
            const std::uint64_t seed = options.seed + match;
            try {
                Report(match, Play(seed));
            } catch (const std::exception& error) {
                // An exception that left a thread's function would terminate the program, so it
                // ends here. Moving nextMatch to the end stops all threads from starting another
                // match, while those already in play finish.
                Log::Error("seed {}: {}", seed, error.what());
                nextMatch = options.matches;
                exitCode = kExitFailure;
            }
        }
    }

    // Runs on several threads at once, so it changes no member: the conditions are copied before
    // the cheat is set, and each match has its own Duel.
    Outcome Play(std::uint64_t seed) const {
        Conditions conditions = options.conditions;
        if (!options.cheat.empty()) {
            conditions.hasCheater = true;
            conditions.cheat = *CheatNamed(options.cheat);
        }
        Duel duel(content, seed, conditions);
        // Both switches are set before the duel is played, because the traces and the relayed
        // messages are gathered during play.
        duel.keepsTraces = !options.traceFolder.empty();
        duel.Phones().keepsRelayed = options.judges;
        Outcome outcome = duel.Play();
        for (int index = 0; duel.keepsTraces && index < 2; ++index) {
            const std::string path =
                fmt::format("{}/{}.{}", options.traceFolder, seed, "ab"[index]);
            // The flush forces the text out before the stream is tested. Without it, a full disk
            // would show only when the temporary stream closes, and nobody would notice.
            if (!(std::ofstream(path) << outcome.traces[index] << std::flush)) {
                throw std::runtime_error("cannot write " + path);
            }
        }
        // The outcome may wait in `unreported` for earlier matches, so the traces, already written
        // if wanted, are dropped first.
        outcome.traces = {};
        if (options.judges) Judge(duel.Phones(), outcome);
        return outcome;
    }

    // Needs the phones as the finished duel left them, so Play calls it while its Duel still
    // exists.
    void Judge(PhonePair& phones, Outcome& outcome) const {
        const Judgement judgement = Replay(content, phones.Relayed(), {}, {}, {}, phones.Records());
        const bool isLeft = std::ranges::count(outcome.results, "left") > 0;
        // Of a cheat, the judge must side with the honest phone.
        if (outcome.cheater) {
            // The phones are numbered 0 and 1, so a cheater 0 makes 1 the honest one. If somebody
            // left such a battle, the judge must reach no outcome; otherwise it is held against
            // the honest phone's own last step.
            const int honest = 1 - *outcome.cheater;
            outcome.isJudgedAlike =
                isLeft ? !judgement.outcome
                       : EndsAsPlayedOn(judgement, phones, honest, outcome.lastSteps[honest]);
        } else {
            outcome.isJudgedAlike = EndsAsPlayed(judgement, phones, outcome.steps, isLeft);
        }
        outcome.judged = ResultsByPhone(judgement, phones);
        outcome.judgeSeconds = judgement.seconds;
        // The judge's errors join the phones' own, so they count in the "errors" of the JSON line.
        // Report logs just the first of them all.
        for (const std::string& error : judgement.errors) outcome.errors.push_back(error);
    }

    // The lock is held while printing too, which keeps lines whole and in order. If match 2 ends
    // before match 1, it waits in the map, and the arrival of match 1 prints both. A number that
    // never arrives holds back all higher ones.
    void Report(int match, Outcome outcome) {
        const std::lock_guard lock(reporting);
        unreported.emplace(match, std::move(outcome));
        for (; unreported.contains(nextReport); ++nextReport) {
            const Outcome next = std::move(unreported.extract(nextReport).mapped());
            std::string line = JsonLine(next);
            // Inserts before the last character, the closing brace, so the fragment becomes part
            // of the same object.
            line.insert(line.size() - 1, JudgedJson(next));
            fmt::print("{}\n", line);
            // Output to a pipe or a file is buffered, so without this a reader would get the lines
            // late and in blocks.
            std::fflush(stdout);
            if (!next.errors.empty()) Log::Error("seed {}: {}", next.seed, next.errors.front());
            for (const std::string& warning : next.firstWarnings) {
                Log::Warning("seed {}: {}", next.seed, warning);
            }
            // The value is optional, and an unset one does not equal false, so a match that was
            // not judged passes. Testing with `!` would confuse the two.
            if (next.isJudgedAlike == false) {
                Log::Error("seed {}: the judge's replay ends otherwise", next.seed);
                if (exitCode == 0) exitCode = kExitDifference;
            }
            if (!next.unstarted.empty()) {
                Log::Error("seed {}: the battle never started on {}", next.seed,
                           fmt::join(next.unstarted, " and "));
                exitCode = kExitFailure;
            }
            // A rebuilt phone plays another battle, and may.
            if (next.Agreed() || next.cheater) continue;
            Log::Error("seed {}: the phones differ at {}", next.seed, next.difference);
            if (exitCode == 0) exitCode = kExitDifference;
        }
    }

    const Options options;
    // Loaded once and shared by all matches, which can only read it.
    const std::shared_ptr<const Content> content = Content::Load(Content::GameFolders());
    std::atomic<int> nextMatch = 0;
    // Atomic because Work sets it without holding `reporting`.
    std::atomic<int> exitCode = 0;
    // Guards `unreported`, `nextReport` and the order of the output.
    std::mutex reporting;
    std::map<int, Outcome> unreported;
    int nextReport = 0;
};

}  // namespace
}  // namespace zq::duel

int main(int count, char** arguments) {
    using namespace zq::duel;
    Options options;
    CLI::App flags("Plays headless phones against each other and compares them at every step.");
    AddFlags(flags, options);
    // The Runner is built when this is called, so it takes the options as they stand then. They
    // are moved out, so this serves for one call only.
    const auto run = [&] { return Runner(std::move(options)).Run(); };
    return zq::RunTool(flags, count, arguments, run, kExitFailure);
}
