#pragma once

#include "engine/online/remote_call.h"
#include "engine/scene/component.h"

namespace zq::net {

/// The room property by which searches find a room: its creator's medals, until a match is made.
inline constexpr const char* kRoomMark = "C0";

/// The handshake that starts a battle between two phones in a room; one is made for each search.
/// They need no common clock: the server relays one call to both, and each starts a fixed time
/// after it hears that call. Then they swap profiles and enter the battle scene.
class StartGamePhotonView final : public Component, public Single<StartGamePhotonView> {
public:
    static constexpr int kEndpoint = 1;
    /// The call that agrees on the start, and the one that carries a player's profile.
    static constexpr const char* kStartCall = "SetStartGameDelay";
    static constexpr const char* kProfileCall = "ReceiveOpponentData";
    /// The room's own call, before the start call, with both seats as the back-end holds them.
    static constexpr const char* kRecordsCall = "BattleRecords";

    /// For the phone that joined the room, which begins the handshake.
    void OnAllPlayerJoinedRoom();

private:
    void Start() override;
    void Receive(const online::RemoteCall& call);
    void SetStartGameDelay(int roomMark);
    void SendMyDataToOpponent() const;
    void ReceiveOpponentData(const online::Payload& profile);
    void ReceiveBattleRecords(const online::Payload& records) const;

    bool isStartAgreed = false;
    bool hasOpponent = false;
};

}  // namespace zq::net
