#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/platform.h"
#include "engine/online/remote_call.h"

namespace zq::online {

enum class CallTarget {
    Others,
    /// The room also keeps the call for a player who enters later.
    OthersBuffered,
    /// The sender too hears it from the server, at about the same moment as the others.
    AllViaServer,
};

/// Why a phone is no longer in the room of its battle, though it did not leave.
enum class SeatLoss {
    /// The room heard nothing of it, or saw its battle clock stand still, for too long.
    Dropped,
    /// It could not reach the room again in time.
    Unreachable,
};

struct RoomOptions {
    std::string lobby;
    int maxPlayers = 2;
    bool isOpen = true;
    std::vector<std::pair<std::string, int>> properties;
    /// The properties that search filters can see.
    std::vector<std::string> lobbyProperties;
};

/// The phone's end of the room service, where players meet and call each other. Being in a room
/// outlasts scenes. Events and calls come at the start of a frame, in the order in which the server
/// sent them. An operation that needs a connection or a room does nothing without one.
class RoomService : public Device {
public:
    using CallHandler = std::function<void(const RemoteCall&)>;

    /// Needs a back-end login. Does nothing while connected or connecting; a failure is silent.
    virtual void Connect(const std::string& region) = 0;
    virtual bool IsConnectedAndReady() const = 0;

    /// `filter` is a condition such as "C0 BETWEEN 900 AND 6500 OR C0 = 2001".
    virtual void JoinRandomRoom(const std::string& lobby, const std::string& filter,
                                int maxPlayers) = 0;
    /// After a failed search it may instead join a room that fits and has just appeared.
    virtual void CreateRoom(const RoomOptions& options) = 0;
    virtual void SetRoomProperty(const std::string& name, int value) = 0;
    /// Takes effect at once, after what was sent before it. It also gives up a join or a creation
    /// that is still under way.
    virtual void LeaveRoom() = 0;

    bool InRoom() const { return PlayerCount() > 0; }
    /// This phone included; 0 outside a room.
    virtual int PlayerCount() const = 0;
    /// The master is the player who has been in the room longest.
    virtual bool IsMasterClient() const = 0;

    virtual void Call(CallTarget target, const RemoteCall& call) = 0;

    /// From now until the room is left, as in a battle, a broken connection does not end this
    /// phone's place in its room: the room keeps the seat, and the phone takes it back. While it
    /// does, the room seems as it was, calls wait, and neither side misses a call.
    virtual void HoldSeat() = 0;
    /// The connection broke while the seat was held, and the phone is taking it back.
    virtual bool IsRestoring() const = 0;
    /// Why the phone lost the last seat that it held, until it enters another room.
    virtual std::optional<SeatLoss> LostSeat() const = 0;
    /// `handler` takes the calls to `endpoint` for as long as `owner` lives. Calls that came while
    /// nobody listened are held until the room is left, and handed over first, in the next frame.
    void Listen(int endpoint, const Tracked& owner, CallHandler handler);

    Event<> connected;
    /// The connection broke, and with it the phone is out of its room. Not while it holds a seat.
    Event<> disconnected;
    /// The phone is out of the room whose seat it held, which it did not leave.
    Event<SeatLoss> seatLost;
    /// `roomJoined` follows it.
    Event<> roomCreated;
    Event<> roomJoined;
    /// With the service's message.
    Event<const std::string&> joinRandomFailed;
    /// With the name under which the room knows the other player.
    Event<const std::string&> playerEntered;
    Event<const std::string&> playerLeft;

protected:
    /// Hands a call that has arrived to its endpoint, or holds it.
    void Receive(RemoteCall call);
    void DeliverHeldCalls();
    void ForgetHeldCalls() { held.clear(); }

private:
    struct Listener {
        int endpoint;
        Lifetime owner;
        CallHandler handler;
    };

    const Listener* FindListener(int endpoint) const;

    std::vector<Listener> listeners;
    std::deque<RemoteCall> held;
};

}  // namespace zq::online
