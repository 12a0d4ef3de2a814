#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/online/room_service.h"

namespace zq::online {

class BackendClient;
class Link;

/// Speaks the room protocol over any link, and remembers what the server last said of the room.
/// A held seat outlives its connection: the client reconnects, asks for the seat back with the
/// number of room messages that it has taken in, and sends again the calls that the room has not.
class RoomClient final : public RoomService {
public:
    /// Between two attempts to reach the room again.
    static constexpr Micros kRetrySpacing = 1'000'000;
    /// After this long without its room, a phone gives up its seat. The room drops a silent seat
    /// after 20 s of its own running time; this leaves a server that stood still time to return.
    static constexpr Micros kLongestRestore = 30'000'000;

    RoomClient(Link& link, BackendClient& login, const Clock& clock)
        : link(link), login(login), clock(clock) {}

    void Connect(const std::string& region) override;
    bool IsConnectedAndReady() const override { return state == State::Connected; }
    void JoinRandomRoom(const std::string& lobby, const std::string& filter,
                        int maxPlayers) override;
    void CreateRoom(const RoomOptions& options) override;
    void SetRoomProperty(const std::string& name, int value) override;
    void LeaveRoom() override;
    int PlayerCount() const override { return players; }
    bool IsMasterClient() const override { return isMaster; }
    void Call(CallTarget target, const RemoteCall& call) override;
    void HoldSeat() override { holdsSeat = InRoom(); }
    bool IsRestoring() const override { return lostAt.has_value(); }
    std::optional<SeatLoss> LostSeat() const override { return lostSeat; }

    void Deliver() override;

private:
    enum class State { Disconnected, Connecting, Connected };

    void AskToEnter(const Json& message);
    void ForgetRoom();
    void OnMessage(const std::string& text);
    void OnRoomChanged(const std::string& op, const Json& message);
    void OnClosed();
    void OpenLink();
    void Restore();
    void OnRejoined(const Json& message);
    void LoseSeat(SeatLoss why);

    Link& link;
    BackendClient& login;
    const Clock& clock;
    State state = State::Disconnected;
    std::string region;
    bool holdsSeat = false;
    /// Messages taken in since this room was entered: the room numbers them so for this seat.
    int received = 0;
    /// All calls to this room since it was entered, as sent, for the room to hear again.
    std::vector<std::string> sentCalls;
    std::optional<Micros> lostAt;  ///< While the seat is being restored: when the link broke.
    std::optional<SeatLoss> lostSeat;
    Micros lastAttempt = 0;
    bool isEntering = false;
    /// Until the server has confirmed every leave, what it says is about a room that was left.
    int unconfirmedLeaves = 0;
    int players = 0;
    bool isMaster = false;
};

}  // namespace zq::online
