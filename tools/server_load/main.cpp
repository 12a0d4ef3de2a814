// The measurements of scripts/measure-server that wrk cannot make.

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <boost/asio/steady_timer.hpp>
#include <chrono>

#include "server/backend/backend.h"
#include "server/net/message_socket.h"
#include "server/util/json.h"
#include "server/util/secrets.h"
#include "tools/server_load/floods.h"

namespace {

using namespace zq::server;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double Percentile(std::vector<Clock::duration> times, double share) {
    std::ranges::sort(times);
    return std::chrono::duration<double, std::milli>(
               times.at(std::size_t(share * double(times.size()))))
        .count();
}

/// The median milliseconds of a world ranking for a player who is near its end.
double TimeRanking(const std::string& file, int players) {
    constexpr int kRuns = 2000;
    std::unique_ptr<Store> store = OpenStore(file);
    Dice dice(1);
    store->Begin();
    for (int i = 0; i < players; ++i) {
        Player player{.userId = std::to_string(i),
                      .name = "Rival",
                      .country = "US",
                      .medals = dice.Between(900, 5000)};
        store->AddPlayer(player);
    }
    store->Commit();

    Backend backend(Economy::Load(), {}, std::move(store));
    const Response login =
        backend.Handle({std::string(path::kDeviceLogin), "", ToText({{"deviceId", NewSecret()}})});
    const Request ranking{"/v1/event/GetMedalRanking", ParseObject(login.body)->at("token"),
                          R"({"isLocal":0})"};
    std::vector<Clock::duration> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        if (backend.Handle(ranking).status != status::kOk)
            throw std::runtime_error("the ranking failed");
        times.push_back(Clock::now() - start);
    }
    return Percentile(times, 0.5);
}

/// Seats many connections in rooms of two, and then times calls from one seat to the other.
class Crowd {
public:
    Crowd(Url url, std::string token, std::size_t size, std::chrono::seconds length)
        : url(std::move(url)), token(std::move(token)), size(size), length(length) {}

    void Run() {
        Arrive();
        io.run();
        fmt::print(
            "{} room connections; {} calls relayed: median {:.2f} ms, 99th percentile {:.2f} ms\n",
            size, delays.size(), Percentile(delays, 0.5), Percentile(delays, 0.99));
    }

private:
    void Arrive() {
        const auto socket = sockets.emplace_back(
            MessageSocket::Connect({Wire::Socket(io), nullptr}, url.Below(path::kRooms), token,
                                   {[this](std::string_view text) { Hear(*ParseObject(text)); },
                                    [] { throw std::runtime_error("a connection was closed"); }}));
        socket->Send(R"({"op":"connect","region":"load"})");
        socket->Send(
            sockets.size() % 2 == 1
                ? R"({"op":"create","lobby":"l","maxPlayers":2,"isOpen":true,"properties":{},"lobbyProperties":[]})"
                : R"({"op":"joinRandom","lobby":"l","maxPlayers":2,"filter":""})");
    }

    void Hear(const Json& message) {
        if (message["op"] == "call") {
            delays.push_back(Clock::now().time_since_epoch() -
                             Clock::duration(message["args"][0]["l"].get<std::int64_t>()));
        }
        if (message["op"] != "created" && message["op"] != "joined") return;
        if (sockets.size() < size) return Arrive();
        fmt::print("seated\n");
        std::fflush(stdout);
        end = Clock::now() + length;
        CallNext();
    }

    void CallNext() {
        if (Clock::now() >= end) return io.stop();
        dice.Pick(sockets)->Send(fmt::format(
            R"({{"op":"call","target":"others","endpoint":1,"name":"n","args":[{{"l":{}}}]}})",
            Clock::now().time_since_epoch().count()));
        timer.expires_after(500us);
        timer.async_wait([this](ErrorCode) { CallNext(); });
    }

    const Url url;
    const std::string token;
    const std::size_t size;
    const std::chrono::seconds length;
    asio::io_context io{1};
    asio::steady_timer timer{io};
    Dice dice{1};
    std::vector<std::shared_ptr<MessageSocket>> sockets;
    std::vector<Clock::duration> delays;
    Clock::time_point end;
};

}  // namespace

int main(int argc, char** argv) {
    std::string folder, url, token;
    std::size_t connections = 10'000;
    int seconds = 5;
    CLI::App flags("Measures zentor-server; see scripts/measure-server.");
    flags.require_subcommand(1);
    CLI::App* ranking =
        flags.add_subcommand("ranking", "Time a ranking among few and many players");
    ranking->add_option("folder", folder, "An empty folder for the databases")->required();
    CLI::App* rooms = flags.add_subcommand("rooms", "Fill a server's rooms and time the relay");
    rooms->add_option("url", url, "The server, without TLS")->required();
    rooms->add_option("--token", token, "A session's token")->envname("ZENTOR_TOKEN")->required();
    rooms->add_option("--connections", connections, "How many to open")
        ->check(CLI::Range(2, 60'000));
    rooms->add_option("--seconds", seconds, "How long to relay calls")->check(CLI::PositiveNumber);
    zq::server::load::Flood flood;
    int floodSeconds = 5, warmUp = 0;
    CLI::App* floodCommand = flags.add_subcommand(
        "flood", "Time the relay between matches while addresses flood the rooms");
    floodCommand->add_option("url", url, "The server, without TLS, with limitLoopback set")
        ->required();
    floodCommand->add_option("--token", token, "A session's token")
        ->envname("ZENTOR_TOKEN")
        ->required();
    floodCommand->add_option("--addresses", flood.addresses, "How many flood")
        ->check(CLI::Range(0, 200));
    floodCommand->add_option("--warm-up", warmUp, "Seconds of calls before the timing starts")
        ->check(CLI::NonNegativeNumber);
    floodCommand->add_option("--seconds", floodSeconds, "How long to time calls")
        ->check(CLI::PositiveNumber);
    floodCommand->add_flag("--logins", flood.logsIn, "Let new players log in meanwhile");
    int first = 0, halfAddresses = 160, halfSeconds = 10;
    CLI::App* halfSent =
        flags.add_subcommand("half-sent", "Hold 64 half-sent requests from each of many addresses");
    halfSent->add_option("url", url, "The server, without TLS")->required();
    halfSent->add_option("--first", first, "The number of the first address")
        ->check(CLI::Range(0, 50'000));
    halfSent->add_option("--addresses", halfAddresses, "How many addresses")
        ->check(CLI::Range(1, 300));
    halfSent->add_option("--seconds", halfSeconds, "How long to hold them")
        ->check(CLI::Range(1, 600));
    CLI11_PARSE(flags, argc, argv);
    try {
        if (*floodCommand) {
            flood.url = Url::Parse(url).value();
            flood.token = token;
            flood.warmUp = std::chrono::seconds(warmUp);
            flood.length = std::chrono::seconds(floodSeconds);
            zq::server::load::MeasureBesideFlood(flood);
        } else if (*halfSent) {
            zq::server::load::HoldHalfSentRequests(Url::Parse(url).value(), first, halfAddresses,
                                                   std::chrono::seconds(halfSeconds));
        } else if (*rooms) {
            Crowd(Url::Parse(url).value(), token, connections, std::chrono::seconds(seconds)).Run();
        } else {
            const double few = TimeRanking(folder + "/few.db", 1000);
            const double many = TimeRanking(folder + "/many.db", 100'000);
            fmt::print(
                "ranking: {:.3f} ms among 1,000 players, {:.3f} ms among 100,000 ({:.2f} times)\n",
                few, many, many / few);
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "[error] {}\n", error.what());
        return 1;
    }
}
