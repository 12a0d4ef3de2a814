#include "platform/online/room_client.h"

#include <array>

#include "engine/core/log.h"
#include "engine/scene/app.h"
#include "platform/online/backend_client.h"

namespace zq::online {
namespace {

/// By `CallTarget`.
constexpr std::array kTargetNames = {"others", "othersBuffered", "all"};

Json Message(const char* op) { return Json::Object{{"op", op}}; }

template <class AnyEvent, class... Args>
void Announce(AnyEvent& event, const Args&... args) {
    App::Current().Run([&] { event.Raise(args...); });
}

}  // namespace

void RoomClient::Connect(const std::string& region) {
    if (state != State::Disconnected || !login.IsAuthenticated()) return;
    state = State::Connecting;
    link.OpenRooms(login.Token(),
                   {[this](const std::string& text) { OnMessage(text); }, [this] { OnClosed(); }});
    link.SendToRooms(Message("connect").Set("region", region).ToString());
}

void RoomClient::JoinRandomRoom(const std::string& lobby, const std::string& filter,
                                int maxPlayers) {
    AskToEnter(Message("joinRandom")
                   .Set("lobby", lobby)
                   .Set("filter", filter)
                   .Set("maxPlayers", maxPlayers));
}

void RoomClient::CreateRoom(const RoomOptions& options) {
    Json message = Message("create");
    message.Set("lobby", options.lobby)
        .Set("maxPlayers", options.maxPlayers)
        .Set("isOpen", options.isOpen);
    message.Set("properties", Json::Object(options.properties.begin(), options.properties.end()));
    message.Set("lobbyProperties",
                Json::Array(options.lobbyProperties.begin(), options.lobbyProperties.end()));
    AskToEnter(message);
}

void RoomClient::SetRoomProperty(const std::string& name, int value) {
    if (!InRoom()) return;
    link.SendToRooms(Message("setProperty").Set("name", name).Set("value", value).ToString());
}

void RoomClient::LeaveRoom() {
    if (!InRoom() && !isEntering) return;
    ForgetRoom();
    ++unconfirmedLeaves;
    link.SendToRooms(Message("leave").ToString());
}

void RoomClient::Call(CallTarget target, const RemoteCall& call) {
    if (!InRoom()) return;
    link.SendToRooms(call.ToJson().Set("target", kTargetNames[std::size_t(target)]).ToString());
}

void RoomClient::AskToEnter(const Json& message) {
    if (!IsConnectedAndReady() || InRoom() || isEntering) return;
    isEntering = true;
    link.SendToRooms(message.ToString());
}

void RoomClient::ForgetRoom() {
    isEntering = false;
    players = 0;
    isMaster = false;
    ForgetHeldCalls();
}

void RoomClient::OnMessage(const std::string& text) {
    const Json message = Json::Parse(text).value_or(Json());
    const auto op = message["op"].As<std::string>();
    if (unconfirmedLeaves > 0) {
        if (op == "left") --unconfirmedLeaves;
    } else if (op == "connected") {
        state = State::Connected;
        Announce(connected);
    } else if (op == "joinRandomFailed") {
        isEntering = false;
        Announce(joinRandomFailed, message["message"].As<std::string>());
    } else if (message["players"].IsNumber()) {
        OnRoomChanged(op, message);
    } else if (std::optional<RemoteCall> call = RemoteCall::FromJson(message)) {
        Receive(std::move(*call));
    } else {
        Log::Warning("Dropped an unreadable message from the room");
    }
}

void RoomClient::OnRoomChanged(const std::string& op, const Json& message) {
    isEntering = false;
    message.Read("players", players).Read("isMaster", isMaster);
    const std::string name = fmt::format("Player{}", message["actor"].As<int>());
    if (op == "created") Announce(roomCreated);
    if ((op == "created" || op == "joined") && InRoom()) Announce(roomJoined);
    if (op == "playerEntered") Announce(playerEntered, name);
    if (op == "playerLeft") Announce(playerLeft, name);
}

void RoomClient::OnClosed() {
    ForgetRoom();
    unconfirmedLeaves = 0;
    if (state == State::Connecting) login.CheckLogin();  // A refusal gives no reason.
    if (std::exchange(state, State::Disconnected) == State::Connected) Announce(disconnected);
}

}  // namespace zq::online
