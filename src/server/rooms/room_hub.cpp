#include "server/rooms/room_hub.h"

#include <algorithm>
#include <array>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "server/rooms/battle_book.h"
#include "server/rooms/lobby_filter.h"
#include "server/rooms/seat_records.h"
#include "server/util/dice.h"
#include "server/util/json.h"
#include "server/util/log.h"

namespace zq::server {
namespace {

constexpr size_t kLongestName = 64;
constexpr size_t kMostProperties = 8;
constexpr int kMostPlayers = 8;

/// Thrown while reading a message, before anything has been changed.
struct Violation {};

const Json& Field(const Json& message, const char* key, Json::value_t type) {
    const auto found = message.find(key);
    if (found == message.end() || found->type() != type) throw Violation{};
    return *found;
}

const std::string& Text(const Json& message, const char* key) {
    return Field(message, key, Json::value_t::string).get_ref<const std::string&>();
}

const std::string& Name(const Json& message, const char* key) {
    const std::string& name = Text(message, key);
    if (name.size() > kLongestName) throw Violation{};
    return name;
}

int32_t Int(const Json& message, const std::string& key, int32_t least = INT32_MIN,
            int32_t most = INT32_MAX) {
    const auto found = message.find(key);
    const auto value = found == message.end() ? std::nullopt : IntegerBetween(*found, least, most);
    if (!value) throw Violation{};
    return static_cast<int32_t>(*value);
}

struct Room;
struct Seat;

struct Search {
    std::string lobby;
    int maxPlayers;
    LobbyFilter filter;
};

struct Peer {
    RoomHub::Sender send;
    std::string player;
    /// Set by the peer's first message.
    std::optional<std::string> region;
    Room* room = nullptr;
    Seat* seat = nullptr;
    /// Set when the room dropped it, until it enters another room.
    bool isDropped = false;
    /// Forgotten when it leaves a room, or gives up getting into one.
    std::optional<Search> failedSearch;
};

/// A player's place in a room, which outlives a lost connection during a battle.
struct Seat {
    std::string player;
    /// Its number in the room, which is all that the other players learn about it.
    int actor = 0;
    /// None while its connection is lost.
    Peer* peer = nullptr;
    /// The latest messages sent to it in this room, each with the running time at which it was
    /// sent; the first is number `firstKept`.
    std::deque<std::pair<int64_t, std::string>> sent;
    int64_t firstKept = 0;
    size_t sentBytes = 0;
    /// How many of its calls the room has taken in.
    int64_t heard = 0;
    /// Running time.
    int64_t heardAt = 0;
    float clock = 0;
    int64_t clockMovedAt = 0;
};

struct BufferedCall {
    int actor;
    std::string message;
};

struct Room {
    bool HasSeat() const { return isOpen && std::ssize(seats) < maxPlayers; }

    /// Keeps at most `most` bytes, forgetting the oldest calls first.
    void Buffer(int actor, const std::string& message, size_t most) {
        buffer.push_back({actor, message});
        bufferBytes += message.size();
        for (; bufferBytes > most; buffer.pop_front()) bufferBytes -= buffer.front().message.size();
    }

    void ForgetCallsOf(int actor) {
        for (const BufferedCall& call : buffer)
            bufferBytes -= call.actor == actor ? call.message.size() : 0;
        std::erase_if(buffer, [&](const BufferedCall& call) { return call.actor == actor; });
    }

    /// Sends a message of the room to a seat, keeping it to send again for as long as a phone
    /// that lost its connection may come back for it.
    static void Deliver(Seat& seat, const std::string& message, int64_t now) {
        seat.sent.emplace_back(now, message);
        seat.sentBytes += message.size();
        while (seat.sentBytes > RoomHub::kResentBytes ||
               now - seat.sent.front().first > RoomHub::kResentMs) {
            seat.sentBytes -= seat.sent.front().second.size();
            seat.sent.pop_front();
            ++seat.firstKept;
        }
        if (seat.peer) seat.peer->send(message);
    }

    Json State(const Seat& seat, const char* op, int actor) const {
        return {{"op", op},
                {"actor", actor},
                {"players", seats.size()},
                {"isMaster", seats.front().get() == &seat}};
    }

    /// Tells `seat` what happened to `actor`, and how the room now stands.
    void Notify(Seat& seat, int64_t now, const char* op, int actor,
                const char* reason = nullptr) const {
        Json message = State(seat, op, actor);
        if (reason) message["reason"] = reason;
        Deliver(seat, ToText(message), now);
    }

    /// The seat's number in the battle: 0 for the master when it began.
    int BattleSeat(const Seat& seat) const { return seat.player == battlePlayers[0] ? 0 : 1; }

    uint64_t id = 0;
    std::string region;
    std::string lobby;
    int maxPlayers = 0;
    bool isOpen = true;
    /// Only what the lobby shows is kept: nothing else can be read back.
    RoomProperties lobbyProperties;
    std::vector<std::string> lobbyKeys;
    /// In order of arrival. The first is the master.
    std::vector<std::unique_ptr<Seat>> seats;
    int lastActor = 0;
    std::deque<BufferedCall> buffer;
    size_t bufferBytes = 0;
    /// Set when its battle began, with the id that the book gave it.
    bool isInBattle = false;
    std::string battle;
    std::array<std::string, 2> battlePlayers;
};

/// The clock that a `MatchClock` call reports (op code 191, key 1), if it is one.
std::optional<float> ReportedClock(const std::string& name, const Json& args) {
    constexpr int kMatchClock = 191;
    if (name != "ReceiveDataFromOpponent" || args.size() != 2) return std::nullopt;
    const auto op = args[0].find("i");
    if (op == args[0].end() || *op != kMatchClock) return std::nullopt;
    const auto map = args[1].find("m");
    if (map == args[1].end() || !map->is_object()) return std::nullopt;
    const auto key = map->find("1");
    if (key == map->end() || !key->is_object()) return std::nullopt;
    const auto seconds = key->find("f");
    if (seconds == key->end() || !seconds->is_number()) return std::nullopt;
    return seconds->get<float>();
}

Room ReadRoom(const Json& message) {
    Room room{.lobby = Name(message, "lobby"),
              .maxPlayers = Int(message, "maxPlayers", 1, kMostPlayers),
              .isOpen = Field(message, "isOpen", Json::value_t::boolean).get<bool>()};
    const Json& properties = Field(message, "properties", Json::value_t::object);
    const Json& keys = Field(message, "lobbyProperties", Json::value_t::array);
    if (keys.size() > kMostProperties) throw Violation{};
    for (const Json& key : keys) {
        if (!key.is_string()) throw Violation{};
        const std::string& name = room.lobbyKeys.emplace_back(key);
        if (name.size() > kLongestName) throw Violation{};
        if (properties.contains(name)) room.lobbyProperties[name] = Int(properties, name);
    }
    return room;
}

}  // namespace

class RoomHub::State {
public:
    State(uint64_t seed, BattleBook* battles, const SeatRecords* seats)
        : battles(battles), seats(seats), dice(seed), battleSeeds(~seed) {}

    void Handle(Peer& peer, const Json& message) {
        const std::string& op = Text(message, "op");
        if ((op == "connect") == peer.region.has_value()) throw Violation{};
        if (peer.seat) peer.seat->heardAt = now;
        if (op == "call") return Call(peer, message);
        if (op == "connect") return Greet(peer, message);
        if (op == "create") return Create(peer, message);
        if (op == "joinRandom") return JoinRandom(peer, message);
        if (op == "setProperty") return SetProperty(peer, message);
        if (op == "rejoin") return Rejoin(peer, message);
        if (op != "leave") throw Violation{};
        peer.isDropped = false;
        Leave(peer);
        peer.send(ToText({{"op", "left"}}));
    }

    void Leave(Peer& peer) {
        peer.failedSearch.reset();
        Seat* seat = peer.seat;
        if (!seat) return;
        Room& room = *peer.room;
        if (room.isInBattle && battles) battles->Leave(room.battle, room.BattleSeat(*seat));
        RemoveSeat(room, *seat, "left");
    }

    /// A lost connection leaves the room, unless a battle is under way in it.
    void LoseConnection(Peer& peer) {
        if (peer.seat && peer.room->isInBattle) {
            peer.seat->peer = nullptr;
            peer.seat = nullptr;
            peer.room = nullptr;
            return;
        }
        Leave(peer);
    }

    void Hear(const Peer& peer) const {
        if (peer.seat) peer.seat->heardAt = now;
    }

    void Tick(int64_t runningMs) {
        now = std::max(now, runningMs);
        struct Out {
            Room* room;
            Seat* seat;
            bool isAlone;  ///< Before any seat of this tick went.
        };
        std::vector<Out> out;
        for (auto& [id, room] : rooms) {
            if (!room.isInBattle) continue;
            for (const auto& seat : room.seats) {
                if (IsOutOfPatience(room, *seat))
                    out.push_back({&room, seat.get(), room.seats.size() == 1});
            }
        }
        for (const Out& each : out) Drop(*each.room, *each.seat, !each.isAlone);
    }

    std::unordered_map<PeerId, Peer> peers;
    /// Ordered, so that a seed always picks the same room.
    std::map<uint64_t, Room> rooms;
    uint64_t lastId = 0;
    /// What all rooms hold in their buffers.
    size_t allBufferBytes = 0;

private:
    static constexpr size_t kDroppedKept = 4096;

    bool IsOutOfPatience(const Room& room, const Seat& seat) const {
        if (now - seat.heardAt > kPatienceMs) return true;
        if (now - seat.clockMovedAt <= kPatienceMs) return false;
        // A clock that stands still ahead of the other's is waiting for it, as it should; one
        // behind a player who has reported the result has stopped with that player's battle. Its
        // own result stops nothing: a player who claims one cannot so hold the other's battle.
        return std::ranges::any_of(room.seats, [&](const auto& other) {
            return other->clock > seat.clock &&
                   !(battles && battles->HasClaimed(room.battle, room.BattleSeat(*other)));
        });
    }

    /// Takes the seat out of its room, and tells the others why.
    void RemoveSeat(Room& room, Seat& seat, const char* reason) {
        if (seat.peer) {
            seat.peer->seat = nullptr;
            seat.peer->room = nullptr;
        }
        const auto place = seatsOf.find(seat.player);
        if (place != seatsOf.end() && place->second == &seat) seatsOf.erase(place);
        const int actor = seat.actor;
        std::erase_if(room.seats, [&](const auto& held) { return held.get() == &seat; });
        allBufferBytes -= room.bufferBytes;
        room.ForgetCallsOf(actor);
        allBufferBytes += room.bufferBytes;
        for (const auto& other : room.seats) room.Notify(*other, now, "playerLeft", actor, reason);
        if (room.seats.empty()) rooms.erase(uint64_t{room.id});
    }

    /// A seat whose opponent has gone loses nothing of the battle by it: it played on alone, and
    /// its result is paid as it comes.
    void Drop(Room& room, Seat& seat, bool fromBattle) {
        if (battles && fromBattle) battles->Drop(room.battle, room.BattleSeat(seat));
        if (battles && !fromBattle) battles->Leave(room.battle, room.BattleSeat(seat));
        if (dropped.insert(seat.player).second) droppedOrder.push_back(seat.player);
        if (droppedOrder.size() > kDroppedKept) {
            dropped.erase(droppedOrder.front());
            droppedOrder.pop_front();
        }
        if (Peer* peer = seat.peer) {
            peer->isDropped = true;
            peer->send(ToText({{"op", "dropped"}}));
        }
        RemoveSeat(room, seat, "dropped");
    }

    static void Greet(Peer& peer, const Json& message) {
        peer.region = Name(message, "region");
        peer.send(ToText({{"op", "connected"}}));
    }

    static void Refuse(const Peer& peer, const char* op, const char* reason) {
        peer.send(ToText({{"op", op}, {"message", reason}}));
    }

    /// A peer that the room dropped hears that for whatever it says about a room.
    static bool TellDropped(const Peer& peer) {
        if (peer.isDropped) peer.send(ToText({{"op", "dropped"}}));
        return peer.isDropped;
    }

    void Create(Peer& peer, const Json& message) {
        Room room = ReadRoom(message);
        if (peer.room) return Refuse(peer, "refused", "Already in a room");
        // Two who search in the same moment both find nothing, and would wait in two rooms.
        if (peer.failedSearch && TryToJoin(peer, *peer.failedSearch)) return;
        room.id = ++lastId;
        room.region = *peer.region;
        Enter(peer, rooms.emplace(lastId, std::move(room)).first->second, "created");
    }

    void JoinRandom(Peer& peer, const Json& message) {
        const std::string& lobby = Name(message, "lobby");
        const int maxPlayers = Int(message, "maxPlayers", 1, kMostPlayers);
        const std::optional<LobbyFilter> filter = LobbyFilter::Parse(Text(message, "filter"));
        if (peer.room) return Refuse(peer, "refused", "Already in a room");
        if (!filter) return Refuse(peer, "joinRandomFailed", "The filter is not valid");

        Search search{lobby, maxPlayers, *filter};
        if (TryToJoin(peer, search)) return;
        peer.failedSearch = std::move(search);
        Refuse(peer, "joinRandomFailed", "No room matches");
    }

    bool TryToJoin(Peer& peer, const Search& search) {
        std::vector<Room*> matches;
        for (auto& [id, room] : rooms) {
            if (room.HasSeat() && !room.isInBattle && room.maxPlayers == search.maxPlayers &&
                room.lobby == search.lobby && room.region == peer.region &&
                search.filter.Matches(room.lobbyProperties)) {
                matches.push_back(&room);
            }
        }
        if (!matches.empty()) Enter(peer, *dice.Pick(matches), "joined");
        return !matches.empty();
    }

    void Enter(Peer& peer, Room& room, const char* op) {
        peer.isDropped = false;
        Seat& seat = *room.seats.emplace_back(std::make_unique<Seat>());
        seat.player = peer.player;
        seat.actor = ++room.lastActor;
        seat.peer = &peer;
        seat.heardAt = seat.clockMovedAt = now;
        peer.room = &room;
        peer.seat = &seat;
        seatsOf[peer.player] = &seat;
        // Its own answer comes before the messages of the room, which are counted from there.
        peer.send(ToText(room.State(seat, op, seat.actor)));
        for (const auto& member : room.seats) {
            if (member.get() != &seat) room.Notify(*member, now, "playerEntered", seat.actor);
        }
        for (const BufferedCall& call : room.buffer) Room::Deliver(seat, call.message, now);
    }

    void Rejoin(Peer& peer, const Json& message) {
        const int32_t received = Int(message, "received", 0);
        if (TellDropped(peer)) return;
        if (peer.room) return Refuse(peer, "refused", "Already in a room");
        const auto found = seatsOf.find(peer.player);
        if (found == seatsOf.end()) {
            if (dropped.contains(peer.player)) return peer.send(ToText({{"op", "dropped"}}));
            return Refuse(peer, "refused", "No seat to rejoin");
        }
        Seat& seat = *found->second;
        Room& room = *RoomOf(seat);
        if (received < seat.firstKept || received > seat.firstKept + std::ssize(seat.sent)) {
            // What it missed is no longer kept, so it could not go on with the same battle.
            Drop(room, seat, room.seats.size() > 1);
            return peer.send(ToText({{"op", "dropped"}}));
        }
        if (Peer* old = seat.peer) {
            old->seat = nullptr;
            old->room = nullptr;
        }
        seat.peer = &peer;
        seat.heardAt = now;
        peer.seat = &seat;
        peer.room = &room;
        Json answer = room.State(seat, "rejoined", seat.actor);
        answer["heard"] = seat.heard;
        peer.send(ToText(answer));
        for (auto next = seat.sent.begin() + (received - seat.firstKept); next != seat.sent.end();
             ++next) {
            peer.send(next->second);
        }
    }

    Room* RoomOf(const Seat& seat) {
        for (auto& [id, room] : rooms) {
            for (const auto& held : room.seats) {
                if (held.get() == &seat) return &room;
            }
        }
        return nullptr;
    }

    void SetProperty(Peer& peer, const Json& message) {
        const std::string& name = Name(message, "name");
        const int32_t value = Int(message, "value");
        if (TellDropped(peer)) return;
        if (!peer.room) return Refuse(peer, "refused", "Not in a room");
        if (std::ranges::count(peer.room->lobbyKeys, name) > 0)
            peer.room->lobbyProperties[name] = value;
    }

    void Call(Peer& peer, const Json& message) {
        const std::string& target = Text(message, "target");
        if (target != "others" && target != "othersBuffered" && target != "all") throw Violation{};
        const int32_t endpoint = Int(message, "endpoint");
        const std::string& name = Name(message, "name");
        const Json& args = Field(message, "args", Json::value_t::array);
        // Only the room hands out the records of a battle.
        if (name == kRecordsCall) throw Violation{};
        if (TellDropped(peer)) return;
        // Checked before the call is written again, which is most of what a call costs.
        if (!peer.room) return Refuse(peer, "refused", "Not in a room");
        const std::string call =
            ToText({{"op", "call"}, {"endpoint", endpoint}, {"name", name}, {"args", args}});
        // Numbers can grow when they are written again, and a receiver hangs up on long messages.
        if (call.size() > kLongestMessage) throw Violation{};
        Room& room = *peer.room;
        Seat& seat = *peer.seat;
        ++seat.heard;
        if (!room.isInBattle && name == kStartCall) {
            // The start call begins the battle, whatever its target, and so the seats' records
            // reach both phones before it. Outside a room of two it starts nothing, and no phone
            // hears it: a start call buffered for whoever enters would come before the records.
            if (room.seats.size() != 2) return;
            BeginBattle(room);
        }
        if (room.isInBattle) {
            if (const std::optional<float> clock = ReportedClock(name, args)) {
                if (*clock != seat.clock) seat.clockMovedAt = now;
                seat.clock = *clock;
            }
            if (battles) battles->Record(room.battle, room.BattleSeat(seat), name, ToText(args));
        }
        for (const auto& member : room.seats) {
            if (member.get() != &seat || target == "all") Room::Deliver(*member, call, now);
        }
        if (target == "othersBuffered") {
            allBufferBytes -= room.bufferBytes;
            room.Buffer(seat.actor, call,
                        allBufferBytes < RoomHub::kAllBufferBytes ? RoomHub::kBufferBytes
                                                                  : RoomHub::kCrowdedBufferBytes);
            allBufferBytes += room.bufferBytes;
        }
    }

    void BeginBattle(Room& room) {
        room.isInBattle = true;
        room.battlePlayers = {room.seats[0]->player, room.seats[1]->player};
        for (const auto& seat : room.seats) {
            seat->clock = 0;
            seat->clockMovedAt = now;
        }
        const std::optional<std::string> records = HandOutRecords(room);
        if (battles) room.battle = battles->Begin(room.battlePlayers, records.value_or(""));
    }

    /// Tells both seats who plays the battle, as the back-end holds them, and the seed of its
    /// hands. Returns the call's arguments, or none when a seat's player is not known.
    std::optional<std::string> HandOutRecords(Room& room) {
        if (!seats) return std::nullopt;
        Json battle = {{"1", {{"l", battleSeeds.Next() & 0xffff'ffffU}}}};
        for (size_t seat = 0; seat < room.battlePlayers.size(); ++seat) {
            const std::optional<std::string> record = seats->Find(room.battlePlayers[seat]);
            std::optional<Json> parsed = record ? ParseObject(*record) : std::nullopt;
            if (!parsed) {
                LogInfo("A battle began whose players the back-end does not know");
                return std::nullopt;
            }
            battle[std::to_string(seat + 2)] = std::move(*parsed);
        }
        const Json args = Json::array({{{"m", std::move(battle)}}});
        const std::string call = ToText({{"op", "call"},
                                         {"endpoint", kRecordsEndpoint},
                                         {"name", kRecordsCall},
                                         {"args", args}});
        for (const auto& seat : room.seats) Room::Deliver(*seat, call, now);
        return ToText(args);
    }

    /// The call that starts a battle in a room of two.
    static constexpr std::string_view kStartCall = "SetStartGameDelay";

    BattleBook* battles;
    const SeatRecords* seats;
    Dice dice;
    /// Apart from `dice`, so that a seed picks the same rooms with records as without.
    Dice battleSeeds;
    int64_t now = 0;
    std::unordered_map<std::string, Seat*> seatsOf;
    std::unordered_set<std::string> dropped;
    std::deque<std::string> droppedOrder;
};

RoomHub::RoomHub(uint64_t seed, BattleBook* battles, const SeatRecords* seats)
    : state(std::make_unique<State>(seed, battles, seats)) {}

RoomHub::~RoomHub() = default;

RoomHub::PeerId RoomHub::Connect(std::string player, Sender send) {
    Peer& peer = state->peers[++state->lastId];
    peer.send = std::move(send);
    peer.player = std::move(player);
    return state->lastId;
}

bool RoomHub::Receive(PeerId peer, std::string_view message) {
    const auto found = state->peers.find(peer);
    if (found == state->peers.end() || message.size() > kLongestMessage) return false;
    const std::optional<Json> parsed = ParseObject(message);
    if (!parsed) return false;
    try {
        state->Handle(found->second, *parsed);
        return true;
    } catch (const Violation&) {
        return false;
    }
}

void RoomHub::Hear(PeerId peer) {
    const auto found = state->peers.find(peer);
    if (found != state->peers.end()) state->Hear(found->second);
}

void RoomHub::Disconnect(PeerId peer) {
    const auto found = state->peers.find(peer);
    if (found == state->peers.end()) return;
    state->LoseConnection(found->second);
    state->peers.erase(found);
}

void RoomHub::Tick(int64_t runningMs) { state->Tick(runningMs); }

size_t RoomHub::RoomCount() const { return state->rooms.size(); }

}  // namespace zq::server
