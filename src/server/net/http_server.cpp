/*
 * Runs the server's event loop: it accepts connections, has the gate admit them, reads one HTTP
 * request at a time and writes the answer. Work for the back-end goes to a worker, whose answers
 * are posted back into `io`, so that while `Run` runs, only its thread touches sessions, room
 * sockets and counters, and they need no lock. A request for the rooms is first sent to the
 * back-end as a session check, and on success the wire moves from the session to a `RoomGuest`,
 * which ties it to the hub. `requestsUnderWay` rises when a request is read and falls when it is
 * answered or handed over, and a stop waits for it to reach zero.
 */
#include "server/net/http_server.h"

#include <fmt/format.h>
#include <sys/resource.h>

#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <map>
#include <optional>

#include "server/backend/backend_worker.h"
#include "server/net/gate.h"
#include "server/net/message_socket.h"
#include "server/rooms/room_hub.h"
#include "server/util/json.h"
#include "server/util/log.h"
#include "server/util/running_clock.h"
#include "server/util/secrets.h"

namespace zq::server {
namespace {

namespace http = boost::beast::http;
using namespace std::chrono_literals;
using asio::ip::tcp;
using HttpRequest = http::request<http::string_body>;

// Beyond either limit the read ends with an error that `OnRead` answers with `kTooLarge`.
constexpr std::size_t kLongestHeader = 4 * 1024;
constexpr std::size_t kLongestBody = 16 * 1024;
constexpr auto kAcceptPause = 250ms;
// After a stop, answers still under way get this long before the loop ends regardless.
constexpr auto kLongestGoodbye = 3s;
/// How often the rooms count their players' silence.
constexpr auto kRoomTick = 250ms;

// Borrows the URL parser to split host and port. Comparing the authority with the whole input
// refuses anything more than that, such as a path after the port.
tcp::endpoint FindEndpoint(asio::io_context& io, const std::string& listen) {
    const std::optional<Url> url = Url::Parse("http://" + listen);
    if (!url || url->Authority() != listen) {
        throw std::runtime_error(fmt::format("cannot listen on '{}': expected HOST:PORT", listen));
    }
    // A failed lookup throws a system_error, which the constructor of `State` turns into its own
    // message. Of several addresses only the first is used.
    return *tcp::resolver(io).resolve(url->host, url->port).begin();
}

// A socket that serves both families reports IPv4 peers as mapped IPv6 addresses. The first half
// of those is all zeros, so without this `VisitorName` would give every such peer the same name,
// and a mapped loopback address would not count as loopback.
asio::ip::address Unmapped(const asio::ip::address& address) {
    if (!address.is_v6() || !address.to_v6().is_v4_mapped()) return address;
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
}

/// An IPv6 customer holds a whole network, so only the first half of such an address counts.
std::string VisitorName(const asio::ip::address& address) {
    if (address.is_v4()) return address.to_string();
    const auto bytes = address.to_v6().to_bytes();
    // Of 16 bytes the first 8 are kept, so two addresses in the same /64 network share one name
    // and with it their limits.
    return ToHex({reinterpret_cast<const char*>(bytes.data()), bytes.size() / 2});
}

// A field that the request lacks gives an empty string, so callers need no check of their own.
std::string HeaderOf(const HttpRequest& request, http::field field) {
    return std::string(request[field]);
}

/// The scheme's name is case-insensitive, and one or more spaces follow it.
std::string BearerToken(const HttpRequest& request) {
    constexpr boost::beast::string_view kScheme = "bearer";
    const std::string value = HeaderOf(request, http::field::authorization);
    // The size is checked first, so that the index is in range. In `Bearer  abc`, with two spaces,
    // the character at 6 is a space, and the search from there finds the token at 8.
    if (value.size() <= kScheme.size() || value[kScheme.size()] != ' ' ||
        !boost::beast::iequals(boost::beast::string_view(value).substr(0, kScheme.size()),
                               kScheme)) {
        return "";
    }
    const std::size_t token = value.find_first_not_of(' ', kScheme.size());
    return token == std::string::npos ? "" : value.substr(token);
}

/// Only chunked framing is known. Without it last the body has no length that can be trusted,
/// and it is a bad request (400); other codings before it are codings that we do not read (501).
std::optional<Response> RefusedCoding(const HttpRequest& request) {
    const auto codings = request.find(http::field::transfer_encoding);
    if (codings == request.end()) return std::nullopt;
    const http::token_list list(codings->value());
    std::size_t count = 0;
    bool isChunkedLast = false;
    // Each coding overwrites the flag, so the last one decides: `gzip, chunked` leaves it true
    // with a count of 2 and gives 501, `chunked, gzip` leaves it false and gives 400, and
    // `chunked` alone passes.
    for (const auto coding : list) {
        ++count;
        isChunkedLast = boost::beast::iequals(coding, "chunked");
    }
    if (!isChunkedLast) return Response::Error(status::kBadRequest, "request", "no length");
    if (count > 1) return Response::Error(status::kNotImplemented, "request", "unknown coding");
    return std::nullopt;
}

/// A handshake must carry a key of 16 bytes in base 64, and a client that sends none is no
/// WebSocket client.
bool HasWebSocketKey(const HttpRequest& request) {
    const std::string key = HeaderOf(request, http::field::sec_websocket_key);
    constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Sixteen bytes make 22 digits and two `=`, 24 characters in all. The first character that is
    // no digit must therefore stand at 22, which also rules out padding further forward.
    return key.size() == 24 && key.ends_with("==") &&
           key.find_first_not_of(kDigits) == key.size() - 2;
}

/// The request without the fields that a WebSocket handshake has no use for.
std::string UpgradeText(const HttpRequest& request) {
    // The HTTP parser has already taken the request off the wire, so the WebSocket stream must be
    // given its text again. The path is fixed because only requests for it come this far.
    std::string text = fmt::format("GET {} HTTP/1.1\r\n", path::kRooms);
    for (const http::field field :
         {http::field::host, http::field::connection, http::field::upgrade,
          http::field::sec_websocket_key, http::field::sec_websocket_version}) {
        text += fmt::format("{}: {}\r\n", std::string(http::to_string(field)),
                            HeaderOf(request, field));
    }
    return text + "\r\n";
}

// The length lets the peer find the end of the answer on a connection that stays open. `keepAlive`
// must be the value by which the session decides whether to read on, or the header would promise
// something else.
std::string HttpText(const Response& response, bool keepAlive) {
    const auto reason = http::obsolete_reason(http::int_to_status(response.status));
    return fmt::format(
        "HTTP/1.1 {} {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\nConnection: "
        "{}\r\n\r\n{}",
        response.status, std::string_view(reason.data(), reason.size()), response.body.size(),
        keepAlive ? "keep-alive" : "close", response.body);
}

/// The number of files that the process may open.
std::int64_t FileLimit() {
    rlimit limit{};
    // The soft limit is the one in force. A failed query and an unlimited process both give a
    // number that is large but still finite.
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return INT32_MAX;
    return static_cast<std::int64_t>(limit.rlim_cur);
}

/// The room sockets opened with each session, by the hash of its token, so that they close when
/// the session ends.
using RoomSockets = std::multimap<std::string, std::weak_ptr<MessageSocket>>;

/// Joins one socket to the hub for as long as the socket is open.
struct RoomGuest {
    // The listener owns the guest, while the guest knows the socket only weakly; with a strong
    // handle the two would keep each other alive, and the pass with them.
    static void Admit(RoomHub& hub, RoomSockets& sessions, Wire wire, std::string upgrade,
                      std::shared_ptr<Gate::Pass> pass, std::string tokenHash, std::string player,
                      std::chrono::seconds patience) {
        // Bytes are counted on the wire, where the endless pieces of one message also show.
        wire.LimitReads([pass](std::size_t bytes) { return pass->AllowsRoomBytes(bytes); });
        // The pass may be moved only now that the read limit has its copy. The wire is still
        // needed for its executor and moves later, into the socket.
        const auto guest = std::make_shared<RoomGuest>(hub, std::move(pass), wire.get_executor());
        guest->peer = hub.Connect(std::move(player), [guest](std::string message) {
            if (const auto socket = guest->socket.lock()) socket->Send(std::move(message));
        });
        MessageSocket::Listener listener{
            [guest](std::string_view message) { guest->Hear(message); },
            [guest, &sessions, tokenHash] {
                // Runs when the socket has ended, not at the moment when someone calls `Close`.
                guest->hub.Disconnect(guest->peer);
                guest->greeting.cancel();
                guest->Forget(sessions, tokenHash);
            },
            [guest] { guest->HearPing(); }};
        guest->socket =
            MessageSocket::Accept(std::move(wire), std::move(upgrade), std::move(listener));
        // The listener has its own copy of the hash, so this one can be moved. From here on the
        // end of the session finds the socket.
        sessions.emplace(std::move(tokenHash), guest->socket);
        // The first message is `connect`, and a socket that never says it holds a file for nothing.
        guest->greeting.expires_after(patience);
        // The timer is part of the guest, so its handler holds the guest weakly instead of keeping
        // it until the time is up. A greeting does not cancel the timer, which then runs out and
        // finds `isGreeted` set.
        guest->greeting.async_wait([weak = std::weak_ptr(guest)](ErrorCode cancelled) {
            const auto self = weak.lock();
            if (self && !cancelled && !self->isGreeted) self->Close();
        });
    }

    RoomGuest(RoomHub& hub, std::shared_ptr<Gate::Pass> pass, Wire::executor_type executor)
        : hub(hub), pass(std::move(pass)), greeting(executor) {}

    void Hear(std::string_view message) {
        // The allowance is asked first, so that the hub does no work for a message over the limit.
        // Only a message that the hub accepts counts as the greeting.
        if (!pass->AllowsRoomMessage() || !hub.Receive(peer, message)) return Close();
        isGreeted = true;
    }

    // Pings use up the same allowance as messages. They do not set `isGreeted`, so a client that
    // does nothing but ping is still closed when its patience ends.
    void HearPing() {
        if (!pass->AllowsRoomMessage()) return Close();
        hub.Hear(peer);
    }

    // This only shuts the socket; leaving the hub and the list follows when the socket reports its
    // end.
    void Close() {
        if (const auto open = socket.lock()) open->Close();
    }

    void Forget(RoomSockets& sessions, const std::string& tokenHash) {
        const auto [first, last] = sessions.equal_range(tokenHash);
        for (auto entry = first; entry != last; ++entry) {
            // One call removes at most one entry, and returning at once means that the erased
            // iterator is never advanced.
            if (entry->second.expired() || entry->second.lock() == socket.lock()) {
                sessions.erase(entry);
                return;
            }
        }
    }

    RoomHub& hub;
    // Keeps the connection counted by the gate after the HTTP session has gone.
    std::shared_ptr<Gate::Pass> pass;
    asio::steady_timer greeting;
    std::weak_ptr<MessageSocket> socket;
    RoomHub::PeerId peer = 0;
    bool isGreeted = false;
};

}  // namespace

/// The order of the fields matters: what is pending in `io` holds passes of the gate, the hub's
/// guests hold timers of `io`, and the worker posts into `io` until it is gone.
struct HttpServer::State {
    State(Backend& backend, const Options& options);

    void AcceptNext();
    void Welcome(Wire::Socket socket);
    void Stop();
    void TickRooms();
    // Called when a stop begins and whenever a request ends, since either can be the last
    // condition to come true.
    void StopIfDone() {
        if (isStopping && requestsUnderWay == 0) io.stop();
    }

    Backend& backend;
    // Bounds the opening and reading of a request, the writing of an answer, and the wait for a
    // room's first message.
    const std::chrono::seconds patience;
    TlsContext tls;
    Gate gate;
    // The hint of 1 tells Asio that a single thread runs the loop; other threads may still post
    // into it.
    asio::io_context io{1};
    asio::basic_socket_acceptor<tcp, asio::io_context::executor_type> acceptor{io};
    // Serves the wait after a failed accept and, once stopping, the limit on the goodbye.
    asio::steady_timer pause{io};
    asio::signal_set signals{io};
    RoomHub hub{RandomSeed(), backend.battles.get(), backend.seatRecords.get()};
    asio::steady_timer roomTick{io};
    RunningClock running{2 * kRoomTick};
    RoomSockets roomSessions;
    int requestsUnderWay = 0;
    bool isStopping = false;
    BackendWorker worker;
};

/// One HTTP connection. It takes a request, answers it, and only then reads the next.
class HttpServer::Session : public std::enable_shared_from_this<Session> {
public:
    Session(State& server, Wire::Socket socket, std::shared_ptr<Gate::Pass> pass)
        : server(server),
          pass(std::move(pass)),
          wire(std::move(socket), server.tls),
          deadline(server.io) {}

    // The deadline and the gate's handler are in place before the wire is accepted, so a peer that
    // stalls there can be ended too. The handlers are what keeps the session alive.
    void Start() {
        SetDeadline();
        AwaitRequest();
        wire.Accept([self = shared_from_this()](ErrorCode error) {
            if (!error) self->Read();
        });
    }

private:
    // Each call replaces the earlier deadline. `Read` sets none, so the one set for an answer also
    // covers the wait for the next request: with a patience of 30 seconds, an answer written in 1
    // leaves 29 for that request to arrive whole.
    void SetDeadline() {
        deadline.expires_after(server.patience);
        deadline.async_wait([weak = weak_from_this()](ErrorCode cancelled) {
            const auto self = weak.lock();
            // A wait that had already run out may have its handler queued without an error when
            // the deadline moves. Comparing the expiry with the clock keeps such a handler from
            // closing a connection that has been given more time.
            if (self && !cancelled && self->deadline.expiry() <= std::chrono::steady_clock::now())
                self->wire.Close();
        });
    }

    /// The peer is not to blame for the time that the back-end takes.
    void ClearDeadline() { deadline.expires_at(std::chrono::steady_clock::time_point::max()); }

    /// Until a request has come whole, a newcomer may take the connection's place.
    void AwaitRequest() {
        // The session owns the pass and the pass holds this function, so a strong handle would
        // close a ring.
        pass->AwaitRequest([weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->wire.Close();
        });
    }

    void Read() {
        AwaitRequest();
        // A Beast parser serves one message only. The buffer stays, as it may already hold the
        // start of the next request.
        parser.emplace();
        parser->header_limit(kLongestHeader);
        parser->body_limit(kLongestBody);
        http::async_read(
            wire, buffer, *parser,
            [self = shared_from_this()](ErrorCode error, std::size_t) { self->OnRead(error); });
    }

    void OnRead(ErrorCode error) {
        pass->TakeRequest();
        // Faults in the HTTP itself get an answer, while those of the connection leave nobody to
        // read one.
        const bool isHttpFault =
            error.category() == make_error_code(http::error::bad_method).category();
        // `end_of_stream` is also in the HTTP category but only means that the peer closed between
        // requests. Returning here lets go of the session.
        if (server.isStopping || error == http::error::end_of_stream || (error && !isHttpFault))
            return;
        // From here each path must reach `EndRequest` once, through `Answer` or `EnterRooms`, or a
        // stop would wait out its full limit.
        ++server.requestsUnderWay;
        keepAlive = !error && parser->keep_alive();
        if (error == http::error::body_limit || error == http::error::header_limit) {
            return Answer(Response::Error(status::kTooLarge, "request", "too large"));
        }
        if (error) return Answer(Response::Error(status::kBadRequest, "request", "not HTTP"));
        // What follows such a request cannot be told from its body, so nothing more is read.
        if (const std::optional<Response> refusal = RefusedCoding(parser->get())) {
            keepAlive = false;
            return Answer(*refusal);
        }
        Route(parser->get());
    }

    void Route(HttpRequest& request) {
        const std::string target(request.target());
        // Spent before the path and method are judged, so that wrong requests use up the allowance
        // too.
        if (!pass->AllowsRequest(target == path::kDeviceLogin)) {
            return Answer(Response::Error(status::kTooMany, "request", "too many"));
        }
        // The target is compared whole, so a query string after one of these paths makes it
        // another target, which must be a POST.
        const bool isPage = target == path::kHealth || target == path::kRooms;
        if (request.method() != (isPage ? http::verb::get : http::verb::post)) {
            keepAlive = false;
            return Answer(Response::Error(status::kWrongMethod, "method", "not allowed"));
        }
        // Answered without the worker, so it shows that this loop runs and says nothing of the
        // back-end.
        if (target == path::kHealth) return Answer({});
        if (target == path::kRooms)
            return Ask({std::string(path::kSession), BearerToken(request)}, &Session::EnterRooms);
        // Unknown targets go this way too, and it is for the back-end to answer them.
        Ask({target, BearerToken(request), std::move(request.body())}, &Session::Answer);
    }

    // Returns at once, and the session reads nothing more until `next` has run on the loop, so it
    // has at most one request with the worker. The deadline stays cleared until `Answer` sets it
    // again.
    void Ask(Request request, void (Session::*next)(const Response&)) {
        ClearDeadline();
        server.worker.Submit(std::move(request), [&io = server.io, self = shared_from_this(),
                                                  next](Response response) mutable {
            // The session must not end on the worker's thread, so its last handle there moves on.
            asio::post(io, std::bind_front(next, std::move(self), std::move(response)));
        });
    }

    void EnterRooms(const Response& login) {
        if (login.status != status::kOk) return Answer(login);
        // Checked while the session still has the wire, since a plain HTTP answer can be given
        // only until the handover.
        if (!boost::beast::websocket::is_upgrade(parser->get()) ||
            !HasWebSocketKey(parser->get())) {
            return Answer(Response::Error(status::kBadRequest, "request", "not a WebSocket"));
        }
        const std::optional<Json> answer = ParseObject(login.body);
        // Without an object there is no `end` to compare with, so the test below must look at
        // `answer` first.
        const auto player = answer ? answer->find("userId") : Json::const_iterator();
        if (!answer || player == answer->end() || !player->is_string())
            return Answer(Response::Error(status::kFailed, "session", "no player"));
        // After this the session has no wire and ends with its last handle. The socket is filed
        // under the token's hash, the key that `sessionEnded` brings.
        RoomGuest::Admit(server.hub, server.roomSessions, std::move(wire),
                         UpgradeText(parser->get()), pass, HashSecret(BearerToken(parser->get())),
                         *player, server.patience);
        // The request counts as done at the handover, so open rooms never hold up a stop.
        EndRequest();
    }

    void Answer(const Response& response) {
        SetDeadline();
        // Kept in the session because the write goes on after this function returns.
        text = HttpText(response, keepAlive);
        wire.Write(text, [self = shared_from_this()](ErrorCode error) {
            // Comes before the check for errors, so that a failed write is also counted as
            // finished.
            self->EndRequest();
            if (!error && self->keepAlive) self->Read();
        });
    }

    void EndRequest() {
        --server.requestsUnderWay;
        server.StopIfDone();
    }

    State& server;
    std::shared_ptr<Gate::Pass> pass;
    Wire wire;
    asio::steady_timer deadline;
    // This is the most that the buffer may grow to, 20 KiB, and not a size taken at once.
    boost::beast::flat_buffer buffer{kLongestHeader + kLongestBody};
    // Stays filled after the read, because `EnterRooms` still takes the handshake's fields and the
    // token from it.
    std::optional<http::request_parser<http::string_body>> parser;
    std::string text;
    bool keepAlive = false;
};

HttpServer::State::State(Backend& backend, const Options& options)
    : backend(backend),
      patience(backend.settings.limits.requestSeconds),
      gate(backend.settings.limits, FileLimit()),
      worker(backend) {
    const Settings& settings = backend.settings;
    // Called on the worker's thread, which only starts on requests that come through `io`.
    backend.sessionEnded = [this](const std::string& tokenHash) {
        // `roomSessions` belongs to the loop's thread. The hash is copied, as the caller's string
        // need not last until then.
        asio::post(io, [this, tokenHash] {
            const auto [first, last] = roomSessions.equal_range(tokenHash);
            // The sockets are gathered first, so that the walk does not depend on when `Forget`
            // erases entries from the same range.
            std::vector<std::shared_ptr<MessageSocket>> ending;
            for (auto entry = first; entry != last; ++entry) {
                if (auto socket = entry->second.lock()) ending.push_back(std::move(socket));
            }
            for (const auto& socket : ending) socket->Close();
        });
    };
    if (!settings.certificateFile.empty())
        tls = MakeServerTls(settings.certificateFile, settings.privateKeyFile);
    try {
        const tcp::endpoint endpoint = FindEndpoint(io, options.listen);
        // The resolved address is judged and not the text, so a host name counts as loopback only
        // if it leads there.
        if (!tls && !options.allowPlainText && !endpoint.address().is_loopback()) {
            throw std::runtime_error(fmt::format(
                "listening on {} needs a certificate in the settings, or --allow-plain-text",
                options.listen));
        }
        // Opens, binds and listens in one step. Asio sets address reuse here by default, which
        // lets a restarted server take its port while old connections still linger.
        acceptor = {io, endpoint};
    } catch (const boost::system::system_error& error) {
        throw std::runtime_error(
            fmt::format("cannot listen on {}: {}", options.listen, error.code().message()));
    }
    AcceptNext();
    TickRooms();
}

void HttpServer::State::TickRooms() {
    // The timer starts after the tick, so ticks drift apart by their own work; the hub is
    // therefore given the clock's reading with each.
    hub.Tick(running.Read());
    roomTick.expires_after(kRoomTick);
    roomTick.async_wait([this](ErrorCode cancelled) {
        if (!cancelled && !isStopping) TickRooms();
    });
}

void HttpServer::State::AcceptNext() {
    acceptor.async_accept([this](ErrorCode error, Wire::Socket socket) {
        if (isStopping) return;
        if (!error) {
            Welcome(std::move(socket));
            return AcceptNext();
        }
        // Most likely out of file descriptors, which trying again at once would not mend.
        LogError("Cannot accept a connection: " + error.message());
        pause.expires_after(kAcceptPause);
        pause.async_wait([this](ErrorCode) { AcceptNext(); });
    });
}

void HttpServer::State::Welcome(Wire::Socket socket) {
    ErrorCode error;
    const asio::ip::address address = Unmapped(socket.remote_endpoint(error).address());
    // The peer may be gone already, and then it has no address to count against.
    if (error) return;
    // A refused newcomer gets no answer; its socket closes when this function returns.
    if (auto pass = gate.Admit(VisitorName(address), address.is_loopback())) {
        std::make_shared<Session>(*this, std::move(socket), std::move(pass))->Start();
    }
}

void HttpServer::State::Stop() {
    // A second stop, such as a signal after a call, does not lengthen the goodbye.
    if (std::exchange(isStopping, true)) return;
    acceptor.close();
    // Setting the timer cancels a pause after a failed accept. That handler calls `AcceptNext`
    // once more, which fails on the closed acceptor and ends at `isStopping`.
    pause.expires_after(kLongestGoodbye);
    pause.async_wait([this](ErrorCode) { io.stop(); });
    StopIfDone();
}

HttpServer::HttpServer(Backend& backend, const Options& options)
    : state(std::make_unique<State>(backend, options)) {}

HttpServer::~HttpServer() {
    // Taken out of the state before that goes. The callback is cleared only afterwards, because
    // until the worker is gone its thread may still call it.
    Backend& backend = state->backend;
    state.reset();
    backend.sessionEnded = nullptr;
}

int HttpServer::Capacity() const { return state->gate.Capacity(); }

std::string HttpServer::Url() const {
    // The acceptor is asked and not the options, since for port 0 the system has chosen the
    // number.
    const tcp::endpoint endpoint = state->acceptor.local_endpoint();
    const server::Url url{.host = endpoint.address().to_string(),
                          .port = std::to_string(endpoint.port())};
    return (state->tls ? "https://" : "http://") + url.Authority();
}

void HttpServer::Run() {
    // An exception leaves the loop unstopped, so `run` can simply be called again; after a stop
    // the condition ends it.
    while (!state->io.stopped()) {
        try {
            state->io.run();
        } catch (const std::exception& error) {
            // It has unwound one connection's handler, and is no reason to drop all the others.
            LogError(std::string("A connection failed: ") + error.what());
        }
    }
}

void HttpServer::Stop() {
    // Posting moves the change to the loop's thread. A stop asked for before `Run` waits in the
    // queue.
    asio::post(state->io, [this] { state->Stop(); });
}

void HttpServer::StopOnSignals() {
    state->signals.add(SIGTERM);
    state->signals.add(SIGINT);
    // Waits for one signal, but both stay registered, so a second one does not kill the process
    // during the goodbye.
    state->signals.async_wait([this](ErrorCode, int) { state->Stop(); });
}

}  // namespace zq::server
