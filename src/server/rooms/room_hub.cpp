#include "server/rooms/room_hub.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "server/rooms/lobby_filter.h"
#include "server/util/dice.h"
#include "server/util/json.h"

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

struct Search {
    std::string lobby;
    int maxPlayers;
    LobbyFilter filter;
};

struct Peer {
    RoomHub::Sender send;
    /// Set by the peer's first message.
    std::optional<std::string> region;
    Room* room = nullptr;
    /// Its number in the room, which is all that the other players learn about it.
    int actor = 0;
    /// Forgotten when it leaves a room, or gives up getting into one.
    std::optional<Search> failedSearch;
};

struct BufferedCall {
    int actor;
    std::string message;
};

struct Room {
    bool HasSeat() const { return isOpen && std::ssize(members) < maxPlayers; }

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

    /// Tells `member` what happened to `actor`, and how the room now stands.
    void Notify(const Peer& member, const char* op, int actor) const {
        member.send(ToText({{"op", op},
                            {"actor", actor},
                            {"players", members.size()},
                            {"isMaster", members.front() == &member}}));
    }

    uint64_t id = 0;
    std::string region;
    std::string lobby;
    int maxPlayers = 0;
    bool isOpen = true;
    /// Only what the lobby shows is kept: nothing else can be read back.
    RoomProperties lobbyProperties;
    std::vector<std::string> lobbyKeys;
    /// In order of arrival. The first is the master.
    std::vector<Peer*> members;
    int lastActor = 0;
    std::deque<BufferedCall> buffer;
    size_t bufferBytes = 0;
};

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
    explicit State(uint64_t seed) : dice(seed) {}

    void Handle(Peer& peer, const Json& message) {
        const std::string& op = Text(message, "op");
        if ((op == "connect") == peer.region.has_value()) throw Violation{};
        if (op == "call") return Call(peer, message);
        if (op == "connect") return Greet(peer, message);
        if (op == "create") return Create(peer, message);
        if (op == "joinRandom") return JoinRandom(peer, message);
        if (op == "setProperty") return SetProperty(peer, message);
        if (op != "leave") throw Violation{};
        Leave(peer);
        peer.send(ToText({{"op", "left"}}));
    }

    void Leave(Peer& peer) {
        peer.failedSearch.reset();
        Room* room = std::exchange(peer.room, nullptr);
        if (!room) return;
        std::erase(room->members, &peer);
        allBufferBytes -= room->bufferBytes;
        room->ForgetCallsOf(peer.actor);
        allBufferBytes += room->bufferBytes;
        for (const Peer* member : room->members) room->Notify(*member, "playerLeft", peer.actor);
        if (room->members.empty()) rooms.erase(uint64_t{room->id});
    }

    std::unordered_map<PeerId, Peer> peers;
    /// Ordered, so that a seed always picks the same room.
    std::map<uint64_t, Room> rooms;
    uint64_t lastId = 0;
    /// What all rooms hold in their buffers.
    size_t allBufferBytes = 0;

private:
    static void Greet(Peer& peer, const Json& message) {
        peer.region = Name(message, "region");
        peer.send(ToText({{"op", "connected"}}));
    }

    static void Refuse(const Peer& peer, const char* op, const char* reason) {
        peer.send(ToText({{"op", op}, {"message", reason}}));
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
            if (room.HasSeat() && room.maxPlayers == search.maxPlayers &&
                room.lobby == search.lobby && room.region == peer.region &&
                search.filter.Matches(room.lobbyProperties)) {
                matches.push_back(&room);
            }
        }
        if (!matches.empty()) Enter(peer, *dice.Pick(matches), "joined");
        return !matches.empty();
    }

    static void Enter(Peer& peer, Room& room, const char* op) {
        peer.room = &room;
        peer.actor = ++room.lastActor;
        room.members.push_back(&peer);
        for (const Peer* member : room.members)
            room.Notify(*member, member == &peer ? op : "playerEntered", peer.actor);
        for (const BufferedCall& call : room.buffer) peer.send(call.message);
    }

    static void SetProperty(Peer& peer, const Json& message) {
        const std::string& name = Name(message, "name");
        const int32_t value = Int(message, "value");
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
        // Checked before the call is written again, which is most of what a call costs.
        if (!peer.room) return Refuse(peer, "refused", "Not in a room");
        const std::string call =
            ToText({{"op", "call"}, {"endpoint", endpoint}, {"name", name}, {"args", args}});
        // Numbers can grow when they are written again, and a receiver hangs up on long messages.
        if (call.size() > kLongestMessage) throw Violation{};
        for (const Peer* member : peer.room->members) {
            if (member != &peer || target == "all") member->send(call);
        }
        if (target == "othersBuffered") {
            allBufferBytes -= peer.room->bufferBytes;
            peer.room->Buffer(peer.actor, call,
                              allBufferBytes < RoomHub::kAllBufferBytes
                                  ? RoomHub::kBufferBytes
                                  : RoomHub::kCrowdedBufferBytes);
            allBufferBytes += peer.room->bufferBytes;
        }
    }

    Dice dice;
};

RoomHub::RoomHub(uint64_t seed) : state(std::make_unique<State>(seed)) {}

RoomHub::~RoomHub() = default;

RoomHub::PeerId RoomHub::Connect(Sender send) {
    state->peers[++state->lastId].send = std::move(send);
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

void RoomHub::Disconnect(PeerId peer) {
    const auto found = state->peers.find(peer);
    if (found == state->peers.end()) return;
    state->Leave(found->second);
    state->peers.erase(found);
}

size_t RoomHub::RoomCount() const { return state->rooms.size(); }

}  // namespace zq::server
