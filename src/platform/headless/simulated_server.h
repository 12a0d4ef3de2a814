#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/random.h"
#include "platform/headless/headless_platform.h"
#include "server/backend/backend.h"
#include "server/rooms/room_hub.h"

namespace zq::online {
struct RemoteCall;
}

namespace zq::headless {

/// The real back-end and room service for headless phones, behind a simulated network and on their
/// simulated clock. Nothing here reads the machine, so a run is replayed from its seeds.
///
///     auto server = SimulatedServer::Make();
///     TestApp a(GameContent(), server->Phone(1)), b(GameContent(), server->Phone(2));
///
/// A phone is known by its seed: a new App with the same seed is the same device and player.
class SimulatedServer : public std::enable_shared_from_this<SimulatedServer> {
public:
    enum class Health {
        Up,
        /// Nothing gets through, and room connections break.
        Down,
        /// Every back-end request is answered with errors.
        Failing,
        /// Back-end requests wait until the server is in another state.
        Stalling,
    };

    static std::shared_ptr<SimulatedServer> Make(
        std::uint64_t seed = 1,
        std::shared_ptr<SimulatedTime> time = std::make_shared<SimulatedTime>());
    /// The server of a headless phone.
    static SimulatedServer& Of(const Platform& platform);

    /// The options of a phone that uses this server.
    HeadlessOptions Phone(std::uint64_t phone = 1);
    void AddServices(Platform& platform, std::uint64_t phone);

    /// Its `settings` and `economy` can be changed at any time.
    server::Backend& Backend();
    /// Changes what the back-end holds about a phone's player, who is made if need be.
    void EditPlayer(std::uint64_t phone, const std::function<void(server::Player&)>& edit);
    server::Player PlayerOf(std::uint64_t phone);
    /// Signs receipts that this back-end accepts.
    std::string StoreSecret() const;
    std::size_t RoomCount() const { return hub.RoomCount(); }
    /// The battles that its rooms saw.
    server::BattleBook& Battles() { return *battles; }
    /// How many of the recent `requests` were this event.
    int CountOf(std::string_view eventKey) const;

    void SetHealth(Health health);
    /// Breaks every connection. Progress and logins last.
    void Restart();
    /// Breaks one phone's room connection.
    void Cut(std::uint64_t phone);
    /// Sets `delay` and `jitter` by what two phones measure between each other.
    void SetRoundTrip(int milliseconds, int jitterMilliseconds = 0);

    const std::shared_ptr<SimulatedTime> time;
    /// Each way between a phone and the server takes `delay` and up to `jitter` more, in order.
    Micros delay = 0;
    Micros jitter = 0;
    /// Added to the way from the server to one phone.
    std::map<std::uint64_t, Micros> extraDelay;
    /// Told which way (towards the server or not) for which phone, and when something would
    /// arrive; may answer a later instant, as a network that holds what passes for a while.
    std::function<Micros(std::uint64_t phone, bool toServer, Micros arrival)> hold;
    /// Sees each remote call as it leaves a phone; true loses it.
    std::function<bool(std::uint64_t phone, const online::RemoteCall&)> dropCall;
    /// Sees each room message of a connected phone as the rooms take it in, in their order.
    std::function<void(std::uint64_t phone, const std::string& message)> heard;
    /// Sees each request first, and may answer in the back-end's place.
    std::function<std::optional<server::Response>(const server::Request&)> intercept;
    /// Whether a room connection that breaks loses the calls that the phone sent on it and the
    /// server has not taken in yet, as a socket whose line fails does. Otherwise they arrive.
    bool losesCallsInFlight = false;
    /// Whether the back-end pays results by the battles that the rooms saw, as `zentor-server`
    /// does, rather than by its phones' word. Set it before the first battle begins: most tests end
    /// their battles sooner than any real battle could.
    bool checksResults = false;
    /// The last few hundred that arrived, oldest first.
    std::deque<server::Request> requests;

private:
    class PhoneLink;
    struct Line;
    struct Job {
        server::Request request;
        std::function<void(const server::Response&)> answer;
    };

    SimulatedServer(std::uint64_t seed, std::shared_ptr<SimulatedTime> time);

    /// Handles all that has reached the server by now, each at its own instant.
    void CatchUp();
    Micros Crossing();
    void Serve(Job job);
    void HangUp(Line& line);

    std::uint64_t seed;
    Random random;
    Health health = Health::Up;
    /// The instant of what is being handled.
    Micros now = 0;
    std::multimap<Micros, std::function<void()>> arrivals;
    std::vector<Job> stalled;
    std::vector<std::shared_ptr<Line>> lines;
    std::shared_ptr<server::BattleBook> battles;
    std::shared_ptr<server::SeatRecords> seatRecords = std::make_shared<server::SeatRecords>();
    std::unique_ptr<server::Backend> backend;
    server::RoomHub hub;
};

}  // namespace zq::headless
