/*
 * Carries a phone's requests to its server over HTTP, and its room messages over a socket, on a
 * network thread of its own. Operations are posted to that thread, which works the connections,
 * and answers go into the mailbox to run in the next `Deliver`. Posts share one channel, replaced
 * once it has failed, while each `Get` opens its own. A channel matches answers to requests by
 * their order alone, and when it breaks, all that still wait are answered as unreachable.
 */
#include "platform/online/network_link.h"

#include <fmt/core.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <deque>
#include <optional>
#include <thread>

#include "server/net/message_socket.h"

namespace zq::online {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using namespace std::chrono_literals;
using server::ErrorCode;
using server::Url;
using server::Wire;

constexpr auto kLongestWait = 15s;
/// Less than a server allows, so that a request never meets a connection that it is just closing.
constexpr auto kLongestIdle = 4s;

std::string RequestText(const char* method, const Url& url, const std::string& token,
                        const std::string& body) {
    std::string text =
        fmt::format("{} {} HTTP/1.1\r\nHost: {}\r\n", method, url.path, url.Authority());
    if (!token.empty()) text += fmt::format("Authorization: Bearer {}\r\n", token);
    if (!body.empty())
        text +=
            fmt::format("Content-Type: application/json\r\nContent-Length: {}\r\n", body.size());
    // The empty line ends the headers, so it is needed even without a body.
    return text + "\r\n" + body;
}

/// One HTTP connection. Requests go out without waiting for earlier answers, which keeps them in
/// order at the cost of one round trip for all. When it breaks they fail; none is sent again.
class Channel : public std::enable_shared_from_this<Channel> {
public:
    explicit Channel(Wire opened) : wire(std::move(opened)), deadline(wire.get_executor()) {}

    void Open(const Url& url) {
        wire.Connect(url.host, url.port, [self = shared_from_this()](ErrorCode error) {
            if (error) return self->Fail(error.message());
            self->isConnected = true;
            self->Write();
            self->Read();
        });
    }

    bool HasFailed() const { return hasFailed; }

    void Send(const std::string& text, Link::Reply reply) {
        // The wait starts with the first unanswered request and begins anew with each answer, so
        // it limits the server's silence rather than the time of one request. Connecting counts
        // towards it.
        if (replies.empty()) FailAfter(kLongestWait);
        replies.push_back(std::move(reply));
        unsent += text;
        Write();
    }

private:
    void Write() {
        // One write at a time, for `writing` must not change until its write ends. What is sent
        // meanwhile, or before the connection opens, gathers in `unsent`: if B and C come while A
        // is being written, the next write holds both.
        if (!isConnected || !writing.empty() || unsent.empty()) return;
        writing.swap(unsent);
        wire.Write(writing, [self = shared_from_this()](ErrorCode error) {
            if (error) return self->Fail(error.message());
            self->writing.clear();
            self->Write();
        });
    }

    /// Reads even while nothing is awaited, to learn at once that the server has gone.
    void Read() {
        // A parser reads a single message, so each answer gets a new one. The buffer stays, since
        // it may already hold the start of the next answer.
        http::async_read(wire, buffer, parser.emplace(),
                         [self = shared_from_this()](ErrorCode error, std::size_t) {
                             // An answer that nobody asked for has no reply to go to, and ends the
                             // connection as an error does.
                             if (error || self->replies.empty()) return self->Fail(error.message());
                             self->OnAnswer(self->parser->get());
                         });
    }

    void OnAnswer(http::response<http::string_body>& answer) {
        replies.front()({int(answer.result_int()), std::move(answer.body())});
        replies.pop_front();
        // Requests sent behind this one can get no answer here any more, so they fail at once.
        if (!answer.keep_alive()) return Fail("The server closed the connection");
        FailAfter(replies.empty() ? kLongestIdle : kLongestWait);
        Read();
    }

    void FailAfter(std::chrono::seconds wait) {
        deadline.expires_after(wait);
        deadline.async_wait([self = shared_from_this()](ErrorCode cancelled) {
            // A new expiry cancels the old wait, but a handler that was already queued still comes
            // without an error. The expiry, by then in the future, shows that it is out of date.
            if (!cancelled && self->deadline.expiry() <= std::chrono::steady_clock::now())
                self->Fail("No answer");
        });
    }

    void Fail(const std::string& why) {
        hasFailed = true;
        wire.Close();
        deadline.cancel();
        // Emptied before any reply is called. Operations that the closing cuts short can lead here
        // again, and then find nothing left to answer.
        for (const Link::Reply& reply : std::exchange(replies, {}))
            reply({server::status::kUnreachable, why});
    }

    Wire wire;
    asio::steady_timer deadline;
    boost::beast::flat_buffer buffer;
    std::optional<http::response_parser<http::string_body>> parser;
    std::deque<Link::Reply> replies;
    std::string unsent;
    std::string writing;
    bool isConnected = false;
    bool hasFailed = false;
};

/// Each operation moves to the network's thread, and each callback comes back through the mailbox.
class NetworkLink final : public Link {
public:
    explicit NetworkLink(Url home) : home(std::move(home)) {}

    ~NetworkLink() override {
        // Does not wait for open requests. The thread must end before the members that it uses are
        // destroyed.
        io.stop();
        thread.join();
    }

    void Post(server::Request request, Reply reply) override {
        asio::post(io, [this, request = std::move(request), reply = InFrame(std::move(reply))] {
            // An idle channel fails after `kLongestIdle`, so a post that follows a quiet spell
            // opens a new one.
            if (!backend || backend->HasFailed()) backend = OpenChannel(home);
            backend->Send(
                RequestText("POST", home.Below(request.path), request.token, request.body), reply);
        });
    }

    void Get(const std::string& address, Reply reply) override {
        const std::optional<Url> url =
            address.starts_with('/') ? home.Below(address) : Url::Parse(address);
        asio::post(io, [this, url, reply = InFrame(std::move(reply))] {
            // Even this goes through the mailbox, so the caller hears of it in a later `Deliver`,
            // as of any answer.
            if (!url) return reply({server::status::kUnreachable, "Not an address"});
            // No member holds this channel. Its own pending operations keep it alive until it
            // fails, at the latest when its idle time is over.
            OpenChannel(*url)->Send(RequestText("GET", *url, "", ""), reply);
        });
    }

    void OpenRooms(const std::string& token, RoomListener listener) override {
        asio::post(io, [this, token, message = InFrame(listener.message),
                        closed = InFrame(listener.closed)] {
            rooms = server::MessageSocket::Connect(
                NewWire(home), home.Below(server::path::kRooms), token,
                {[message](std::string_view text) { message(std::string(text)); }, closed});
        });
    }

    void SendToRooms(std::string message) override {
        asio::post(io, [this, message = std::move(message)]() mutable {
            // The thread runs operations in the order of posting, so a message sent right after
            // `OpenRooms` finds its socket. Before the first `OpenRooms` it is dropped.
            if (rooms) rooms->Send(std::move(message));
        });
    }

    void Deliver() override { mailbox.RunAll(); }

private:
    template <class... Args>
    std::function<void(Args...)> InFrame(std::function<void(Args...)> callback) {
        return [this, callback = std::move(callback)](Args... args) {
            // Called on the network's thread; the arguments are copied, to last until the frame's
            // thread runs the call.
            mailbox.Put(std::bind_front(callback, args...));
        };
    }

    Wire NewWire(const Url& url) {
        // Made for the first secure address and shared by all later ones.
        if (url.isSecure && !tls) tls = server::MakeClientTls();
        return {Wire::Socket(io), url.isSecure ? tls : nullptr};
    }

    std::shared_ptr<Channel> OpenChannel(const Url& url) {
        auto channel = std::make_shared<Channel>(NewWire(url));
        channel->Open(url);
        return channel;
    }

    const Url home;
    Mailbox mailbox;
    server::TlsContext tls;
    // Declared before the channel and the socket, so that it outlives them.
    asio::io_context io{1};
    // Keeps `run` from returning while there is nothing to do.
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::shared_ptr<Channel> backend;
    std::shared_ptr<server::MessageSocket> rooms;
    // Last, so that the thread starts only when all that it uses exists.
    std::thread thread{[this] { io.run(); }};
};

}  // namespace

std::unique_ptr<Link> MakeNetworkLink(const std::string& url) {
    std::optional<Url> home = Url::Parse(url);
    if (!home)
        throw std::runtime_error(
            fmt::format("'{}' is not a server's address, such as http://localhost:7420", url));
    return std::make_unique<NetworkLink>(std::move(*home));
}

}  // namespace zq::online
