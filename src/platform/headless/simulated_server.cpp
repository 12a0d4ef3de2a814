/*
 * Runs a server and its network inside the process, on simulated time. What a phone sends becomes
 * a timed arrival, which CatchUp handles in order of time; what the server sends waits in the
 * inbox of the phone's line until TakeIn runs it in that phone's frame. There are two presents:
 * `time->now` is that of the phones, while the server's `now` steps from arrival to arrival. The
 * server owns the lines, and a link only refers to its own.
 */
#include "platform/headless/simulated_server.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/json/json.h"
#include "engine/online/remote_call.h"
#include "platform/online/link.h"
#include "server/backend/model/receipts.h"
#include "server/net/message_socket.h"
#include "server/util/secrets.h"

namespace zq::headless {
namespace {

namespace status = server::status;

// Older requests are forgotten, so CountOf sees no more than the latest 300.
constexpr std::size_t kRequestsKept = 300;

// Twenty digits hold the largest 64-bit number, so all these secrets are equally long.
std::string DeviceSecret(std::uint64_t phone) {
    return fmt::format("simulated-phone-{:020}", phone);
}

server::Response Unreachable() { return {status::kUnreachable, "Connection refused"}; }

}  // namespace

/// The two ways between one phone and the server. It lasts until the server has heard that the
/// phone is gone.
struct SimulatedServer::Line : std::enable_shared_from_this<Line> {
    /// Each room connection that the phone opens has a number, and what belongs to an older one
    /// is lost, as on a socket that was closed.
    using Generation = int;
    // Marks answers to Post and Get, which arrive whatever becomes of the room connection. Real
    // connections count from 1.
    static constexpr Generation kNoRoom = 0;

    struct Delivery {
        Micros at;
        Generation generation;
        std::function<void()> deliver;
    };

    Line(SimulatedServer& owner, std::uint64_t phone) : owner(owner), phone(phone) {}

    // Nothing overtakes what was sent before it: if one message is due at 90 ms and the next would
    // cross by 80, that one is moved to 90 too. As the hold comes before this, a held message also
    // delays those behind it.
    void ToServer(std::function<void()> handle) {
        lastUp = std::max(lastUp, Held(true, owner.time->now + owner.Crossing()));
        owner.arrivals.emplace(lastUp, std::move(handle));
    }

    // Counts from the server's `now`, which is when the arrival being handled came in, not from
    // the end of the frame. The times never fall, so TakeIn need only look at the front of the
    // inbox.
    void ToPhone(std::function<void()> deliver, Generation generation = kNoRoom) {
        lastDown =
            std::max(lastDown, Held(false, owner.now + owner.Crossing() + owner.extraDelay[phone]));
        inbox.push_back({lastDown, generation, std::move(deliver)});
    }

    Micros Held(bool toServer, Micros arrival) const {
        return owner.hold ? owner.hold(phone, toServer, arrival) : arrival;
    }

    /// The server's keep-alive, which tells the phone that its connection still carries.
    void Ping(Generation of) {
        // The weak pointer lets the line go while a ping is pending. The chain ends once the line
        // or its peer is gone or a newer connection has taken over.
        owner.arrivals.emplace(owner.now + kPingPeriod, [way = weak_from_this(), of] {
            const auto line = way.lock();
            if (!line || !line->peer || line->peerGeneration != of) return;
            if (line->owner.health != Health::Down)
                line->ToPhone([&line = *line] { line.Pong(); }, of);
            line->Ping(of);
        });
    }

    /// On the phone, in its frame: a phone that stands still answers no ping.
    void Pong() {
        // The generation is compared on arrival, so a late answer from an old connection does not
        // count as a sign of life for the new one.
        ToServer([way = shared_from_this(), of = generation] {
            if (way->peer && way->peerGeneration == of) way->owner.hub.Hear(*way->peer);
        });
    }

    /// On the phone: the room connection ends, as its socket would.
    void CloseOnPhone() {
        // Several causes can lead here for one connection, such as silence and a hang-up by the
        // server. The listener is told once.
        if (!isOpen) return;
        isOpen = false;
        if (owner.losesCallsInFlight) brokenUpTo = generation;
        ToServer([way = shared_from_this(), of = generation] {
            if (way->peer && way->peerGeneration == of) way->owner.HangUp(*way);
        });
        rooms.closed();
    }

    /// On the phone, in its frame: what has come in by now, with a connection that hears
    /// nothing for too long closed on the way.
    void TakeIn(Micros now) {
        // Silence is measured between times of arrival, not between frames. A phone that stood
        // still for long but finds pings one second apart in its inbox therefore does not close
        // for silence. The check after the loop covers the gap from the last one to the present.
        while (!inbox.empty() && inbox.front().at <= now) {
            Delivery delivery = std::move(inbox.front());
            inbox.pop_front();
            if (delivery.generation == kNoRoom) {
                delivery.deliver();
                continue;
            }
            if (!isOpen || delivery.generation != generation) continue;
            if (delivery.at - lastHeard > SilenceLimit()) {
                CloseOnPhone();
                continue;
            }
            lastHeard = delivery.at;
            hasOpened = true;
            delivery.deliver();
        }
        if (isOpen && now - lastHeard > SilenceLimit()) CloseOnPhone();
    }

    // Until the first delivery of a connection, the limit for opening applies.
    Micros SilenceLimit() const {
        using server::MessageSocket;
        return std::chrono::microseconds(hasOpened ? MessageSocket::kPhoneLongestSilence
                                                   : MessageSocket::kPhoneLongestOpening)
            .count();
    }

    static constexpr Micros kPingPeriod = kMicrosPerSecond;

    SimulatedServer& owner;
    std::uint64_t phone;
    Micros lastUp = 0;
    Micros lastDown = 0;
    std::deque<Delivery> inbox;
    /// Set while the server holds a room connection of this phone.
    std::optional<server::RoomHub::PeerId> peer;
    // The number that the server has connected. It lags behind `generation` while an opening is
    // still on its way.
    Generation peerGeneration = kNoRoom;
    /// The phone's side of its room connection.
    online::Link::RoomListener rooms;
    Generation generation = kNoRoom;
    /// With `losesCallsInFlight`: the calls of this and older connections are lost on the way.
    Generation brokenUpTo = kNoRoom;
    bool isOpen = false;
    bool hasOpened = false;  ///< The server has answered it.
    Micros lastHeard = 0;
};

class SimulatedServer::PhoneLink final : public online::Link {
public:
    PhoneLink(std::shared_ptr<SimulatedServer> host, Line& line)
        : host(std::move(host)), line(line) {}

    // The farewell crosses like any message, so calls sent earlier are handled first. Erasing the
    // line must come last, as it may destroy it.
    ~PhoneLink() override {
        line.ToServer([&line = line] {
            line.owner.HangUp(line);
            std::erase_if(line.owner.lines,
                          [&](const auto& other) { return other.get() == &line; });
        });
    }

    void Post(server::Request request, Reply reply) override {
        line.ToServer([&line = line, request = std::move(request), reply = std::move(reply)] {
            // A stalled request may be answered after the phone has gone, so the answer shares
            // ownership of the line.
            line.owner.Serve(
                {request, [way = line.shared_from_this(), reply](const server::Response& response) {
                     way->ToPhone(std::bind_front(reply, response));
                 }});
        });
    }

    // Fetches nothing: only a server that is down makes a difference. As this does not pass
    // through Serve, it is neither stalled nor recorded.
    void Get(const std::string& /*url*/, Reply reply) override {
        line.ToServer([&line = line, reply = std::move(reply)] {
            const bool isDown = line.owner.health == Health::Down;
            line.ToPhone(std::bind_front(reply, isDown ? Unreachable() : server::Response{}));
        });
    }

    void OpenRooms(const std::string& token, RoomListener listener) override {
        // One connection at a time: an older one that is still open ends here.
        line.CloseOnPhone();
        line.rooms = std::move(listener);
        line.isOpen = true;
        line.hasOpened = false;
        line.lastHeard = host->time->now;
        // The phone takes the new number at once, so whatever an older connection still has in the
        // inbox is dropped from now on.
        line.ToServer([&line = line, token, of = ++line.generation] {
            SimulatedServer& owner = line.owner;
            const server::Request login{std::string(server::path::kSession), token};
            // Asks the back-end directly and not through Serve, so a stalling or failing server
            // still lets phones into the rooms, and the login is not among the recorded requests.
            const server::Response session =
                owner.health == Health::Down ? Unreachable() : owner.Backend().Handle(login);
            const std::optional<Json> answer = Json::Parse(session.body);
            if (session.status != status::kOk || !answer) {
                return line.ToPhone([&line] { line.CloseOnPhone(); }, of);
            }
            if (line.peer) owner.hub.Disconnect(*std::exchange(line.peer, std::nullopt));
            line.peerGeneration = of;
            const std::string player = (*answer)["userId"].As<std::string>();
            line.peer = owner.hub.Connect(player, [&line, of](std::string message) {
                // A server that is dying tells nobody that the others have gone.
                if (line.owner.health == Health::Down) return;
                line.ToPhone([&line, message = std::move(message)] { line.rooms.message(message); },
                             of);
            });
            // Empty, but its arrival makes TakeIn note that the server has answered, which ends
            // the limit for opening.
            line.ToPhone([] {}, of);  // The handshake.
            line.Ping(of);
        });
    }

    void SendToRooms(std::string message) override {
        if (IsLost(message) || !line.isOpen) return;
        // Checked again on arrival, since the connection may have ended or been replaced while the
        // message was crossing.
        line.ToServer([&line = line, message = std::move(message), of = line.generation] {
            if (!line.peer || line.peerGeneration != of || of <= line.brokenUpTo) return;
            if (line.owner.heard) line.owner.heard(line.phone, message);
            if (!line.owner.hub.Receive(*line.peer, message)) line.owner.HangUp(line);
        });
    }

    // The server goes first, so that without any delay a call is answered in the very next frame.
    void Deliver() override {
        host->CatchUp();
        line.TakeIn(host->time->now);
    }

    const std::shared_ptr<SimulatedServer> host;

private:
    // Only what reads as a remote call can be dropped; other messages pass.
    bool IsLost(const std::string& message) const {
        if (!host->dropCall) return false;
        const auto call = online::RemoteCall::FromJson(Json::Parse(message).value_or(Json()));
        return call && host->dropCall(line.phone, *call);
    }

    Line& line;
};

// The inverted seed gives the crossing times a random sequence apart from the hub's. The battle
// clock reads the server's `now`, in milliseconds.
SimulatedServer::SimulatedServer(std::uint64_t seed, std::shared_ptr<SimulatedTime> time)
    : time(std::move(time)),
      seed(seed),
      random(~seed),
      battles(
          std::make_shared<server::BattleBook>([this] { return this->time->UnixAt(now) / 1000; })),
      hub(seed, battles.get(), seatRecords.get()) {}

// Phone and AddServices hand out shared ownership of the server, so it has to be held by a shared
// pointer from the start.
std::shared_ptr<SimulatedServer> SimulatedServer::Make(std::uint64_t seed,
                                                       std::shared_ptr<SimulatedTime> time) {
    return std::shared_ptr<SimulatedServer>(new SimulatedServer(seed, std::move(time)));
}

// Throws std::bad_cast when the platform's link is of another kind.
SimulatedServer& SimulatedServer::Of(const Platform& platform) {
    return *dynamic_cast<PhoneLink&>(platform.Get<online::Link>()).host;
}

HeadlessOptions SimulatedServer::Phone(std::uint64_t phone) {
    return {.time = time, .seed = phone, .server = shared_from_this()};
}

void SimulatedServer::AddServices(Platform& platform, std::uint64_t phone) {
    Line& line = *lines.emplace_back(std::make_shared<Line>(*this, phone));
    online::AddOnlineServices(platform, std::make_unique<PhoneLink>(shared_from_this(), line),
                              {DeviceSecret(phone)});
}

server::Backend& SimulatedServer::Backend() {
    // Most headless phones never ask the back-end anything, and should not pay for one.
    if (!backend) {
        // Loaded once in the process, however many servers are made.
        static const server::Economy economy = server::Economy::Load();
        const auto clock = [this] { return time->UnixAt(now) / 1000; };
        backend = std::make_unique<server::Backend>(
            economy, server::Settings{.storeKeys = {server::StorePublicKey(StoreSecret())}},
            server::OpenStoreInMemory(), clock, seed);
        backend->seatRecords = seatRecords;
    }
    // Set up phones' players may have made the back-end before a test asked for this.
    if (checksResults && !backend->battles) backend->battles = battles;
    return *backend;
}

// Calls that are already due are handled first, so that the edit comes after them.
void SimulatedServer::EditPlayer(std::uint64_t phone,
                                 const std::function<void(server::Player&)>& edit) {
    CatchUp();
    Backend().EditPlayer(DeviceSecret(phone), edit);
}

server::Player SimulatedServer::PlayerOf(std::uint64_t phone) {
    server::Player copy;
    EditPlayer(phone, [&](server::Player& player) { copy = player; });
    return copy;
}

// Follows from the seed alone, so the key that the back-end accepts and the secret given to each
// phone's sandbox belong together.
std::string SimulatedServer::StoreSecret() const {
    return server::HashSecret(fmt::format("store {}", seed));
}

int SimulatedServer::CountOf(std::string_view eventKey) const {
    const std::string path = std::string(server::path::kEvent).append(eventKey);
    return int(std::ranges::count(requests, path, &server::Request::path));
}

void SimulatedServer::SetHealth(Health next) {
    CatchUp();
    health = next;
    // The list is emptied before the jobs are served, because Serve puts them back when the server
    // is still stalling. If it is now down, they are answered as unreachable.
    for (Job& job : std::exchange(stalled, {})) Serve(std::move(job));
    if (health != Health::Down) return;
    for (const auto& line : lines) HangUp(*line);
}

// Ends every room connection and answers stalled requests, but keeps the back-end with all that it
// has stored.
void SimulatedServer::Restart() {
    SetHealth(Health::Down);
    SetHealth(Health::Up);
}

void SimulatedServer::Cut(std::uint64_t phone) {
    CatchUp();
    for (const auto& line : lines) {
        if (line->phone == phone) HangUp(*line);
    }
}

void SimulatedServer::SetRoundTrip(int milliseconds, int jitterMilliseconds) {
    // A message from one phone to another and the reply to it cross four times, by way of the
    // server. So 100 ms makes 25 ms a crossing, and a plain request with its answer takes 50.
    constexpr int kCrossings = 4;
    delay = Micros{milliseconds} * 1000 / kCrossings;
    jitter = Micros{jitterMilliseconds} * 1000 / kCrossings;
}

void SimulatedServer::CatchUp() {
    // Each arrival is taken out before it runs, as it may add others that are due as well. The
    // server's time is set to that of the arrival: in a frame that ends at 100 ms, a call that
    // came in at 40 is answered from 40 on, and the hub has ticked up to then before it hears it.
    while (!arrivals.empty() && arrivals.begin()->first <= time->now) {
        const auto arrival = arrivals.extract(arrivals.begin());
        now = arrival.key();
        hub.Tick(now / 1000);
        arrival.mapped()();
    }
    now = time->now;
    hub.Tick(now / 1000);
}

Micros SimulatedServer::Crossing() {
    // Both ends are possible: a delay of 25000 and a jitter of 5000 give 25000 to 30000. Adding
    // one also avoids a division by zero when there is no jitter.
    return delay + Micros(random.Next() % std::uint64_t(jitter + 1));
}

// A request is recorded once it gets past being down or stalled, so one that waits is counted when
// it is served, not when it came in. A failing server records it too, but neither `intercept` nor
// the back-end sees it.
void SimulatedServer::Serve(Job job) {
    if (health == Health::Down) return job.answer(Unreachable());
    if (health == Health::Stalling) return stalled.push_back(std::move(job));

    if (requests.size() == kRequestsKept) requests.pop_front();
    requests.push_back(job.request);
    if (health == Health::Failing)
        return job.answer(server::Response::Error(status::kFailed, "storage", "failed"));
    const std::optional<server::Response> answer =
        intercept ? intercept(job.request) : std::nullopt;
    job.answer(answer ? *answer : Backend().Handle(job.request));
}

void SimulatedServer::HangUp(Line& line) {
    if (!line.peer) return;
    hub.Disconnect(*std::exchange(line.peer, std::nullopt));
    // The phone learns of it one crossing later, after all that was sent before. If it has opened
    // a newer connection by then, the old number makes the news void.
    line.ToPhone([&line] { line.CloseOnPhone(); }, line.peerGeneration);
}

}  // namespace zq::headless
