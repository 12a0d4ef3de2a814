/*
 * Takes two phones from sharing a room to loading the battle scene, by way of calls on one
 * endpoint. Receive lets them through in a fixed order: battle records only before the start call,
 * the start call once, and one valid profile after it. The flags isStartAgreed and hasOpponent
 * hold how far the handshake has come, and a call out of turn is dropped with a warning. What is
 * learnt on the way is left in ApplicationModel.
 */
#include "game/net/start_game_photon_view.h"

#include "engine/core/random.h"
#include "engine/online/room_service.h"
#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/framework/date_time_util.h"
#include "game/framework/preload_scene_manager.h"
#include "game/net/opponent_messages.h"

namespace zq::net {
namespace {

using data::ApplicationModel;
using online::CallTarget;
using online::RoomService;

}  // namespace

REGISTER_COMPONENT(StartGamePhotonView)

void StartGamePhotonView::Start() {
    // The copy of the search before may have held the place when this one was made.
    Provide<StartGamePhotonView>(*this);
    // A search's battle has the records of its own room, or none.
    ApplicationModel::Instance()->battleRecords.reset();
    GetDevice<RoomService>().Listen(kEndpoint, *this,
                                    [this](const online::RemoteCall& call) { Receive(call); });
}

void StartGamePhotonView::OnAllPlayerJoinedRoom() {
    // No search asks for a negative mark.
    const int roomMark = GetDevice<Random>().Range(-9000, -1000);
    RoomService& rooms = GetDevice<RoomService>();
    // The sender goes through the server too, and begins its own start only when the call comes
    // back to Receive.
    rooms.Call(CallTarget::AllViaServer, {kEndpoint, kStartCall, {roomMark}});
    rooms.SetRoomProperty(kRoomMark, roomMark);
}

void StartGamePhotonView::Receive(const online::RemoteCall& call) {
    // The first argument is read as both types, and a branch is taken only when the one that its
    // call needs is there.
    const auto* roomMark = call.Argument<int>(0);
    const auto* profile = call.Argument<online::Payload>(0);
    if (call.name == kStartCall && roomMark && !isStartAgreed) {
        SetStartGameDelay(*roomMark);
    } else if (call.name == kProfileCall && profile && isStartAgreed && !hasOpponent) {
        ReceiveOpponentData(*profile);
    } else if (call.name == kRecordsCall && profile && !isStartAgreed) {
        ReceiveBattleRecords(*profile);
    } else {
        Log::Warning("Dropped a call that is no part of the start handshake");
    }
}

void StartGamePhotonView::ReceiveBattleRecords(const online::Payload& payload) const {
    // Decoding comes before any write, so a bad payload changes neither the records nor the seat.
    std::optional<data::BattleRecords> records = DecodeRecords(payload);
    if (!records) return Log::Warning("Dropped the battle's records, which make no sense");
    ApplicationModel& model = *ApplicationModel::Instance();
    model.battleRecords = std::move(records);
    model.battleSeat = GetDevice<RoomService>().IsMasterClient() ? 0 : 1;
}

void StartGamePhotonView::SetStartGameDelay(int roomMark) {
    Log::Info("SetStartGameDelay _roomId:{}", roomMark);
    // Set before anything is sent: from here on a second start call or late records are refused,
    // and a profile is accepted.
    isStartAgreed = true;
    // The room keeps the seats of a battle from now on, and so does this phone.
    GetDevice<RoomService>().HoldSeat();
    // This is the phone's own clock plus the configured delay: with a delay of 5000, a call heard
    // at 100000 gives 105000. The other phone does the same sum on its clock, so the two starts
    // differ by as much as the call's arrival does.
    ApplicationModel::Instance()->startGameTime =
        framework::DateTimeUtil::GetTimeStamp() +
        data::EnvConfigData::GetEnvConfig().gameStartTimeDelayMilliSeconds;
    SendMyDataToOpponent();
}

void StartGamePhotonView::SendMyDataToOpponent() const {
    const data::UserInfo& me = data::UserInfoData::GetUserInfo();
    const data::Card general = ApplicationModel::Instance()->GetUsedGeneral();
    const OpponentProfilePayload profile{
        {me.name, me.level, me.medal, general.name, general.level, me.countryCode, me.isTester},
        me.warZone};
    GetDevice<RoomService>().Call(CallTarget::Others, {kEndpoint, kProfileCall, {Encode(profile)}});
}

void StartGamePhotonView::ReceiveOpponentData(const online::Payload& payload) {
    const std::optional<OpponentProfilePayload> profile = DecodeProfile(payload);
    if (!profile) {
        return Log::Warning("Dropped an opponent's profile that makes no sense");
    }
    // Set only once the profile has decoded, so a bad one leaves room for a good one, while a
    // second good one cannot load the scene again.
    hasOpponent = true;
    ApplicationModel::Instance()->SetupOpponentData(profile->player, profile->warZone);
    framework::PreloadSceneManager::instance()->LoadPlayGameScene();
}

}  // namespace zq::net
