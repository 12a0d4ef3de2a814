#pragma once

#include <chrono>

#include "server/net/url.h"
#include "server/net/wire.h"

namespace zq::server {

/// Either end of a room connection: a WebSocket of text messages that notices a dead peer within
/// eight seconds of its running time (the phone's end within four) and hangs up on one that does
/// not keep up. It keeps itself alive until it closes.
class MessageSocket {
public:
    /// Without a message, a ping or a pong for this long, either end hangs up. Also the limit for
    /// the server's end to open one.
    static constexpr std::chrono::seconds kLongestSilence{8};
    /// The phone's end notices sooner that its own connection has gone silent, and reconnects:
    /// the room keeps a seat for longer than this. Either end pings after half of it without
    /// sending anything, so that a slow link, whatever its round trip, is never silent this long.
    static constexpr std::chrono::seconds kPhoneLongestSilence{4};
    /// The limit for the phone's end to reach the server, and then for the server to accept it:
    /// each takes a round trip, which on a slow link can be eight seconds.
    static constexpr std::chrono::seconds kPhoneLongestOpening{16};

    struct Listener {
        std::function<void(std::string_view)> message;
        /// Called once, whatever the reason, and never from inside `Send` or `Close`.
        std::function<void()> closed;
        /// Optional. A ping or a pong has come, which the socket deals with by itself.
        std::function<void()> ping;
    };

    /// `upgrade` is the text of the HTTP request that asked for it.
    static std::shared_ptr<MessageSocket> Accept(Wire wire, std::string upgrade, Listener listener);
    static std::shared_ptr<MessageSocket> Connect(Wire wire, const Url& url,
                                                  const std::string& token, Listener listener);

    virtual ~MessageSocket() = default;

    /// Can be called before the handshake is over.
    virtual void Send(std::string message) = 0;
    virtual void Close() = 0;
};

}  // namespace zq::server
