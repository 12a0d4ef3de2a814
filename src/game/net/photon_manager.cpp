#include "game/net/photon_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/online/room_service.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "game/data/application_model.h"
#include "game/framework/date_time_util.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_card_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_message_manager.h"
#include "game/match/game_over_manager.h"
#include "game/net/conversation_manager.h"
#include "game/net/latency_manager.h"
#include "game/net/room_log.h"
#include "game/net/tester_display.h"

namespace zq::net {
namespace {

using data::ApplicationModel;
using framework::DateTimeUtil;
using online::Payload;
using online::RoomService;

constexpr std::int64_t kTakeoverMilliseconds = 10'000;
constexpr std::int64_t kMatchFoundOffsetMilliseconds = 5000;
/// How often the other phone hears how far the match clock has run, in real time. Each report
/// costs the server a message. On a good line the other phone never comes near the bound that it
/// sets; on a slow one a phone would run in leaps of it, so reports come more often.
constexpr Micros kReportPeriod = 200'000;
constexpr Micros kSlowLineReportPeriod = 50'000;
constexpr int kSlowLineLatency = 1000;
/// A promise that stands still is told again now and then: a report that was lost would otherwise
/// leave both phones waiting for each other for good.
constexpr Micros kRepeatPeriod = 1'000'000;
/// The least time ahead that any input of the other phone carries: a position fix's on a fast
/// line. It holds before the other phone has promised anything.
constexpr Decimal kLeastLead = 1;
/// The other phone waits for this one's promise, at most the longest lead (2.2 s) ahead of this
/// clock, and promises at most that lead beyond its own. A promise further ahead is no promise of
/// this match.
constexpr Decimal kMostPromiseLead{45, 1};

RoomService& Rooms() { return GetDevice<RoomService>(); }

/// Since the agreed start instant, in wall-clock milliseconds, less the time that the battle stood
/// waiting for the other phone and has not made up: an opponent whose connection died early has
/// held the battle still until the room dropped it.
std::int64_t MillisecondsOfBattle(const ApplicationModel& model) {
    const match::ArmyTimeManager* clock = match::ArmyTimeManager::instance();
    const auto waited = clock ? std::int64_t(std::lround(clock->SecondsWaited() * 1000)) : 0;
    return DateTimeUtil::GetTimeStamp() - model.startGameTime - waited;
}

bool PlaysAnotherPhone() {
    const ApplicationModel& model = *ApplicationModel::Instance();
    return !model.isFakeOpponent && !model.isDebug && !model.isReplay;
}

/// Hands a decoded value to the scene's `Receiver`, if it has one. False without a value.
template <class Receiver, class Parameter, class Decoded>
bool HandOver(void (Receiver::*receive)(Parameter), const Decoded& value) {
    if (!value) return false;
    if (Receiver* receiver = FindInstance<Receiver>()) (receiver->*receive)(*value);
    return true;
}

template <class Value>
bool ShowToTesters(std::string_view caption, const Payload& payload) {
    const Value* value = payload.Find<Value>(1);
    return value && HandOver(&TesterDisplay::ReceiveDebugInfoFromOpponent,
                             std::optional(fmt::format("{}{}", caption, *value)));
}

bool ReceiveFixes(const Payload& payload) {
    std::vector<match::FixPositionData> fixes;
    const bool isWhole = DecodeFixes(payload, fixes);
    match::GameManager::instance()->FixRealPositionDataFromServer(fixes);
    return isWhole;
}

}  // namespace

REGISTER_COMPONENT(PhotonManager)

void PhotonManager::Describe(Fields<PhotonManager>& fields) {
    fields.Action("EndGame", &PhotonManager::EndGame);
}

void PhotonManager::OnRegister() { Provide<match::OpponentLink>(*this); }

void PhotonManager::Start() {
    RoomService& rooms = Rooms();
    rooms.Listen(kEndpoint, *this, [this](const online::RemoteCall& call) { Receive(call); });
    rooms.connected.Subscribe(*this, [] {
        LogRoomEvent("OnConnected");
        LogRoomEvent("OnConnectedToMaster");
    });
    rooms.roomJoined.Subscribe(*this, [] { LogRoomEvent("OnJoinedRoom"); });
    rooms.playerEntered.Subscribe(
        *this, [](const std::string& name) { LogRoomEvent("OnPlayerEnteredRoom:" + name); });
    rooms.playerLeft.Subscribe(*this, [this](const std::string& name) {
        LogRoomEvent("OnPlayerLeftRoom:" + name);
        OnOpponentLeft();
    });
    // Only the room decides that the opponent has gone. A link of this phone's that breaks is
    // restored, and meanwhile the battle waits; a seat that the room took away ends the battle,
    // unless the opponent has gone before.
    rooms.seatLost.Subscribe(*this, &PhotonManager::OnSeatLost);
    // A second after game over the clock goes back to 0, but the last step stays the last.
    if (match::ArmyTimeManager* clock = match::ArmyTimeManager::instance()) {
        clock->OnStepFinished.Subscribe(
            *this, [this] { stepClock = match::GameManager::instance()->TimeAfterStart(); });
    }
    // The opponent left while this scene loaded, or this phone lost its room. The rest of the
    // scene has to start before it can react.
    if (rooms.PlayerCount() == 1) Invoke(0, &PhotonManager::OnOpponentLeft);
    if (const std::optional<online::SeatLoss> lost = rooms.LostSeat(); lost && !rooms.InRoom()) {
        Invoke(0, [this, why = *lost] { OnSeatLost(why); });
    }
}

// Once the opponent has gone the battle is this phone's alone, and its own link ends nothing: it
// plays on, and reports its result to the back-end.
void PhotonManager::OnSeatLost(online::SeatLoss why) {
    if (!PlaysAnotherPhone() || ApplicationModel::Instance()->isOpponentLeft) return;
    match::GameOverManager::instance()->EndWithoutSeat(why);
}

void PhotonManager::SendDataToOpponent(OpponentOpCode opCode, Payload payload, bool buffered) {
    if (!PlaysAnotherPhone()) return;
    Rooms().Call(buffered ? online::CallTarget::OthersBuffered : online::CallTarget::Others,
                 {kEndpoint, kCallName, {int(opCode), std::move(payload)}});
}

void PhotonManager::Receive(const online::RemoteCall& call) {
    const auto* opCode = call.Argument<int>(0);
    const auto* payload = call.Argument<Payload>(1);
    if (call.name != kCallName || !opCode || !payload) {
        return Log::Warning("Dropped a call of the opponent's that is no message");
    }
    // An opponent whose connection dies goes silent then, but the room tells of it only once its
    // patience has run out.
    lastHeard = MillisecondsOfBattle(*ApplicationModel::Instance());
    ReceiveDataFromOpponent(*opCode, *payload);
}

void PhotonManager::ReceiveDataFromOpponent(int opCode, const Payload& payload) {
    if (!Dispatch(OpponentOpCode(opCode), payload)) {
        Log::Warning("Dropped a malformed message {} of the opponent's", opCode);
    }
}

bool PhotonManager::Dispatch(OpponentOpCode opCode, const Payload& payload) {
    using enum OpponentOpCode;
    LatencyManager& latency = *LatencyManager::instance();
    switch (opCode) {
        case LatencyPing:
            return latency.ReceiveOpponentTimestamp(payload);
        case LatencyEcho:
            return latency.ReceiveMyTimestampFromeOpponent(payload);
        case StartTimeFixRequest:
            return latency.ReceiveOpponentStartTimeFix(payload);
        case StartTimeFixReply:
            return latency.ReceiveMyStartTimeFixFromeOpponent(payload);
        case GameResultTowerHp:
            return HandOver(&TesterDisplay::ReceiveOpponentGameResult, DecodeTowerHealths(payload));
        case DeckLevelRequest:
            return AnswerDeckLevelRequest(payload);
        case MatchClock:
            return ReceiveOpponentClock(payload);
        case DeckLevelReply:
            // Only a tester has asked.
            if (!data::UserInfoData::isTester()) return false;
            match::GameCardManager::instance()->ReceiveOpponentArmyLevel();
            return true;
        case DeployArmy:
            return ReceiveDeploy(payload);
        case FixPosition:
            return ReceiveFixes(payload);
        case Emoji:
            return HandOver(&ConversationManager::ShowOpponentEmoji, payload.Find<std::string>(1));
        case DebugTimeDiffMessage:
            return ShowToTesters<std::string>("", payload);
        case DebugTimeSinceLevelLoad:
            return HandOver(&TesterDisplay::ReceiveTimeSinceLevelLoadFromOpponent,
                            DecodeClock(payload, 1));
        case DebugStartTimeDiff:
            return ShowToTesters<float>("DiffSeconds:", payload);
        case DebugMatchFoundTime:
            return ShowToTesters<std::int64_t>("MatchFound:", payload);
    }
    return true;
}

// The reply is the request written over, so names beyond its count stay where they were.
bool PhotonManager::AnswerDeckLevelRequest(const Payload& request) {
    const std::optional<std::vector<std::string>> names = DecodeNames(request);
    if (!names) return false;
    const std::vector<data::Card> owned =
        ApplicationModel::Instance()->ReceiveOpponentRequestMyArmyLevel(*names);
    Payload payload = Encode(*names);
    payload.Set(1, int(owned.size()));
    int key = kFirstListKey;
    for (const data::Card& card : owned) {
        payload.Set(key++, Payload().Set(1, card.name).Set(2, card.level));
    }
    SendDataToOpponent(OpponentOpCode::DeckLevelReply, std::move(payload));
    return true;
}

void PhotonManager::OnOpponentLeft() {
    ApplicationModel& model = *ApplicationModel::Instance();
    if (!PlaysAnotherPhone() || model.isOpponentLeft) return;
    // Whoever plays on, nobody else corrects the opponent's armies from now on.
    model.isOpponentLeft = true;

    const std::int64_t leftAt = std::min(MillisecondsOfBattle(model), lastHeard);
    const bool isEarly = leftAt < kTakeoverMilliseconds;
    if (isEarly) OnOpponentLeftEarly.Raise();
    if (!isEarly || model.userInfo.isTester) {
        match::GameMessageManager::instance()->ShowOpponentLeftMessage();
    }
    if (model.userInfo.isTester) {
        LeaveRoom();
        match::GameOverManager::instance()->LoadMainScene();
    }
}

// Sent last in the frame, after whatever the frame's input sent: each input that follows falls
// due no earlier than this promise.
void PhotonManager::Update(float /*seconds*/) {
    match::GameManager& game = *match::GameManager::instance();
    if (!PlaysAnotherPhone() || !game.GetIsGameStart()) return;
    const Micros now = GetDevice<Clock>().Monotonic();
    // Until the first round trip is known, the line may be slow.
    const int latency = LatencyManager::instance()->GetCurrentLatency();
    const bool isSlow = latency == 0 || latency > kSlowLineLatency;
    if (now - lastReport < (isSlow ? kSlowLineReportPeriod : kReportPeriod)) return;
    const float promise = game.PromiseInputsFrom(stepClock);
    if (promise == reportedPromise && now - lastReport < kRepeatPeriod) return;
    lastReport = now;
    reportedPromise = promise;
    SendDataToOpponent(OpponentOpCode::MatchClock, Payload().Set(1, promise));
}

bool PhotonManager::ReceiveDeploy(const Payload& payload) {
    const std::optional<match::DeployArmyPayload> deploy = DecodeDeploy(payload);
    if (!deploy) return false;
    // Every input that it sent after a promise falls due no earlier.
    match::GameManager::instance()->DelopyOpponentArmyFromServer(*deploy, heardPromise);
    return true;
}

bool PhotonManager::ReceiveOpponentClock(const Payload& payload) {
    const float* seconds = payload.Find<float>(1);
    if (!seconds) return false;
    const match::GameManager& game = *match::GameManager::instance();
    // Nothing waits for it any more.
    if (match::GameOverManager::instance()->IsGameOver()) return true;
    // Before this phone's start its clock stands at 0, while the other's may run to the first
    // time at which an input can fall due.
    const Decimal from = std::max(game.PresentTimeAfterStart(), game.firstInputTime + kLeastLead);
    const std::string_view fault =
        !std::isfinite(*seconds)                           ? "it is no number"
        : *seconds > (from + kMostPromiseLead).ToFloat()   ? "it lies beyond the match"
        : *seconds < 0 || Decimal(*seconds) < heardPromise ? "it runs backwards"
                                                           : "";
    if (!fault.empty()) {
        Log::Warning("Dropped a clock report of the opponent's: {}", fault);
        return true;
    }
    heardPromise = Decimal(*seconds);
    return true;
}

bool PhotonManager::MayStillSendInputFor(Decimal timeAfterStart) const {
    // Alone in the room, or in none, the phone hears from nobody.
    if (!PlaysAnotherPhone() || ApplicationModel::Instance()->isOpponentLeft ||
        Rooms().PlayerCount() < 2) {
        return false;
    }
    const Decimal firstDue = match::GameManager::instance()->firstInputTime + kLeastLead;
    return timeAfterStart >= std::max(heardPromise, firstDue);
}

bool PhotonManager::IsMasterClient() const { return !Rooms().InRoom() || Rooms().IsMasterClient(); }

Decimal PhotonManager::GetLatencySeconds() const {
    return LatencyManager::instance()->GetLatencySeconds();
}

void PhotonManager::SendDeployArmy(const match::DeployArmyPayload& deploy) {
    SendDataToOpponent(OpponentOpCode::DeployArmy, Encode(deploy), true);
}

void PhotonManager::SendFixPositions(std::span<const match::FixPositionData> fixes) {
    SendDataToOpponent(OpponentOpCode::FixPosition, Encode(fixes), true);
}

void PhotonManager::SendDeckLevelRequest(const std::vector<std::string>& cardNames) {
    SendDataToOpponent(OpponentOpCode::DeckLevelRequest, Encode(cardNames));
}

void PhotonManager::SendTowerHealths(const match::TowerHealths& healths) {
    SendDataToOpponent(OpponentOpCode::GameResultTowerHp, Encode(healths));
}

void PhotonManager::SendMatchFoundTimeToOpponent() {
    const std::int64_t sinceFound =
        DateTimeUtil::GetTimeStamp() - ApplicationModel::Instance()->matchFoundTimestamp;
    SendDataToOpponent(OpponentOpCode::DebugMatchFoundTime,
                       Payload().Set(1, sinceFound - kMatchFoundOffsetMilliseconds));
}

void PhotonManager::LeaveRoom() {
    if (Rooms().InRoom()) Rooms().LeaveRoom();
}

void PhotonManager::EndGame() {
    LeaveRoom();
    SceneLoader::Get().Load("Main");
}

void PhotonManager::ConnectToPhotonServer() {
    Rooms().Connect(data::EnvConfigData::GetEnvConfig().photonRegion);
}

}  // namespace zq::net
