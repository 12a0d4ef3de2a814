/*
 * Turns room requests into JSON messages for the link, and the server's answers into events and
 * remembered room state. Connect opens the link, and arriving text goes through OnMessage, which
 * chooses by `op` and by whether a leave or a restore is pending. A held seat adds a second path:
 * OnClosed notes when the link broke, Deliver drives the retries, and OnRejoined sends again what
 * the room has not heard. `state`, `lostAt` and `unconfirmedLeaves` together decide what a message
 * means, so a change to one branch has to consider all three.
 */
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

// The lambda holds the arguments by reference, so this relies on Run calling it before it returns.
template <class AnyEvent, class... Args>
void Announce(AnyEvent& event, const Args&... args) {
    App::Current().Run([&] { event.Raise(args...); });
}

}  // namespace

void RoomClient::Connect(const std::string& inRegion) {
    // A restore opens the link by itself, so a Connect during one is ignored.
    if (state != State::Disconnected || !login.IsAuthenticated() || IsRestoring()) return;
    region = inRegion;
    OpenLink();
}

void RoomClient::OpenLink() {
    state = State::Connecting;
    link.OpenRooms(login.Token(),
                   {[this](const std::string& text) { OnMessage(text); }, [this] { OnClosed(); }});
    // Goes out without waiting for an answer; `state` becomes Connected only when the server says
    // `connected`.
    link.SendToRooms(Message("connect").Set("region", region).ToString());
}

void RoomClient::Deliver() {
    // Held calls go first, because Restore may give up the seat, and ForgetRoom then discards
    // them.
    DeliverHeldCalls();
    if (IsRestoring() && state == State::Disconnected) Restore();
}

// Tries again after a pause, until it gives up. An attempt that hangs ends by the link's own limit.
void RoomClient::Restore() {
    const Micros now = clock.Monotonic();
    // Tested before the spacing and the login, so that the wait ends even for a player who is not
    // logged in. A link that broke at 100 s is given up at the first Deliver after 130 s.
    if (now - *lostAt > kLongestRestore) return LoseSeat(SeatLoss::Unreachable);
    if (now - lastAttempt < kRetrySpacing || !login.IsAuthenticated()) return;
    lastAttempt = now;
    Log::Info("Reaching the room again, {:.1f} s after the connection broke",
              ToSeconds(now - *lostAt));
    OpenLink();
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
    // Without a connection there is nobody to tell. The room drops the seat by itself.
    const bool mayTell = !IsRestoring();
    // This clears `lostAt`, which IsRestoring reads, so `mayTell` has to be worked out before.
    ForgetRoom();
    if (!mayTell) return;
    // If a player leaves and joins again at once, news of the old room is skipped until `left`
    // brings this back to 0, and the `joined` behind it is then read as usual.
    ++unconfirmedLeaves;
    link.SendToRooms(Message("leave").ToString());
}

void RoomClient::Call(CallTarget target, const RemoteCall& call) {
    if (!InRoom()) return;
    std::string text = call.ToJson().Set("target", kTargetNames[std::size_t(target)]).ToString();
    // During a restore the call is only recorded, and OnRejoined sends it. The position in
    // `sentCalls` is what the room's `heard` count refers to, so every call must be added, in the
    // order sent.
    if (!IsRestoring()) link.SendToRooms(text);
    sentCalls.push_back(std::move(text));
}

void RoomClient::AskToEnter(const Json& message) {
    // One request at a time: a second one is dropped without an event until an answer, a leave or
    // a closed link clears `isEntering`.
    if (!IsConnectedAndReady() || InRoom() || isEntering) return;
    isEntering = true;
    link.SendToRooms(message.ToString());
}

// Leaves `state`, `lostSeat` and `unconfirmedLeaves` alone; the callers settle those.
void RoomClient::ForgetRoom() {
    isEntering = false;
    players = 0;
    isMaster = false;
    holdsSeat = false;
    received = 0;
    sentCalls.clear();
    lostAt.reset();
    ForgetHeldCalls();
}

void RoomClient::OnMessage(const std::string& text) {
    const Json message = Json::Parse(text).value_or(Json());
    const auto op = message["op"].As<std::string>();
    const bool isOfRoom = op != "created" && op != "joined" && op != "rejoined";
    if (unconfirmedLeaves == 0 && InRoom() && !IsRestoring() && isOfRoom &&
        (message["players"].IsNumber() || op == "call")) {
        // Counts before the message is handled, so even a call that cannot be read keeps its
        // number. After `joined`, one `playerEntered` and two calls make 3, and a rejoin then
        // reports 3.
        ++received;
    }
    if (op == "dropped") {
        if (InRoom()) LoseSeat(SeatLoss::Dropped);
    } else if (unconfirmedLeaves > 0) {
        if (op == "left") --unconfirmedLeaves;
    } else if (op == "connected" && IsRestoring()) {
        // Not announced, since the game was not told of the break either.
        state = State::Connected;
        link.SendToRooms(Message("rejoin").Set("received", received).ToString());
    } else if (op == "rejoined" && IsRestoring()) {
        OnRejoined(message);
    } else if (op == "refused" && IsRestoring()) {
        // The room no longer knows the seat.
        LoseSeat(SeatLoss::Dropped);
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
    if (op == "created" || op == "joined") lostSeat.reset();
    // Read before the events go out, so that handlers already see the new player count and master.
    message.Read("players", players).Read("isMaster", isMaster);
    const std::string name = fmt::format("Player{}", message["actor"].As<int>());
    if (op == "created") Announce(roomCreated);
    // A created room raises both events. InRoom is asked again because a handler of `roomCreated`
    // may have left.
    if ((op == "created" || op == "joined") && InRoom()) Announce(roomJoined);
    if (op == "playerEntered") Announce(playerEntered, name);
    if (op == "playerLeft") Announce(playerLeft, name);
}

void RoomClient::OnRejoined(const Json& message) {
    int heard = 0;
    message.Read("players", players).Read("isMaster", isMaster).Read("heard", heard);
    Log::Info("Back in the room after {:.1f} s; sending {} calls again",
              ToSeconds(clock.Monotonic() - *lostAt), std::max(0, int(sentCalls.size()) - heard));
    // Cleared only after the log line has used it. From here on, messages are counted again and
    // Call sends directly.
    lostAt.reset();
    // A `playerLeft` that came meanwhile is among the messages that the room sends again.
    for (std::size_t call = std::size_t(std::max(heard, 0)); call < sentCalls.size(); ++call) {
        // With 5 recorded calls and `heard` at 3, those at index 3 and 4 are sent, in their old
        // order.
        link.SendToRooms(sentCalls[call]);
    }
}

void RoomClient::LoseSeat(SeatLoss why) {
    Log::Warning("Lost the seat in the room: {}",
                 why == SeatLoss::Dropped ? "the room dropped it" : "the room cannot be reached");
    // The room is forgotten and the reason stored before the event, so that handlers find both up
    // to date.
    ForgetRoom();
    lostSeat = why;
    Announce(seatLost, why);
}

void RoomClient::OnClosed() {
    if (holdsSeat && InRoom() && unconfirmedLeaves == 0) {
        if (state == State::Connecting && !IsRestoring()) login.CheckLogin();
        state = State::Disconnected;
        if (!IsRestoring()) {
            Log::Warning("The connection to the room broke; its seat is kept");
            // Set at the first break only. Each failed attempt also ends here, and a new time
            // would push the limit in Restore further away.
            lostAt = clock.Monotonic();
        }
        return;
    }
    ForgetRoom();
    // No `left` can arrive over a closed link, and a count left over would mute the next
    // connection.
    unconfirmedLeaves = 0;
    if (state == State::Connecting) login.CheckLogin();  // A refusal gives no reason.
    // The state changes before the event, so a handler may call Connect at once. An attempt that
    // never got through raises nothing here.
    if (std::exchange(state, State::Disconnected) == State::Connected) Announce(disconnected);
}

}  // namespace zq::online
