/*
 * Carries text messages over a WebSocket, for the server's end and the phone's alike. Both ways of
 * opening meet in `WhenOpen`, which starts three chains: reading, writing from a queue, and a
 * watch that pings and measures silence. `Close` only shuts the wire, which makes the pending
 * operation fail and so leads to `End`, where the listener is told. Pending handlers hold the
 * socket, so it lives until the last chain has run out. Nothing is locked, so all calls must come
 * from the thread that runs the wire's executor.
 */
#include "server/net/message_socket.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <list>

#include "server/rooms/room_hub.h"
#include "server/util/running_clock.h"

namespace zq::server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

// How Beast ends a stream that it does not know.
void beast_close_socket(Wire& wire) { wire.Close(); }

// Beast calls this to end the stream and waits for the handler. It is posted because an
// asynchronous operation must not complete inside the call that starts it.
template <class Handler>
void async_teardown(beast::role_type, Wire& wire, Handler&& handler) {
    wire.Close();
    asio::post(wire.get_executor(),
               beast::bind_front_handler(std::forward<Handler>(handler), ErrorCode()));
}

namespace {

/// Silence is counted on the process's running time, so that a process that stood still blames no
/// peer for it. A ping goes out after `kPingAfter` in which this end sent nothing: what the peer
/// hears then never depends on the round trip.
constexpr std::chrono::milliseconds kWatchPeriod{500};
// Half of what the phone bears, which leaves room for the watch to notice up to one period late.
constexpr std::chrono::milliseconds kPingAfter = MessageSocket::kPhoneLongestSilence / 2;
constexpr std::size_t kMostUnsentBytes = 1024 * 1024;

class BeastSocket final : public MessageSocket, public std::enable_shared_from_this<BeastSocket> {
public:
    BeastSocket(Wire wire, Listener listener)
        : stream(std::move(wire)),
          listener(std::move(listener)),
          openBy(stream.get_executor()),
          watch(stream.get_executor()) {
        // Beast's timer guards only the opening and closing. Its idle limit and its own pings are
        // off, because `Watch` does both by running time.
        stream.set_option(websocket::stream_base::timeout{kLongestSilence,
                                                          websocket::stream_base::none(), false});
        stream.read_message_max(RoomHub::kLongestMessage);
        stream.auto_fragment(false);
        // Beast calls this from within a read, for pings, pongs and close frames. `End` empties
        // the listener, hence the check before the call.
        stream.control_callback([this](websocket::frame_type, beast::string_view) {
            heardAt = running.Read();
            hasHeard = true;
            if (this->listener.ping) this->listener.ping();
        });
    }

    void Accept(const std::string& upgrade) {
        // Beast copies the buffer before it returns, so the caller's string need not outlive this
        // call.
        stream.async_accept(asio::buffer(upgrade), WhenOpen());
    }

    void Connect(const Url& url, const std::string& token) {
        longestSilence = kPhoneLongestSilence;
        stream.set_option(websocket::stream_base::timeout{kPhoneLongestOpening,
                                                          websocket::stream_base::none(), false});
        stream.set_option(
            websocket::stream_base::decorator([token](websocket::request_type& request) {
                request.set(beast::http::field::authorization, "Bearer " + token);
                request.set(beast::http::field::user_agent, "zentor-quell");
            }));
        // Covers the lookup and the connecting, which the stream's own limit does not; it is
        // cancelled when the handshake takes over.
        openBy.expires_after(kPhoneLongestOpening);
        openBy.async_wait([self = shared_from_this()](ErrorCode cancelled) {
            if (!cancelled) self->Close();
        });
        stream.next_layer().Connect(
            url.host, url.port, [self = shared_from_this(), url](ErrorCode error) {
                self->openBy.cancel();
                if (error) return self->End();
                self->stream.async_handshake(url.Authority(), url.path, self->WhenOpen());
            });
    }

    void Send(std::string message) override {
        if (isClosed) return;
        unsentBytes += message.size();
        // A peer that reads too slowly is cut off: with 1,048,500 bytes unsent, 100 more make
        // 1,048,600, over the limit of 1,048,576.
        if (unsentBytes > kMostUnsentBytes) return Close();
        unsent.push_back(std::move(message));
        // The message being written stays at the front, so a size of 1 means that no write is
        // under way. Beast allows one at a time. Before the opening, messages just wait for
        // `WhenOpen`.
        if (isOpen && unsent.size() == 1) WriteNext();
    }

    // May be called more than once, and does not itself tell the listener.
    void Close() override {
        isClosed = true;
        watch.cancel();
        stream.next_layer().Close();
    }

private:
    Wire::Done WhenOpen() {
        return [self = shared_from_this()](ErrorCode error) {
            if (error) return self->End();
            self->isOpen = true;
            // Both counts start at the opening, so the time spent on the handshake is nobody's
            // silence.
            self->heardAt = self->sentAt = self->running.Read();
            self->WriteNext();
            self->ReadNext();
            self->Watch();
        };
    }

    /// Pings when this end has sent nothing for a while, and hangs up on a peer silent for the
    /// longest silence.
    void Watch() {
        watch.expires_after(kWatchPeriod);
        watch.async_wait([self = shared_from_this()](ErrorCode cancelled) {
            if (cancelled || self->isClosed) return;
            const int64_t now = self->running.Read();
            if (std::chrono::milliseconds(now - self->heardAt) >= self->SilenceLimit())
                return self->Close();
            // `isPinging` keeps a second ping from starting while one is unfinished, which Beast
            // does not allow.
            if (std::chrono::milliseconds(now - self->sentAt) >= kPingAfter && !self->isPinging) {
                self->isPinging = true;
                self->sentAt = now;
                self->stream.async_ping({}, [self](ErrorCode error) {
                    self->isPinging = false;
                    if (error) self->Close();
                });
            }
            self->Watch();
        });
    }

    /// The server's end hears the phone's first word a round trip after it accepted the phone.
    std::chrono::milliseconds SilenceLimit() const {
        // The phone's end is known by the limit that `Connect` set. The server's end uses the
        // opening limit until the first frame arrives.
        if (hasHeard || longestSilence == kPhoneLongestSilence) return longestSilence;
        return kPhoneLongestOpening;
    }

    void ReadNext() {
        stream.async_read(incoming, [self = shared_from_this()](ErrorCode error, std::size_t size) {
            // A binary message ends the connection just as an error does.
            if (error || self->isClosed || !self->stream.got_text()) return self->End();
            self->heardAt = self->running.Read();
            self->hasHeard = true;
            // The view points into `incoming` and holds only during the call, so a listener must
            // copy what it keeps. If it closes the socket, the next read fails and leads to `End`.
            self->listener.message({static_cast<const char*>(self->incoming.data().data()), size});
            self->incoming.clear();
            self->ReadNext();
        });
    }

    void WriteNext() {
        if (unsent.empty()) return;
        stream.async_write(asio::buffer(unsent.front()),
                           [self = shared_from_this()](ErrorCode error, std::size_t) {
                               if (error) return self->Close();
                               self->sentAt = self->running.Read();
                               self->unsentBytes -= self->unsent.front().size();
                               // Removed only now, because the write used the string in place;
                               // appending to a list does not move it.
                               self->unsent.pop_front();
                               self->WriteNext();
                           });
    }

    void End() {
        Close();
        // The listener is emptied before the call, so its callbacks and whatever they own are
        // freed right after it.
        std::exchange(listener, {}).closed();
    }

    websocket::stream<Wire, /*deflateSupported=*/false> stream;
    Listener listener;
    asio::steady_timer openBy;
    asio::steady_timer watch;
    RunningClock running{kWatchPeriod * 2};
    int64_t heardAt = 0;
    int64_t sentAt = 0;
    bool hasHeard = false;
    bool isPinging = false;
    std::chrono::milliseconds longestSilence = kLongestSilence;
    beast::flat_buffer incoming;
    /// The first is being written. A list costs an idle connection nothing.
    std::list<std::string> unsent;
    std::size_t unsentBytes = 0;
    bool isOpen = false;
    bool isClosed = false;
};

}  // namespace

std::shared_ptr<MessageSocket> MessageSocket::Accept(Wire wire, std::string upgrade,
                                                     Listener listener) {
    auto socket = std::make_shared<BeastSocket>(std::move(wire), std::move(listener));
    // Opening cannot start in the constructor, because `shared_from_this` needs the shared handle
    // to exist.
    socket->Accept(upgrade);
    return socket;
}

std::shared_ptr<MessageSocket> MessageSocket::Connect(Wire wire, const Url& url,
                                                      const std::string& token, Listener listener) {
    auto socket = std::make_shared<BeastSocket>(std::move(wire), std::move(listener));
    socket->Connect(url, token);
    return socket;
}

}  // namespace zq::server
