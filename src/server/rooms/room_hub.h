#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zq::server {

class BattleBook;
class SeatRecords;

/// The room service: it brings players together in rooms and relays their calls. It speaks the
/// text messages of docs/protocol.md and knows no network and no thread, so the same hub serves
/// sockets, the embedded game and simulated phones. Whoever connects a peer has checked its login.
///
/// During a battle a seat outlives its connection: its player may come back with `rejoin`, and
/// nothing sent either way is lost or doubled. The room alone decides that a player has left: it
/// drops a seat that has been silent, or whose battle clock has stood still behind the other's,
/// for longer than `kPatienceMs` of the hub's running time, and tells both.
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
    /// What a seat keeps of the messages sent to it, to send them again after a reconnect: those
    /// of the latest `kResentMs` of running time, which covers a connection that dies unnoticed
    /// and a seat kept for all of the room's patience, and at most `kResentBytes` of them.
    static constexpr size_t kResentBytes = 256 * 1024;
    static constexpr int64_t kResentMs = 30'000;
    /// How long a seat in a battle may be silent, or its battle clock stand still behind the
    /// other's, before the room drops it. Milliseconds of the hub's running time.
    static constexpr int64_t kPatienceMs = 20'000;

    /// The call by which the room hands both phones the seats of a battle as the back-end holds
    /// them, on the endpoint of the start handshake. No phone may send it.
    static constexpr std::string_view kRecordsCall = "BattleRecords";
    static constexpr int kRecordsEndpoint = 1;

    /// With `battles`, each battle is recorded there, with the calls relayed in it. With `seats`,
    /// each battle begins with the seats' records handed to both phones, and to the book.
    explicit RoomHub(uint64_t seed, BattleBook* battles = nullptr,
                     const SeatRecords* seats = nullptr);
    ~RoomHub();

    /// `player` is the key of the logged-in player, by which a seat is found again.
    PeerId Connect(std::string player, Sender send);
    /// False when the message breaks the protocol. It has then changed nothing, and the caller
    /// should disconnect the peer.
    [[nodiscard]] bool Receive(PeerId peer, std::string_view message);
    /// The peer has answered a ping, or sent one.
    void Hear(PeerId peer);
    /// Out of a room, or of one whose battle has not begun, the peer leaves it. In a battle its
    /// seat is kept for `rejoin`. Does nothing for one that is already gone.
    void Disconnect(PeerId peer);
    /// Sets the hub's running time, in milliseconds: the time that it has run, which a caller that
    /// stood still does not count. Drops the seats that have run out of patience.
    void Tick(int64_t runningMs);

    size_t RoomCount() const;

private:
    class State;
    std::unique_ptr<State> state;
};

}  // namespace zq::server
