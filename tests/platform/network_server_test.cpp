// What only a real socket or a real process can show.

#include <arpa/inet.h>
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/embedded/embedded_link.h"
#include "platform/online/network_link.h"
#include "server/backend/model/receipts.h"
#include "server/net/url.h"
#include "server/rooms/room_hub.h"
#include "server/util/secrets.h"
#include "tests/support/live_server.h"

namespace zq::server {
namespace {

namespace fs = std::filesystem;
using online::MakeNetworkLink;
using test::Caller;
using test::Eventually;
using test::LiveServer;
using testing::HasSubstr;

constexpr const char* kCreate =
    R"({"op":"create","lobby":"l","maxPlayers":2,"isOpen":true,"properties":{},"lobbyProperties":[]})";
constexpr const char* kJoin = R"({"op":"joinRandom","lobby":"l","maxPlayers":2,"filter":""})";

std::string Op(const Json& message) { return message["op"].As<std::string>(); }

std::string ReadFile(const fs::path& path) {
    return (std::ostringstream() << std::ifstream(path).rdbuf()).str();
}

/// A peer that follows no protocol.
class RawPeer {
public:
    explicit RawPeer(const std::string& url) {
        const sockaddr_in address{
            AF_INET, htons(std::stoi(Url::Parse(url)->port)), {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(connect(file, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    ~RawPeer() { close(file); }

    void Send(const std::string& bytes) { send(file, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    void EnterRooms(const std::string& token) {
        Send(fmt::format(
            "GET /v1/rooms HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
            "Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\nSec-WebSocket-Version: 13\r\n"
            "Authorization: Bearer {}\r\n\r\n",
            token));
    }
    /// One short WebSocket frame, masked with zeros.
    void Say(const std::string& text) {
        Send(std::string{'\x81', char(0x80 + text.size()), 0, 0, 0, 0} + text);
    }
    /// Reads until `text` has come or, without one, until the server hangs up.
    std::string Read(const std::string& text = "") {
        std::string all;
        EXPECT_TRUE(Eventually([&] {
            char bytes[4096];
            const ssize_t size = recv(file, bytes, sizeof bytes, MSG_DONTWAIT);
            all.append(bytes, std::max<ssize_t>(size, 0));
            return size == 0 || (size < 0 && errno != EAGAIN) ||
                   (!text.empty() && all.find(text) != all.npos);
        }));
        return all;
    }

private:
    int file = socket(AF_INET, SOCK_STREAM, 0);
};

/// A loopback proxy in front of a server whose every byte takes `delay` each way, as a slow
/// network.
class SlowProxy {
public:
    SlowProxy(const std::string& target, std::chrono::milliseconds delay)
        : to(Url::Parse(target).value()), delay(delay) {
        sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}};
        EXPECT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        socklen_t size = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
        listen(listener, 8);
        threads.emplace_back([this] { Accept(); });
    }
    ~SlowProxy() {
        stop = true;
        for (auto& thread : threads) thread.join();
        for (const int file : files) close(file);
        close(listener);
    }

    std::string Url() const { return fmt::format("http://127.0.0.1:{}", port); }

private:
    void Accept() {
        while (!stop) {
            pollfd waiting{listener, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            const int phone = accept(listener, nullptr, nullptr);
            const int server = socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in address{AF_INET, htons(std::stoi(to.port)), {htonl(INADDR_LOOPBACK)}};
            connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            files.insert(files.end(), {phone, server});
            threads.emplace_back([this, phone, server] { Carry(phone, server); });
            threads.emplace_back([this, phone, server] { Carry(server, phone); });
        }
    }

    /// Reads from one end and writes each piece to the other once it is due.
    void Carry(int from, int onto) {
        using Clock = std::chrono::steady_clock;
        std::deque<std::pair<Clock::time_point, std::string>> pieces;
        bool ended = false;
        while (!stop && !(ended && pieces.empty())) {
            pollfd waiting{from, static_cast<short>(ended ? 0 : POLLIN), 0};
            poll(&waiting, 1, 10);
            if (waiting.revents & (POLLIN | POLLHUP)) {
                char bytes[65536];
                const ssize_t size = recv(from, bytes, sizeof bytes, 0);
                if (size <= 0)
                    ended = true;
                else
                    pieces.emplace_back(Clock::now() + delay, std::string(bytes, size));
            }
            while (!pieces.empty() && pieces.front().first <= Clock::now()) {
                send(onto, pieces.front().second.data(), pieces.front().second.size(),
                     MSG_NOSIGNAL);
                pieces.pop_front();
            }
        }
        shutdown(onto, SHUT_WR);
    }

    const server::Url to;
    const std::chrono::milliseconds delay;
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    std::atomic<bool> stop = false;
    std::vector<int> files;
    std::vector<std::thread> threads;
};

/// zentor-server on a data folder, with its log in a file beside the database.
class ServerProcess {
public:
    ServerProcess(const fs::path& folder, const std::string& flags = "",
                  const std::string& shellSetUp = "")
        : log(folder / "log") {
        fs::remove(log);
        const fs::path program =
            fs::read_symlink("/proc/self/exe").replace_filename("zentor-server");
        const std::string command = fmt::format(
            "{} exec '{}' --data '{}' {} 2>'{}'", shellSetUp, program.c_str(), folder.c_str(),
            flags.empty() ? "--listen 127.0.0.1:0" : flags, log.c_str());
        if ((id = fork()) == 0) _exit(execl("/bin/sh", "sh", "-c", command.c_str(), nullptr));
        EXPECT_TRUE(Eventually([&] {
            const std::string text = Log();
            return text.find("[error]") != text.npos || text.find(kListening) != text.npos;
        }));
    }
    ~ServerProcess() { End(SIGKILL); }

    std::string Log() const { return ReadFile(log); }
    std::string Url() const {
        const std::string text = Log();
        const std::size_t start = text.find(kListening) + kListening.size();
        return text.substr(start, text.find('\n', start) - start);
    }
    /// Stops or continues the process.
    void Pause(bool pauses) { kill(id, pauses ? SIGSTOP : SIGCONT); }
    /// Gives the wait status. Signal 0 only waits.
    int End(int signal) {
        int status = 0;
        if (id != 0 && kill(id, signal) == 0) waitpid(std::exchange(id, 0), &status, 0);
        return status;
    }

private:
    static constexpr std::string_view kListening = "Listening on ";

    fs::path log;
    pid_t id = 0;
};

class NetworkServer : public testing::Test {
protected:
    NetworkServer() { fs::create_directory(folder); }
    ~NetworkServer() override { fs::remove_all(folder); }

    static std::string NameOf(Caller& caller) {
        return caller.Event("GetUserData")["userInfo"]["name"].As<std::string>();
    }

    const fs::path folder = fs::temp_directory_path() / ("zentor-" + NewSecret().substr(0, 12));
};

TEST_F(NetworkServer, BadAndSlowPeersAreTurnedAwayWhileOthersAreServed) {
    const LiveServer server(Settings{.limits = {.requestSeconds = 1}});
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"\x16\x03\x01 not HTTP at all\r\n\r\n", "HTTP/1.1 400"},
        {"POST /v1/login/device HTTP/1.1\r\nContent-Length: 99999999\r\n\r\n", "HTTP/1.1 413"},
        {"GET /v1/event/GetUserData HTTP/1.1\r\n\r\n", "HTTP/1.1 405"},
        {"GET /v1/rooms HTTP/1.1\r\nUpgrade: websocket\r\n\r\n", "HTTP/1.1 401"},
        {"POST /v1/login/device HTTP/1.1\r\nContent-Length: 50\r\n\r\n{\"never", ""},
        {"", ""},
    };
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (const auto& [request, answer] : rows)
        peers.emplace_back(std::make_unique<RawPeer>(server.Url()))->Send(request);

    Caller player(MakeNetworkLink(server.Url()));
    EXPECT_EQ(player.Get("/health").status, status::kOk);
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(peers[i]->Read().substr(0, 12), rows[i].second);
    player.EnterLobby();
    EXPECT_EQ(Op(player.Hear()), "closed") << "it has not logged in";
}

TEST_F(NetworkServer, LimitsStopAFlood) {
    const LiveServer server(Settings{.limits = {.loginsPerMinute = 1,
                                                .roomMessagesPerSecond = 1,
                                                .connectionsPerAddress = 2,
                                                .limitLoopback = true,
                                                .requestSeconds = 100}});
    Caller player(MakeNetworkLink(server.Url()));
    player.LogIn("me");
    EXPECT_EQ(player.Post(path::kDeviceLogin, "{}").status, status::kTooMany);
    player.EnterLobby();
    EXPECT_EQ(Op(player.Hear()), "connected");
    EXPECT_EQ(RawPeer(server.Url()).Read(), "") << "a third connection";

    for (int i = 0; i < 100; ++i) player.Say(R"({"op":"leave"})");
    int answered = 0;
    while (Op(player.Hear()) != "closed") ++answered;
    EXPECT_LT(answered, 100);
}

TEST_F(NetworkServer, HttpAndWebSocketAreReadAsTheirStandardsSay) {
    const LiveServer server;
    Caller player(MakeNetworkLink(server.Url()));
    player.LogIn("me");
    const std::string health = "GET /health HTTP/1.1\r\n\r\n";
    const std::string upgrade = fmt::format(
        "GET /v1/rooms HTTP/1.1\r\nHost: x\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
        "Sec-WebSocket-Version: 13\r\nAuthorization: Bearer {}\r\n",
        player.token);
    const std::vector<std::pair<std::string, std::string>> rows = {
        // The body's length is unknown, so what follows may not be read as another request.
        {"POST /v1/login/device HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n" + health,
         "HTTP/1.1 400"},
        {"POST /v1/login/device HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n" +
             health,
         "HTTP/1.1 501"},
        {upgrade + "\r\n", "HTTP/1.1 400"},
        {upgrade + "Sec-WebSocket-Key: short\r\n\r\n", "HTTP/1.1 400"},
        {upgrade + "Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\n\r\n", "HTTP/1.1 101"},
        {fmt::format("POST /v1/event/GetUserData HTTP/1.1\r\nAuthorization: bEARer  {}\r\n"
                     "Content-Length: 0\r\nConnection: close\r\n\r\n",
                     player.token),
         "HTTP/1.1 200"},
    };
    for (const auto& [request, answer] : rows) {
        RawPeer peer(server.Url());
        peer.Send(request);
        // Those that end the connection are read to its end.
        const bool ends = !request.starts_with("GET");
        const std::string heard = peer.Read(ends ? "" : "\r\n\r\n");
        EXPECT_EQ(heard.substr(0, 12), answer) << request;
        EXPECT_EQ(heard.find("HTTP/1.1", 1), std::string::npos) << request;
    }
}

TEST_F(NetworkServer, ARoomSocketEndsWithItsSessionOrWhenItNeverSaysConnect) {
    const LiveServer server(Settings{.limits = {.requestSeconds = 1}});
    Caller player(MakeNetworkLink(server.Url()));
    player.LogIn("me");
    player.EnterLobby();
    EXPECT_EQ(Op(player.Hear()), "connected");
    Caller other(MakeNetworkLink(server.Url()));
    other.LogIn("other");
    player.LogIn("me");
    EXPECT_EQ(Op(player.Hear()), "closed") << "its token is dead";

    bool isClosed = false;
    other.link->OpenRooms(other.token, {[](const std::string&) {}, [&] { isClosed = true; }});
    EXPECT_TRUE(Eventually([&] { return other.link->Deliver(), isClosed; }));
}

TEST_F(NetworkServer, AnAddressHasOneAllowanceForAllItsRoomSockets) {
    const LiveServer server(
        Settings{.limits = {.roomMessagesPerSecond = 1, .limitLoopback = true}});
    // Ten seconds' worth of messages for the address, but not for each of its sockets.
    std::vector<std::unique_ptr<Caller>> players;
    for (int i = 0; i < 4; ++i) {
        Caller& player =
            *players.emplace_back(std::make_unique<Caller>(MakeNetworkLink(server.Url())));
        player.LogIn(std::to_string(i));
        player.EnterLobby();
        for (int message = 0; message < 4; ++message) player.Say(R"({"op":"leave"})");
    }
    int answered = 0, closed = 0;
    for (const auto& player : players) {
        for (int heard = 0; heard < 5; ++heard) {
            const std::string op = Op(player->Hear());
            if (op == "closed") {
                ++closed;
                break;
            }
            answered += op == "left";
        }
    }
    EXPECT_LT(answered, 10);
    EXPECT_GE(closed, 2);
}

TEST_F(NetworkServer, TheConnectionCapBitesLongBeforeTheFilesRunOutAndMakesRoomForNewcomers) {
    std::ofstream(folder / "patient.yaml") << "limits:\n  requestSeconds: 100\n";
    const ServerProcess server(
        folder, "--listen 127.0.0.1:0 --config " + (folder / "patient.yaml").string(),
        "ulimit -n 200;");
    std::vector<std::unique_ptr<RawPeer>> halfSent;
    for (int i = 0; i < 250; ++i) {
        halfSent.emplace_back(std::make_unique<RawPeer>(server.Url()))
            ->Send("POST /v1/login/device HTTP/1.1\r\nContent-Length: 50\r\n\r\n{");
    }
    // A newcomer takes the place of the request that has waited longest.
    Caller player(MakeNetworkLink(server.Url()));
    EXPECT_EQ(player.LogIn("me")["newPlayer"], Json(true));
    EXPECT_EQ(halfSent.front()->Read(), "");
    EXPECT_THAT(server.Log(), HasSubstr("At most"));
    EXPECT_THAT(server.Log(), testing::Not(HasSubstr("Cannot accept")));
}

TEST_F(NetworkServer, AFloodOfFramesThatMakeNoMessageIsStoppedToo) {
    const LiveServer server(
        Settings{.limits = {.roomMessagesPerSecond = 1, .limitLoopback = true}});
    Caller player(MakeNetworkLink(server.Url()));
    player.LogIn("me");
    const auto emptyFrame = [](char kind) { return std::string{kind, '\x80', 0, 0, 0, 0}; };
    const std::string ping = emptyFrame('\x89'), firstPiece = emptyFrame(1), piece = emptyFrame(0);

    for (const auto& [frame, count] : {std::pair{ping, 50}, std::pair{piece, 2000}}) {
        RawPeer flooder(server.Url());
        flooder.EnterRooms(player.token);
        flooder.Read("\r\n\r\n");
        std::string flood = firstPiece;
        for (int i = 0; i < count; ++i) flood += frame;
        flooder.Send(flood + std::string{'\x89', '\x84', 0, 0, 0, 0} + "last");
        EXPECT_THAT(flooder.Read("last"), testing::Not(HasSubstr("last"))) << count;
    }
}

TEST_F(NetworkServer, ASilentPeerIsNoticedAndAQuietOneIsKept) {
    const LiveServer server;
    Caller player(MakeNetworkLink(server.Url()));
    player.LogIn("me");
    player.EnterLobby();
    player.Say(kCreate);
    for (const char* op : {"connected", "created"}) ASSERT_EQ(Op(player.Hear()), op);

    RawPeer dead(server.Url());
    dead.EnterRooms(player.token);
    dead.Read("\r\n\r\n");
    dead.Say(R"({"op":"connect","region":"in"})");
    dead.Say(kJoin);
    for (const char* op : {"playerEntered", "playerLeft"}) EXPECT_EQ(Op(player.Hear()), op);
}

// Four seconds each way is slow, but the room connection opens, stays open while nobody speaks,
// and carries what is said.
TEST_F(NetworkServer, ARoomConnectionOfAnEightSecondRoundTripLasts) {
    const LiveServer server;
    const SlowProxy proxy(server.Url(), std::chrono::seconds(4));
    Caller player(MakeNetworkLink(server.Url()));
    player.LogIn("me");
    Caller slow(MakeNetworkLink(proxy.Url()));
    slow.token = player.token;
    slow.EnterLobby();
    ASSERT_EQ(Op(slow.Hear()), "connected");
    std::this_thread::sleep_for(std::chrono::seconds(5));
    slow.Say(kCreate);
    EXPECT_EQ(Op(slow.Hear()), "created");
}

// The room's patience counts the time that the server ran. One that stood still for longer than it
// blames no player for the silence: the seats of a battle stay, and their calls go through.
TEST_F(NetworkServer, AServerThatStoodStillDropsNobodyFromABattle) {
    ServerProcess server(folder);
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (const char* entry : {kCreate, kJoin}) {
        Caller player(MakeNetworkLink(server.Url()));
        player.LogIn(NewSecret());
        RawPeer& peer = *peers.emplace_back(std::make_unique<RawPeer>(server.Url()));
        peer.EnterRooms(player.token);
        peer.Read("\r\n\r\n");
        peer.Say(R"({"op":"connect","region":"in"})");
        peer.Say(entry);
        peer.Read(entry == kCreate ? "created" : "joined");
    }
    RawPeer& host = *peers[0];
    RawPeer& guest = *peers[1];
    guest.Say(
        R"({"op":"call","target":"all","endpoint":1,"name":"SetStartGameDelay","args":[{"i":-5000}]})");
    host.Read("SetStartGameDelay");

    server.Pause(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(RoomHub::kPatienceMs + 1500));
    server.Pause(false);
    // Once the server pings again, it has looked at its rooms' patience many times over.
    host.Read("\x89");
    host.Say(R"({"op":"call","target":"others","endpoint":1,"name":"after","args":[]})");
    const std::string heard = guest.Read("after");
    EXPECT_THAT(heard, HasSubstr("after"));
    EXPECT_THAT(heard, testing::Not(HasSubstr("dropped")));
}

TEST_F(NetworkServer, TlsIsBelievedOnlyForATrustedCertificateOfThatHost) {
    const Settings settings{.certificateFile = folder / "cert.pem",
                            .privateKeyFile = folder / "key.pem"};
    const std::string make = fmt::format(
        "openssl req -x509 -newkey ed25519 -nodes -subj /CN=test -addext "
        "subjectAltName=IP:127.0.0.1 -out '{}' -keyout '{}' 2>/dev/null",
        settings.certificateFile, settings.privateKeyFile);
    ASSERT_EQ(std::system(make.c_str()), 0);
    const LiveServer server(settings);
    EXPECT_EQ(Caller(MakeNetworkLink(server.Url())).Get("/health").status, status::kUnreachable);

    setenv("SSL_CERT_FILE", settings.certificateFile.c_str(), 1);
    Caller player(MakeNetworkLink(server.Url()));
    player.LogIn("me");
    player.EnterLobby();
    EXPECT_EQ(Op(player.Hear()), "connected");
    EXPECT_EQ(player.Get("https://localhost:" + Url::Parse(server.Url())->port + "/health").status,
              status::kUnreachable);
    unsetenv("SSL_CERT_FILE");
}

TEST_F(NetworkServer, AKillUnderLoadLosesNothingThatWasAnswered) {
    struct Writer {
        std::unique_ptr<Caller> caller;
        int sent = 1000;
        int answered = 0;
        int underWay = 0;
    };
    std::vector<Writer> writers(6);
    for (int life = 0; life < 5; ++life) {
        ServerProcess server(folder);
        for (Writer& writer : writers) {
            const std::string token = writer.caller ? writer.caller->token : "";
            writer.caller = std::make_unique<Caller>(MakeNetworkLink(server.Url()));
            writer.caller->token = token;
            if (life == 0) {
                writer.caller->LogIn(NewSecret());
            } else {
                EXPECT_GE(std::stoi(NameOf(*writer.caller)), writer.answered);
            }
        }
        int answers = 0;
        ASSERT_TRUE(Eventually([&] {
            if (answers >= 100) server.End(SIGKILL);
            int underWay = 0;
            for (Writer& writer : writers) {
                for (; answers < 100 && writer.underWay < 8; ++writer.underWay) {
                    const int number = ++writer.sent;
                    writer.caller->link->Post(
                        {"/v1/event/ChangeUserName", writer.caller->token,
                         fmt::format(R"({{"userName":"{}"}})", number)},
                        [&writer, &answers, number](const Response& response) {
                            --writer.underWay;
                            if (response.status != status::kOk) return;
                            writer.answered = number;
                            ++answers;
                        });
                }
                writer.caller->link->Deliver();
                underWay += writer.underWay;
            }
            return answers >= 100 && underWay == 0;
        }));
    }
}

TEST_F(NetworkServer, ALogDamagedBeforeItsEndStopsTheStartAndAnyOtherIsKept) {
    const fs::path log = folder / (std::string(kDatabaseFile) + "-wal");
    std::string token;
    {
        ServerProcess server(folder);
        Caller player(MakeNetworkLink(server.Url()));
        player.LogIn("me");
        token = player.token;
        for (int number = 1000; number < 1060; ++number)
            player.Event("ChangeUserName", {{"userName", std::to_string(number)}});
        server.End(SIGKILL);
    }
    const std::string whole = ReadFile(log), database = ReadFile(folder / kDatabaseFile);
    ASSERT_GT(whole.size(), 40'000u);
    const auto startWith = [&](const std::string& bytes) {
        std::ofstream(log, std::ios::binary | std::ios::trunc) << bytes;
        return std::make_unique<ServerProcess>(folder);
    };

    // In the middle, and in the header's salt, which would make SQLite forget every frame.
    for (const std::size_t at : {whole.size() / 2, std::size_t{17}}) {
        std::string flipped = whole;
        flipped[at] ^= 0x10;
        const auto server = startWith(flipped);
        const bool isRefused = server->Log().find("[error]") != std::string::npos;
        EXPECT_TRUE(isRefused) << at;
        EXPECT_NE(server->End(isRefused ? 0 : SIGKILL), 0);
        EXPECT_THAT(server->Log(), HasSubstr("write-ahead log is damaged"));
        EXPECT_TRUE(ReadFile(log) == flipped) << "the files are left as they are";
        EXPECT_TRUE(ReadFile(folder / kDatabaseFile) == database);
    }

    // Cut off in the middle, the log looks like one whose last write a crash cut short. The copies
    // that earlier unclean stops left, in this second and the next few, stay as they are.
    const auto copies = [&] {
        std::map<std::string, std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().string();
            if (name.starts_with(log.string() + ".")) found[name] = ReadFile(entry.path());
        }
        return found;
    };
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    for (int second = 0; second < 5; ++second) {
        const auto unix = std::chrono::duration_cast<std::chrono::seconds>(now).count() + second;
        std::ofstream(log.string() + "." + std::to_string(unix)) << "earlier " << second;
    }
    const auto earlier = copies();
    const std::string half = whole.substr(0, whole.size() / 2);
    const auto server = startWith(half);
    EXPECT_THAT(server->Log(), HasSubstr("a copy of its write-ahead log is kept as"));
    auto kept = copies();
    ASSERT_EQ(kept.size(), earlier.size() + 1);
    for (const auto& [name, bytes] : earlier) {
        EXPECT_EQ(kept[name], bytes);
        kept.erase(name);
    }
    EXPECT_TRUE(kept.begin()->second == half);
    Caller player(MakeNetworkLink(server->Url()));
    player.token = token;
    EXPECT_LT(std::stoi(NameOf(player)), 1059);
}

TEST_F(NetworkServer, AFullDiskGivesErrorsAndKeepsWhatWasAnswered) {
    std::string lastAnswered;
    {
        const ServerProcess server(folder, "", "ulimit -f 400;");
        Caller player(MakeNetworkLink(server.Url()));
        player.LogIn("me");
        int status = status::kOk;
        for (int number = 1000; number < 2000 && status == status::kOk; ++number) {
            status = player.Try("ChangeUserName", {{"userName", std::to_string(number)}}).status;
            if (status == status::kOk) lastAnswered = std::to_string(number);
        }
        EXPECT_EQ(status, status::kFailed);
        EXPECT_EQ(NameOf(player), lastAnswered);
    }
    const ServerProcess server(folder);
    Caller player(MakeNetworkLink(server.Url()));
    player.LogIn("me");
    EXPECT_EQ(NameOf(player), lastAnswered);
}

TEST_F(NetworkServer, SigtermEndsCleanlyAndLeavesNoSecretBehind) {
    ServerProcess server(folder);
    Caller player(MakeNetworkLink(server.Url()));
    const auto userId = player.LogIn("me")["userId"].As<std::string>();
    const std::string identity = NewSecret();
    EXPECT_EQ(player.Post(path::kGameServicesLogin, R"({"authCode":")" + identity + "\"}").status,
              status::kOk);
    player.EnterLobby();
    player.Hear();

    EXPECT_EQ(server.End(SIGTERM), 0);
    EXPECT_EQ(Op(player.Hear()), "closed");
    EXPECT_EQ(player.Try("GetUserData").status, status::kUnreachable);
    const std::string kept = ReadFile(folder / kDatabaseFile) + server.Log();
    EXPECT_TRUE(kept.find(userId) != kept.npos);
    for (const std::string& secret : {identity, player.token, Caller::SecretOf("me")})
        EXPECT_TRUE(kept.find(secret) == kept.npos);
}

TEST_F(NetworkServer, ABadStartIsOneLineAndTouchesNoData) {
    const auto refusal = [&](const std::string& flags) {
        ServerProcess server(folder, flags);
        EXPECT_NE(server.End(server.Log().find("[error]") == std::string::npos ? SIGKILL : 0), 0);
        return server.Log();
    };
    EXPECT_THAT(refusal("--listen 0.0.0.0:0"), HasSubstr("needs a certificate"));
    EXPECT_THAT(refusal("--listen nowhere"), HasSubstr("expected HOST:PORT"));
    std::ofstream(folder / "bad.yaml") << "envConfig:\n  findOponentMinTime: 3\n";
    EXPECT_THAT(refusal("--config " + (folder / "bad.yaml").string()),
                HasSubstr("bad.yaml:2: unknown key"));

    const fs::path database = folder / kDatabaseFile;
    for (const std::size_t size : {10'000, 0}) {
        fs::resize_file(database, size);
        const std::string damaged = ReadFile(database);
        EXPECT_THAT(refusal(""), HasSubstr("cannot open"));
        EXPECT_TRUE(ReadFile(database) == damaged);
    }
}

TEST_F(NetworkServer, AnEmbeddedProfileLastsAndTrustsItsOwnStore) {
    const std::string secret = online::DeviceIdentity::OfProfile(folder).secret;
    EXPECT_EQ(fs::status(folder / "device.key").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    const Receipt receipt =
        SignReceipt(LoadOrCreateSecret(folder / kStoreSecretFile), "order", "gem_80");
    const Json purchase =
        Json::Object{{"signature", receipt.signature}, {"signedData", receipt.signedData}};
    for (const bool isFirstRun : {true, false}) {
        EXPECT_EQ(online::DeviceIdentity::OfProfile(folder).secret, secret);
        Caller player(embedded::MakeEmbeddedLink(folder.string()));
        EXPECT_EQ(player.LogIn("me")["newPlayer"], Json(isFirstRun));
        EXPECT_EQ(player.Post(path::kPurchase, purchase.ToString()).body["scriptData"]["isNew"],
                  Json(isFirstRun));
        EXPECT_THROW(embedded::MakeEmbeddedLink(folder.string()), std::runtime_error);
    }
}

}  // namespace
}  // namespace zq::server
