#pragma once

#include "engine/json/json.h"
#include "engine/online/room_service.h"

namespace zq::online {

class BackendClient;
class Link;

/// Speaks the room protocol over any link, and remembers what the server last said of the room.
class RoomClient final : public RoomService {
public:
    RoomClient(Link& link, BackendClient& login) : link(link), login(login) {}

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

    void Deliver() override { DeliverHeldCalls(); }

private:
    enum class State { Disconnected, Connecting, Connected };

    void AskToEnter(const Json& message);
    void ForgetRoom();
    void OnMessage(const std::string& text);
    void OnRoomChanged(const std::string& op, const Json& message);
    void OnClosed();

    Link& link;
    BackendClient& login;
    State state = State::Disconnected;
    bool isEntering = false;
    /// Until the server has confirmed every leave, what it says is about a room that was left.
    int unconfirmedLeaves = 0;
    int players = 0;
    bool isMaster = false;
};

}  // namespace zq::online
