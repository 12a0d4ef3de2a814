#include "tools/server_load/floods.h"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <list>
#include <memory>
#include <thread>
#include <vector>

#include "server/backend/model/message.h"
#include "server/net/message_socket.h"
#include "server/util/json.h"
#include "server/util/secrets.h"

namespace zq::server::load {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using asio::ip::tcp;

constexpr int kMatches = 4;
constexpr auto kBetweenMatchCalls = 20ms;
constexpr int kSocketsPerAddress = 64;
/// One room connection's allowance of ten seconds, were each its own: a call of about 400 bytes
/// costs 912 of 51,200 bytes a second.
constexpr int kBurstCalls = 500;
constexpr auto kBetweenFloodCalls = 20ms;
/// Sixty requests a second by address.
constexpr auto kBetweenOpenings = 17ms;
constexpr auto kBetweenLogins = 250ms;
constexpr auto kLoginPatience = 2s;
constexpr auto kBeforeSendingAgain = 200ms;

double Percentile(std::vector<Clock::duration> times, double share) {
    if (times.empty()) return 0;
    std::ranges::sort(times);
    return std::chrono::duration<double, std::milli>(
               times.at(std::min(times.size() - 1, std::size_t(share * double(times.size())))))
        .count();
}

Wire::Socket BoundSocket(asio::io_context& io, const std::string& address) {
    Wire::Socket socket(io);
    socket.open(tcp::v4());
    socket.set_option(tcp::socket::reuse_address(true));
    socket.bind({asio::ip::make_address_v4(address), 0});
    return socket;
}

std::shared_ptr<MessageSocket> OpenRooms(asio::io_context& io, const Flood& flood,
                                         const std::string& address,
                                         MessageSocket::Listener listener) {
    return MessageSocket::Connect({BoundSocket(io, address), nullptr},
                                  flood.url.Below(path::kRooms), flood.token, std::move(listener));
}

std::string TimedCall(Clock::time_point now) {
    return fmt::format(
        R"({{"op":"call","target":"others","endpoint":1,"name":"n","args":[{{"l":{}}}]}})",
        now.time_since_epoch().count());
}

/// An address that keeps as many room connections open as it may, each sending calls as fast as
/// one connection's allowance lets it. None of them is in a room, so every call is refused.
class Flooder {
public:
    Flooder(asio::io_context& io, const Flood& flood, std::string address)
        : io(io), flood(flood), address(std::move(address)), opener(io), sender(io) {}

    void Start() {
        OpenNext();
        SendNext();
    }

    void Stop() {
        isStopping = true;
        opener.cancel();
        sender.cancel();
        for (const auto& socket : sockets) socket->Close();
    }

    int closed = 0;
    long sent = 0;

private:
    void OpenNext() {
        if (isStopping) return;
        if (std::ssize(sockets) < kSocketsPerAddress) {
            const auto place = sockets.insert(sockets.end(), nullptr);
            *place = OpenRooms(io, flood, address,
                               {[](std::string_view) {},
                                [this, place] {
                                    ++closed;
                                    sockets.erase(place);
                                }});
            (*place)->Send(R"({"op":"connect","region":"flood"})");
            for (int call = 0; call < kBurstCalls; ++call) Send(**place);
        }
        opener.expires_after(kBetweenOpenings);
        opener.async_wait([this](ErrorCode error) {
            if (!error) OpenNext();
        });
    }

    void SendNext() {
        if (isStopping) return;
        for (const auto& socket : sockets) Send(*socket);
        sender.expires_after(kBetweenFloodCalls);
        sender.async_wait([this](ErrorCode error) {
            if (!error) SendNext();
        });
    }

    void Send(MessageSocket& socket) {
        ++sent;
        socket.Send(fmt::format(
            R"({{"op":"call","target":"others","endpoint":1,"name":"n","args":[{{"s":"{}"}}]}})",
            std::string(330, 'x')));
    }

    asio::io_context& io;
    const Flood& flood;
    const std::string address;
    asio::steady_timer opener;
    asio::steady_timer sender;
    std::list<std::shared_ptr<MessageSocket>> sockets;
    bool isStopping = false;
};

/// Honest players: four matches whose seats call each other, each seat from an address of its own.
class Matches {
public:
    Matches(asio::io_context& io, const Flood& flood) : io(io), flood(flood), timer(io) {}

    void Seat() {
        for (int match = 0; match < kMatches; ++match) {
            for (int seat = 0; seat < 2; ++seat) {
                const std::string lobby = fmt::format("m{}", match);
                auto& socket = sockets.emplace_back(
                    OpenRooms(io, flood, fmt::format("127.0.1.{}", 2 * match + seat + 1),
                              {[this](std::string_view text) { Hear(*ParseObject(text)); },
                               [this] { ++lost; }}));
                socket->Send(R"({"op":"connect","region":"match"})");
                if (seat == 1) continue;
                socket->Send(fmt::format(
                    R"({{"op":"create","lobby":"{}","maxPlayers":2,"isOpen":true,"properties":{{}},"lobbyProperties":[]}})",
                    lobby));
            }
        }
    }

    /// Calls from then on are timed.
    void StartTiming(Clock::time_point until) {
        isTiming = true;
        end = until;
    }

    std::function<void()> seated;
    std::vector<Clock::duration> delays;
    /// Connections that the server closed.
    int lost = 0;

private:
    void Hear(const Json& message) {
        const std::string op = message["op"];
        if (op == "call" && isTiming) {
            delays.push_back(Clock::now().time_since_epoch() -
                             Clock::duration(message["args"][0]["l"].get<std::int64_t>()));
        }
        if (op == "created") {
            // The room is there, so its second seat can join it.
            const int match = int(createdCount++);
            sockets.at(2 * match + 1)
                ->Send(fmt::format(
                    R"({{"op":"joinRandom","lobby":"m{}","maxPlayers":2,"filter":""}})", match));
        }
        if (op == "joined" && ++joinedCount == kMatches) {
            seated();
            CallNext();
        }
    }

    void CallNext() {
        if (isTiming && Clock::now() >= end) return io.stop();
        sockets.at(nextSeat)->Send(TimedCall(Clock::now()));
        nextSeat = (nextSeat + 1) % sockets.size();
        timer.expires_after(kBetweenMatchCalls / kMatches / 2);
        timer.async_wait([this](ErrorCode) { CallNext(); });
    }

    asio::io_context& io;
    const Flood& flood;
    asio::steady_timer timer;
    std::vector<std::shared_ptr<MessageSocket>> sockets;
    std::size_t nextSeat = 0;
    std::size_t createdCount = 0;
    int joinedCount = 0;
    bool isTiming = false;
    Clock::time_point end;
};

/// New players who log in now and then, each over a connection of its own.
class Newcomers {
public:
    Newcomers(asio::io_context& io, const Flood& flood) : io(io), flood(flood), timer(io) {}

    void Start() {
        Arrive();
        timer.expires_after(kBetweenLogins);
        timer.async_wait([this](ErrorCode error) {
            if (!error) Start();
        });
    }
    void Stop() { timer.cancel(); }

    int tried = 0;
    int answered = 0;

private:
    struct Visit {
        explicit Visit(asio::io_context& io, const std::string& address)
            : socket(BoundSocket(io, address)), patience(io) {}
        Wire::Socket socket;
        asio::steady_timer patience;
        std::string request;
        std::string answer;
    };

    void Arrive() {
        // Thirty logins a minute by address.
        const auto visit =
            std::make_shared<Visit>(io, fmt::format("127.0.1.{}", 100 + tried % 100));
        ++tried;
        const std::string body = ToText({{"deviceId", NewSecret()}});
        visit->request = fmt::format(
            "POST {} HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}",
            path::kDeviceLogin, body.size(), body);
        visit->patience.expires_after(kLoginPatience);
        visit->patience.async_wait([visit](ErrorCode error) {
            if (!error) visit->socket.close();
        });
        const tcp::endpoint server(asio::ip::make_address(flood.url.host),
                                   std::uint16_t(std::stoi(flood.url.port)));
        visit->socket.async_connect(server, [this, visit](ErrorCode error) {
            if (error) return;
            asio::async_write(visit->socket, asio::buffer(visit->request),
                              [this, visit](ErrorCode error, std::size_t) {
                                  if (!error) Read(visit);
                              });
        });
    }

    void Read(const std::shared_ptr<Visit>& visit) {
        asio::async_read(visit->socket, asio::dynamic_buffer(visit->answer),
                         [this, visit](ErrorCode, std::size_t) {
                             visit->patience.cancel();
                             if (visit->answer.starts_with("HTTP/1.1 200")) ++answered;
                         });
    }

    asio::io_context& io;
    const Flood& flood;
    asio::steady_timer timer;
};

/// One connection that has sent the start of a request and waits for ever, until it is ended.
class HalfSent : public std::enable_shared_from_this<HalfSent> {
public:
    HalfSent(asio::io_context& io, tcp::endpoint server, std::string address,
             std::atomic<int>& open, std::atomic<long>& endings)
        : io(io),
          server(server),
          address(std::move(address)),
          socket(io),
          pause(io),
          open(open),
          endings(endings) {}

    void Start() {
        socket = BoundSocket(io, address);
        socket.async_connect(server, [self = shared_from_this()](ErrorCode error) {
            if (error) return self->Again();
            ++self->open;
            asio::async_write(self->socket, asio::buffer(kStart),
                              [self](ErrorCode, std::size_t) { self->Wait(); });
        });
    }

    void Stop() {
        isStopping = true;
        ErrorCode ignored;
        socket.close(ignored);
        pause.cancel();
    }

private:
    static constexpr std::string_view kStart =
        "POST /v1/login/device HTTP/1.1\r\nHost: x\r\nContent-Length: 50\r\n\r\n{";

    void Wait() {
        socket.async_read_some(asio::buffer(&byte, 1),
                               [self = shared_from_this()](ErrorCode error, std::size_t) {
                                   if (!error) return self->Wait();
                                   if (self->isStopping) return;
                                   --self->open;
                                   ++self->endings;
                                   self->Again();
                               });
    }

    void Again() {
        if (isStopping) return;
        ErrorCode ignored;
        socket.close(ignored);
        pause.expires_after(kBeforeSendingAgain);
        pause.async_wait([self = shared_from_this()](ErrorCode error) {
            if (!error && !self->isStopping) self->Start();
        });
    }

    asio::io_context& io;
    const tcp::endpoint server;
    const std::string address;
    Wire::Socket socket;
    asio::steady_timer pause;
    std::atomic<int>& open;
    std::atomic<long>& endings;
    char byte = 0;
    bool isStopping = false;
};

}  // namespace

void MeasureBesideFlood(const Flood& flood) {
    constexpr int kFloodThreads = 4;
    std::vector<std::unique_ptr<asio::io_context>> floodIo;
    std::vector<std::unique_ptr<Flooder>> flooders;
    for (int thread = 0; thread < kFloodThreads; ++thread)
        floodIo.push_back(std::make_unique<asio::io_context>(1));
    for (int address = 0; address < flood.addresses; ++address) {
        flooders.push_back(std::make_unique<Flooder>(*floodIo[address % kFloodThreads], flood,
                                                     fmt::format("127.0.0.{}", 10 + address)));
    }

    asio::io_context io{1};
    Matches matches(io, flood);
    Newcomers newcomers(io, flood);
    std::vector<std::thread> threads;
    const auto guard = asio::make_work_guard(io);
    matches.seated = [&] {
        fmt::print("seated\n");
        std::fflush(stdout);
        for (std::size_t i = 0; i < flooders.size(); ++i) {
            asio::post(*floodIo[i % kFloodThreads], [&flooder = *flooders[i]] { flooder.Start(); });
        }
        for (auto& each : floodIo) {
            threads.emplace_back([&each] {
                const auto work = asio::make_work_guard(*each);
                each->run();
            });
        }
        if (flood.logsIn) newcomers.Start();
        const auto timer = std::make_shared<asio::steady_timer>(io, flood.warmUp);
        timer->async_wait([&, timer](ErrorCode) {
            matches.StartTiming(Clock::now() + flood.length);
            if (flood.logsIn) newcomers.tried = newcomers.answered = 0;
        });
    };
    matches.Seat();
    io.run();
    newcomers.Stop();

    for (std::size_t i = 0; i < flooders.size(); ++i) {
        asio::post(*floodIo[i % kFloodThreads], [&flooder = *flooders[i]] { flooder.Stop(); });
    }
    for (auto& each : floodIo) asio::post(*each, [&each] { each->stop(); });
    for (std::thread& thread : threads) thread.join();

    long sent = 0;
    int closed = 0;
    for (const auto& flooder : flooders) {
        sent += flooder->sent;
        closed += flooder->closed;
    }
    fmt::print(
        "relay between {} matches beside {} flooding addresses: {} calls, median {:.2f} ms, "
        "99th percentile {:.2f} ms\n",
        kMatches, flood.addresses, matches.delays.size(), Percentile(matches.delays, 0.5),
        Percentile(matches.delays, 0.99));
    if (matches.lost > 0)
        fmt::print("the server closed {} of the matches' connections\n", matches.lost);
    if (flood.addresses > 0)
        fmt::print("the flood sent {} calls, and the server closed {} of its connections\n", sent,
                   closed);
    if (flood.logsIn)
        fmt::print("new logins: {} of {} answered within {} s\n", newcomers.answered,
                   newcomers.tried, kLoginPatience.count());
}

void HoldHalfSentRequests(const Url& url, int first, int addresses, std::chrono::seconds length) {
    asio::io_context io{1};
    const tcp::endpoint server(asio::ip::make_address(url.host),
                               std::uint16_t(std::stoi(url.port)));
    std::atomic<int> open = 0;
    std::atomic<long> endings = 0;
    std::vector<std::shared_ptr<HalfSent>> all;
    for (int number = first; number < first + addresses; ++number) {
        const std::string address = fmt::format("127.2.{}.{}", number / 200, 1 + number % 200);
        for (int i = 0; i < kSocketsPerAddress; ++i) {
            all.push_back(std::make_shared<HalfSent>(io, server, address, open, endings));
            all.back()->Start();
        }
    }
    int most = 0;
    asio::steady_timer watch(io);
    const Clock::time_point end = Clock::now() + length;
    std::function<void()> look = [&] {
        most = std::max(most, open.load());
        if (Clock::now() >= end) {
            for (const auto& each : all) each->Stop();
            return;
        }
        watch.expires_after(100ms);
        watch.async_wait([&](ErrorCode) { look(); });
    };
    look();
    io.run();
    fmt::print(
        "half-sent requests from {} addresses: at most {} open at once, {} ended by the "
        "server\n",
        addresses, most, endings.load());
}

}  // namespace zq::server::load
