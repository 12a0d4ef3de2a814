#include <fmt/core.h>
#include <malloc.h>
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <filesystem>

#include "apps/server/replay_judge.h"
#include "server/backend/backend.h"
#include "server/net/http_server.h"
#include "server/util/log.h"

namespace {

using namespace zq::server;

/// Every connection is a file, and the usual soft limit is a thousand.
void AllowManyFiles() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

void Serve(const std::string& data, const std::string& config, const HttpServer::Options& options) {
    Settings settings = config.empty() ? Settings{} : Settings::Load(config);
    std::filesystem::create_directories(data);
    Backend backend(Economy::Load(), std::move(settings), OpenStore(data + "/" + kDatabaseFile));
    // Results are paid by the battles that the rooms saw, not by a phone's word.
    backend.battles = std::make_shared<BattleBook>([] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    });
    // The seats of a room battle are the players as the back-end holds them, not as they say.
    backend.seatRecords = std::make_shared<SeatRecords>();
    // Two results that cannot both be true are settled by playing the battle again.
    backend.battles->SetJudge(std::make_shared<ReplayJudge>(backend.settings));
    if (const int handedBack = backend.HandBackRoomStakes()) {
        LogInfo(fmt::format(
            "Handed back the stakes of {} players whose room battles were under way", handedBack));
    }

    AllowManyFiles();
    // Otherwise each batch of answers gives its memory back and the next one faults it in again.
    mallopt(M_TRIM_THRESHOLD, 16 << 20);
    // A closed log or a file size limit should fail one write, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    HttpServer server(backend, options);
    server.StopOnSignals();
    LogInfo("Listening on " + server.Url());
    if (server.Capacity() < backend.settings.limits.connections) {
        LogInfo(fmt::format("At most {} connections, for the process may open no more files",
                            server.Capacity()));
    }
    server.Run();
}

}  // namespace

int main(int argc, char** argv) {
    std::string data;
    std::string config;
    HttpServer::Options options;
    CLI::App flags("Serves Zentor Quell's back-end and rooms to games started with --server URL.");
    flags.add_option("--data", data, "The folder of the players' database")
        ->type_name("DIR")
        ->required();
    flags.add_option("--listen", options.listen, "The address to listen on")
        ->type_name("HOST:PORT")
        ->capture_default_str();
    flags.add_option("--config", config, "A settings file; see docs/server.md")->type_name("FILE");
    flags.add_flag("--allow-plain-text", options.allowPlainText,
                   "Listen beyond loopback without a certificate");
    try {
        flags.parse(argc, argv);
        Serve(data, config, options);
    } catch (const CLI::CallForHelp& help) {
        return flags.exit(help);
    } catch (const std::exception& error) {
        LogError(error.what());
        return 1;
    }
    LogInfo("Stopped");
}
