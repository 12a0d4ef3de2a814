// zentor-monkey: lets random players loose on the whole headless game.

#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "tools/monkey/rampage.h"
#include "tools/run_tool.h"

namespace zq::monkey {
namespace {

constexpr int kExitFinding = 1;
constexpr int kExitFailure = 2;
/// Of real time. A round takes about one, and twenty under the sanitizers.
constexpr unsigned kSecondsUntilHang = 280;

struct Options {
    std::uint64_t seed = 1;
    int runs = 1;
    int minutes = 60;
    int jobs = 1;
    bool printsDiary = false;
    bool printsControls = false;
};

void AddFlags(CLI::App& flags, Options& options) {
    // Must come before the options, as these defaults apply only to options added later.
    flags.option_defaults()->always_capture_default();
    flags.add_option("--seed", options.seed, "Run i uses this seed plus i");
    flags.add_option("--runs", options.runs, "How many")->check(CLI::Range(1, 1'000'000));
    flags.add_option("--minutes", options.minutes, "The game time of each, at least")
        ->check(CLI::Range(1, 1'000'000));
    flags.add_option("--jobs", options.jobs, "How many to run at once")->check(CLI::Range(1, 256));
    flags.add_flag("--diary", options.printsDiary, "Print every gesture, incident and log line");
    flags.add_flag("--controls", options.printsControls,
                   "Also list the controls that were touched");
}

/// The parts of a `Coverage`, in the order of the report.
constexpr std::pair<const char*, Coverage::Counts Coverage::*> kSections[] = {
    {"events", &Coverage::events}, {"pages", &Coverage::pages}, {"controls", &Coverage::controls}};

/// Gives each run a process of its own, so that a crash or a hang is a finding like any other.
class Runner {
public:
    explicit Runner(Options options) : options(options) {}

    int Run() {
        for (int run = 0; run < options.runs; ++run) {
            // With 4 jobs, the fifth run starts only when one of the first four has ended.
            if (int(children.size()) == options.jobs) AwaitChild();
            StartChild(options.seed + run);
        }
        while (!children.empty()) AwaitChild();
        PrintReport();
        return findings == 0 ? 0 : kExitFinding;
    }

private:
    struct Child {
        std::uint64_t seed;
        std::FILE* counts;
    };

    // The file is opened before the fork so that both processes share it: the child writes its
    // counts there, and the parent reads them after the child's end. When no file can be made, the
    // fork is skipped and the same error is thrown.
    void StartChild(std::uint64_t seed) {
        std::FILE* counts = std::tmpfile();
        const pid_t process = counts ? fork() : -1;
        if (process < 0) throw std::runtime_error("cannot start a run");
        // Exiting here keeps the child out of the loop in Run, where it would start children of
        // its own and print a report.
        if (process == 0) std::exit(Play(seed, counts));
        children[process] = {seed, counts};
    }

    int Play(std::uint64_t seed, std::FILE* counts) const {
        const auto print = [](const std::string& line) { fmt::print(stderr, "{}\n", line); };
        Rampage rampage(content, seed, options.printsDiary ? Monkey::Diary(print) : nullptr);
        int exitCode = 0;
        try {
            // Looks at the clock only between rounds, so the last round may run past the minutes
            // asked for.
            while (rampage.Now() < kMicrosPerSecond * 60 * options.minutes) {
                // Each round winds the alarm anew. If it runs out, SIGALRM ends the process, and
                // AwaitChild reports the run as hung.
                alarm(kSecondsUntilHang);
                rampage.PlayRound();
            }
        } catch (const std::exception& finding) {
            Log::Error("seed {}: {}", seed, finding.what());
            exitCode = kExitFinding;
        }
        // Reached after a finding too, so such a run still adds its counts. A crash or a hang
        // during a round adds none.
        Coverage coverage = rampage.GetCoverage();
        coverage.events["minutes of game time"] = int(rampage.Now() / kMicrosPerSecond / 60);
        WriteCounts(coverage, counts);
        return exitCode;
    }

    // Writes section, count and name, as in "0 3 new window size" for three such events. The name
    // comes last because it may hold spaces.
    static void WriteCounts(const Coverage& coverage, std::FILE* file) {
        for (std::size_t section = 0; section < std::size(kSections); ++section) {
            for (const auto& [name, count] : coverage.*kSections[section].second) {
                fmt::print(file, "{} {} {}\n", section, count, name);
            }
        }
        std::fflush(file);
    }

    void AddCounts(std::FILE* file) {
        // The file position is shared with the child and stands at the end after its writing.
        std::rewind(file);
        int section = 0, count = 0;
        for (char name[512]; std::fscanf(file, "%d %d %511[^\n]", &section, &count, name) == 3;) {
            (total.*kSections[section].second)[name] += count;
        }
    }

    void AwaitChild() {
        int status = 0;
        // Takes whichever child ends first and frees its place among the jobs. At least one child
        // must be running, which both calls in Run ensure.
        const Child child = children.extract(wait(&status)).mapped();
        AddCounts(child.counts);
        std::fclose(child.counts);
        if (status == 0) return;
        ++findings;
        const char* ending = "failed";
        // A child that exits with a code other than zero has reported its own error and stays
        // "failed"; only a signal makes it "hung" or "crashed".
        if (WIFSIGNALED(status)) ending = WTERMSIG(status) == SIGALRM ? "hung" : "crashed";
        Log::Error("seed {0} {1}; replay it with --seed {0} --minutes {2} --diary", child.seed,
                   ending, options.minutes);
    }

    void PrintReport() const {
        for (const auto& [title, counts] : kSections) {
            fmt::print("{}\n", title);
            const bool listsAll = counts != &Coverage::controls || options.printsControls;
            for (const auto& [name, count] : total.*counts) {
                // Zero counts travel through the files too, so a control with no touches in any
                // run is named here even without --controls.
                if (count == 0) fmt::print("   never {}\n", name);
                if (count > 0 && listsAll) fmt::print("{:8} {}\n", count, name);
            }
        }
        fmt::print("{} of {} runs failed\n", findings, options.runs);
    }

    const Options options;
    // Loaded once, before the first fork, so each child inherits it instead of loading it again.
    const std::shared_ptr<const Content> content = Content::Load(Content::GameFolders());
    std::map<pid_t, Child> children;
    Coverage total;
    int findings = 0;
};

}  // namespace
}  // namespace zq::monkey

int main(int count, char** arguments) {
    using namespace zq::monkey;
    Options options;
    CLI::App flags("Lets random players loose on the whole game while its back-end fails.");
    AddFlags(flags, options);
    // The Runner copies the options, so it is made inside the lambda, once the flags have been
    // parsed.
    const auto run = [&] { return Runner(options).Run(); };
    return zq::RunTool(flags, count, arguments, run, kExitFailure);
}
