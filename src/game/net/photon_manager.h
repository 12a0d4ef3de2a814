#pragma once

#include <cstdint>
#include <limits>

#include "engine/online/room_service.h"
#include "engine/scene/component.h"
#include "game/net/opponent_messages.h"

namespace zq::net {

/// The battle's end of the room: everything that the two phones tell each other once the battle
/// scene is up passes through here. Nothing is acknowledged or sent twice. What arrives may be
/// anything, and a message that makes no sense is dropped with a warning.
class PhotonManager final : public Component,
                            public Single<PhotonManager>,
                            public match::OpponentLink {
public:
    static constexpr int kEndpoint = 2;
    static constexpr const char* kCallName = "ReceiveDataFromOpponent";

    static void Describe(Fields<PhotonManager>& fields);

    /// Nothing leaves the phone in debug mode or against the built-in opponent.
    void SendDataToOpponent(OpponentOpCode opCode, online::Payload payload, bool buffered = false);
    /// An op code that it does not know is ignored.
    void ReceiveDataFromOpponent(int opCode, const online::Payload& payload);

    bool IsMasterClient() const override;
    Decimal GetLatencySeconds() const override;
    void SendDeployArmy(const match::DeployArmyPayload& deploy) override;
    void SendFixPositions(std::span<const match::FixPositionData> fixes) override;
    void SendDeckLevelRequest(const std::vector<std::string>& cardNames) override;
    void SendTowerHealths(const match::TowerHealths& healths) override;
    void LeaveRoom() override;
    bool MayStillSendInputFor(Decimal timeAfterStart) const override;

    void SendMatchFoundTimeToOpponent();
    /// Leaves the room and the battle at once, without a result.
    void EndGame();
    void ConnectToPhotonServer();

    /// The opponent left so soon after the start that the built-in one is to take over.
    Event<> OnOpponentLeftEarly;

private:
    void OnRegister() override;
    void Start() override;
    /// Tells the other phone, a few times a second, how soon an input that this phone may still
    /// send can fall due.
    void Update(float seconds) override;
    bool ReceiveOpponentClock(const online::Payload& payload);
    bool ReceiveDeploy(const online::Payload& payload);
    void Receive(const online::RemoteCall& call);
    /// False when the payload is not what the op code calls for.
    bool Dispatch(OpponentOpCode opCode, const online::Payload& payload);
    bool AnswerDeckLevelRequest(const online::Payload& request);
    void OnOpponentLeft();
    void OnSeatLost(online::SeatLoss why);

    /// No input of the other phone's that has not come in can fall due before this.
    Decimal heardPromise;
    Decimal stepClock;  ///< That of the last step, counted from the start.
    /// When the opponent was last heard from, in milliseconds of the battle's own time.
    std::int64_t lastHeard = std::numeric_limits<std::int64_t>::max();
    float reportedPromise = 0;
    Micros lastReport = 0;  ///< On the monotonic clock.
};

}  // namespace zq::net
