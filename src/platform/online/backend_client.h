#pragma once

#include <map>
#include <optional>

#include "engine/online/backend_service.h"
#include "platform/online/link.h"

namespace zq::online {

/// Speaks the back-end's protocol over any link. It keeps the device's secret and the session's
/// token to itself, and watches the time-outs.
class BackendClient final : public BackendService {
public:
    BackendClient(Link& link, const Clock& clock, DeviceIdentity device);

    bool IsAvailable() const override { return isReachable && !isDisconnected; }
    bool IsAuthenticated() const override { return !token.empty(); }
    void Send(BackendCall call, Callback done) override;
    void Disconnect() override { isDisconnected = true; }
    void Reconnect() override;
    Micros BackendUnix() const override;

    void Deliver() override;

    /// Takes the answer of a health check, whoever made it.
    void NoteHealth(const server::Response& response);

    /// For the room connection, which needs the same login.
    const std::string& Token() const { return token; }
    /// Renews the login if it has expired.
    void CheckLogin();

private:
    struct Pending {
        BackendCall call;
        Callback done;
        std::optional<Micros> deadline;
        bool wasPosted = false;
        bool wasRetried = false;
        /// Of a call kept until answered: past its time-out, and when it may go again.
        bool isLate = false;
        Micros nextTry = 0;  ///< Monotonic.
        Micros pause = 0;
    };

    /// How far the back-end's wall clock is ahead of this phone's, by one answer.
    struct ClockReading {
        Micros ahead = 0;
        /// Half of it is how far off the reading may be.
        Micros roundTrip = 0;
        Micros takenAt = 0;  ///< Monotonic.
        Micros unixAt = 0;   ///< The phone's wall clock then.
    };

    void Post(std::uint64_t id, Pending& request);
    void PostWaiting();
    /// False for a call that is not kept until answered.
    bool TryAgainLater(std::uint64_t id);
    /// A login lasts a month, and a game can be left open for longer. False on a second refusal.
    bool RetryWithNewLogin(std::uint64_t id, const std::string& tokenSent);
    void RenewLogin();
    BackendAnswer Read(const server::Response& response, Micros postedAt);
    void ReadClock(const Json& body, Micros postedAt);
    /// Whether this phone's wall clock has been set, or the phone has slept, since the reading.
    bool HasWallClockMoved() const;
    void CheckClock();
    void Finish(std::uint64_t id, const BackendAnswer& answer);
    void Probe();

    Link& link;
    const Clock& clock;
    DeviceIdentity device;
    std::string token;
    /// By a number that counts up, so in the order of sending.
    std::map<std::uint64_t, Pending> pending;
    std::uint64_t lastId = 0;
    /// Begins the id of every request of this run of the game, which is the player's only phone
    /// as often as not.
    std::string requestIdPrefix;
    std::optional<ClockReading> backendClock;
    /// How long the slowest of the recent answers took to come, which a time-out waits on top of
    /// its own: a link that is slow is not a back-end that is silent.
    Micros recentRoundTrip = 0;
    Micros nextClockCheck = 0;  ///< Monotonic.
    bool isCheckingClock = false;
    bool isReachable = false;
    bool isDisconnected = false;
    bool isProbing = false;
    bool isCheckingLogin = false;
    bool isRenewingLogin = false;
    Micros nextProbe;
};

}  // namespace zq::online
