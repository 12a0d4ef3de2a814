#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zq::server {

/// The room service: it brings players together in rooms and relays their calls. It speaks the
/// text messages of docs/protocol.md and knows no network and no thread, so the same hub serves
/// sockets, the embedded game and simulated phones. Whoever connects a peer has checked its login.
class RoomHub {
public:
    using PeerId = uint64_t;
    /// Takes a message to a peer. It must not call the hub.
    using Sender = std::function<void(std::string)>;

    static constexpr size_t kLongestMessage = 16 * 1024;
    /// Beyond this a room forgets its oldest buffered calls.
    static constexpr size_t kBufferBytes = 64 * 1024;
    /// Beyond this in all rooms together, which thousands of idle connections could otherwise
    /// reach, a room that buffers another call keeps only the latest few.
    static constexpr size_t kAllBufferBytes = 32 * 1024 * 1024;
    static constexpr size_t kCrowdedBufferBytes = 4 * 1024;

    explicit RoomHub(uint64_t seed);
    ~RoomHub();

    PeerId Connect(Sender send);
    /// False when the message breaks the protocol. It has then changed nothing, and the caller
    /// should disconnect the peer.
    [[nodiscard]] bool Receive(PeerId peer, std::string_view message);
    /// Takes the peer out of its room. Does nothing for one that is already gone.
    void Disconnect(PeerId peer);

    size_t RoomCount() const;

private:
    class State;
    std::unique_ptr<State> state;
};

}  // namespace zq::server
