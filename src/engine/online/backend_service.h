#pragma once

#include <functional>
#include <string>

#include "engine/core/platform.h"
#include "engine/json/json.h"

namespace zq::online {

/// One thing asked of the back-end. docs/protocol.md lists the attributes of each kind.
struct BackendCall {
    enum class Kind {
        Event,
        DeviceLogin,
        SetAccountUserName,
        GameServicesLogin,
        SocialNetworkLogin,
        SocialUnlink,
        PurchaseValidation,
    };

    Kind kind = Kind::Event;
    std::string eventKey;
    Json attributes = Json::Object{};
    /// Real milliseconds after which the call is answered with errors; 0 for no limit.
    int timeoutMs = 0;
    /// For an order that the back-end carries out once, however often it arrives: it is never
    /// given up. At its time-out `whenLate` runs instead, and the call waits on for its answer; it
    /// goes again, with the same id, whenever the way breaks or the answer cannot be read.
    bool isKeptUntilAnswered = false;
    std::function<void()> whenLate;
};

/// What came back. It never holds a secret, so all of it may be logged.
struct BackendAnswer {
    bool HasErrors() const { return !errors.IsNull(); }
    /// No errors, and the script data's "isSuccess" is true.
    bool IsSuccess() const { return !HasErrors() && scriptData["isSuccess"].As<bool>(); }
    /// The whole answer as one line of JSON.
    std::string Text() const;

    Json errors;
    Json scriptData;
    std::string userId;      ///< From a login or a link.
    bool newPlayer = false;  ///< From a device login.
    /// No answer came in time, or the way broke once the call had gone: the back-end may have
    /// carried it out or not.
    bool isOutcomeUnknown = false;
};

/// The phone's end of the back-end, which keeps the player's progress. Calls reach it in the order
/// in which they are sent, and only those kept until answered are repeated.
class BackendService : public Device {
public:
    using Callback = std::function<void(const BackendAnswer&)>;

    /// Whether the back-end can be reached. While it cannot, the service keeps trying.
    virtual bool IsAvailable() const = 0;
    virtual bool IsAuthenticated() const = 0;

    /// `done` runs exactly once, at the start of a later frame.
    virtual void Send(BackendCall call, Callback done) = 0;

    /// Calls sent from now on wait for `Reconnect`. The login is kept.
    virtual void Disconnect() = 0;
    virtual void Reconnect() = 0;

    /// The back-end's wall clock, since 1970-01-01 UTC, as its answers have told it; the phone's
    /// own until the first has come.
    virtual Micros BackendUnix() const = 0;
};

/// The back-end's wall clock of the running phone, or its own wall clock when it has no back-end.
/// Instants that the back-end gave are compared with this.
Micros BackendUnix();

}  // namespace zq::online
