// zentor-fuzz: feeds hostile opponent messages to a phone in one live battle after another. It is
// meant for the sanitizer build; the last seed that it printed replays whatever stopped it.

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "tools/duel/message_fuzzer.h"
#include "tools/run_tool.h"

namespace {

constexpr float kLongestBattleSeconds = 240;
/// Real seconds after which a battle counts as hung, and the alarm ends the program.
constexpr unsigned kPatienceSeconds = 300;

int Fuzz(std::uint64_t seed, int seconds) {
    using Clock = std::chrono::steady_clock;
    const auto content = zq::Content::Load(zq::Content::GameFolders());
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    long messages = 0;
    do {
        zq::Log::Info("seed {}", seed);
        alarm(kPatienceSeconds);
        zq::duel::MessageFuzzer fuzzer(content, seed++);
        const std::vector<std::string> errors = fuzzer.Run(kLongestBattleSeconds);
        if (!errors.empty()) throw std::runtime_error(errors.front());
        messages += fuzzer.MessagesSent();
    } while (Clock::now() < end);
    zq::Log::Info("{} messages did no harm", messages);
    return 0;
}

}  // namespace

int main(int count, char** arguments) {
    std::uint64_t seed = 1;
    int seconds = 600;
    CLI::App flags("Feeds hostile opponent messages to a phone in one live battle after another.");
    flags.add_option("--seed", seed, "Of the first battle")->capture_default_str();
    flags.add_option("--seconds", seconds, "Begins no battle after this long")
        ->capture_default_str();
    return zq::RunTool(flags, count, arguments, [&] { return Fuzz(seed, seconds); });
}
