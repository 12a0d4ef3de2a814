#include "platform/online/backend_client.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdlib>

#include "engine/online/web_client.h"
#include "engine/scene/app.h"
#include "server/util/secrets.h"

namespace zq::online {
namespace {

namespace path = server::path;
namespace status = server::status;
using Kind = BackendCall::Kind;

constexpr Micros kProbePeriod = kMicrosPerSecond / 2;
/// A kept call whose answer cannot be read waits this long before it goes again, twice as long
/// each time.
constexpr Micros kFirstPause = kProbePeriod;
constexpr Micros kLongestPause = 8 * kMicrosPerSecond;
/// A reading of the back-end's clock gives way to one whose round trip was no shorter once it is
/// this old, for the back-end's clock may have been set.
constexpr Micros kClockReadingLife = 60 * kMicrosPerSecond;
/// More than the wall clock drifts from the monotonic one between two readings, less than anyone
/// sets a clock by.
constexpr Micros kWallClockLeeway = kMicrosPerSecond;

std::string PathOf(const BackendCall& call) {
    switch (call.kind) {
        case Kind::DeviceLogin:
            return std::string(path::kDeviceLogin);
        case Kind::SetAccountUserName:
            return std::string(path::kAccountName);
        case Kind::GameServicesLogin:
            return std::string(path::kGameServicesLogin);
        case Kind::SocialNetworkLogin:
            return std::string(path::kSocialLogin);
        case Kind::SocialUnlink:
            return std::string(path::kUnlink);
        case Kind::PurchaseValidation:
            return std::string(path::kPurchase);
        case Kind::Event:
            break;
    }
    return std::string(path::kEvent) + EscapeUrl(call.eventKey);
}

BackendAnswer Failure(std::string problem) {
    return {.errors = Json::Object{{"connection", std::move(problem)}}};
}

/// A call that went out and got no answer that tells what became of it.
BackendAnswer Lost(std::string problem) {
    BackendAnswer answer = Failure(std::move(problem));
    answer.isOutcomeUnknown = true;
    return answer;
}

}  // namespace

BackendClient::BackendClient(Link& link, const Clock& clock, DeviceIdentity device)
    : link(link),
      clock(clock),
      device(std::move(device)),
      requestIdPrefix(
          server::HashSecret(this->device.secret + std::to_string(clock.Unix())).substr(0, 16)),
      nextProbe(clock.Monotonic()) {
    Probe();
}

void BackendClient::Send(BackendCall call, Callback done) {
    Pending& request = pending[++lastId] = {std::move(call), std::move(done)};
    if (!isDisconnected) Post(lastId, request);
}

void BackendClient::Reconnect() {
    isDisconnected = false;
    PostWaiting();
}

void BackendClient::Deliver() {
    std::vector<std::uint64_t> late;
    std::vector<std::function<void()>> lateNotices;
    const Micros now = clock.Monotonic();
    for (auto& [id, request] : pending) {
        if (!request.deadline || *request.deadline > now) continue;
        if (!request.call.isKeptUntilAnswered) {
            late.push_back(id);
        } else if (!std::exchange(request.isLate, true)) {
            request.deadline.reset();
            if (request.call.whenLate) lateNotices.push_back(request.call.whenLate);
        }
    }
    for (const std::uint64_t id : late) Finish(id, Lost("timed out"));
    for (const auto& notice : lateNotices) App::Current().Run(notice);
    // While the login is renewed, what was refused for an old one waits for the new.
    if (isReachable && !isDisconnected && !isRenewingLogin) {
        for (auto& [id, request] : pending) {
            if (!request.wasPosted && request.call.isKeptUntilAnswered && request.nextTry <= now)
                Post(id, request);
        }
    }
    if (HasWallClockMoved() && !isCheckingClock && !isDisconnected &&
        clock.Monotonic() >= nextClockCheck)
        CheckClock();
    if (!isReachable && !isDisconnected && !isProbing && clock.Monotonic() >= nextProbe) Probe();
}

void BackendClient::NoteHealth(const server::Response& response) {
    isReachable = response.status == status::kOk;
    nextProbe = clock.Monotonic() + kProbePeriod;
}

void BackendClient::Post(std::uint64_t id, Pending& request) {
    request.wasPosted = true;
    // A minimised game runs on, and what it earns meanwhile must not time out unsent. An order is
    // late after its own time, however slow the link, and says so; any other call is given up
    // only once its answer is later than the link's round trip explains.
    if (request.call.timeoutMs > 0 && !request.isLate)
        request.deadline = clock.Monotonic() + Micros{request.call.timeoutMs} * 1000 +
                           (request.call.isKeptUntilAnswered ? 0 : recentRoundTrip);
    Json& attributes = request.call.attributes;
    if (request.call.kind == Kind::DeviceLogin) {
        attributes.Set("deviceId", device.secret);
        if (!device.country.empty()) attributes.Set("countryCode", device.country);
    } else {
        // The same each time, so that the back-end carries the call out once however often it
        // arrives.
        attributes.Set(server::kRequestId, fmt::format("{}-{}", requestIdPrefix, id));
    }
    link.Post({PathOf(request.call), token, attributes.ToString()},
              [this, id, tokenSent = token,
               postedAt = clock.Monotonic()](const server::Response& response) {
                  const bool isLoginOver =
                      response.status == status::kUnauthorized && !tokenSent.empty();
                  if (isLoginOver && RetryWithNewLogin(id, tokenSent)) return;
                  const BackendAnswer answer = Read(response, postedAt);
                  if (answer.isOutcomeUnknown && TryAgainLater(id)) return;
                  Finish(id, answer);
              });
}

// Once the way answers again: at once after a probe finds the server, or after a pause when the
// server answered what cannot be read.
bool BackendClient::TryAgainLater(std::uint64_t id) {
    const auto found = pending.find(id);
    if (found == pending.end() || !found->second.call.isKeptUntilAnswered) return false;
    Pending& request = found->second;
    request.wasPosted = false;
    request.pause = std::clamp(request.pause * 2, kFirstPause, kLongestPause);
    request.nextTry = isReachable ? clock.Monotonic() + request.pause : 0;
    return true;
}

void BackendClient::PostWaiting() {
    if (isDisconnected) return;
    for (auto& [id, request] : pending) {
        if (!request.wasPosted) Post(id, request);
    }
}

bool BackendClient::RetryWithNewLogin(std::uint64_t id, const std::string& tokenSent) {
    const auto request = pending.find(id);
    if (request == pending.end() || std::exchange(request->second.wasRetried, true)) return false;
    request->second.wasPosted = false;
    if (token != tokenSent) {
        PostWaiting();
    } else {
        RenewLogin();
    }
    return true;
}

void BackendClient::RenewLogin() {
    if (std::exchange(isRenewingLogin, true)) return;
    Send({Kind::DeviceLogin}, [this](const BackendAnswer&) {
        isRenewingLogin = false;
        PostWaiting();
    });
}

void BackendClient::CheckLogin() {
    if (std::exchange(isCheckingLogin, true)) return;
    link.Post({std::string(path::kSession), token},
              [this, tokenSent = token](const server::Response& response) {
                  isCheckingLogin = false;
                  if (response.status == status::kUnauthorized && token == tokenSent) RenewLogin();
              });
}

Micros BackendClient::BackendUnix() const {
    if (!backendClock) return clock.Unix();
    // Until a new reading comes, the monotonic clock tells how long it is since the last. It stands
    // still while the phone sleeps, so the back-end's timers then seem to have further to go, and
    // none is offered early.
    if (HasWallClockMoved())
        return backendClock->unixAt + backendClock->ahead +
               (clock.Monotonic() - backendClock->takenAt);
    return clock.Unix() + backendClock->ahead;
}

bool BackendClient::HasWallClockMoved() const {
    if (!backendClock) return false;
    const Micros wallPassed = clock.Unix() - backendClock->unixAt;
    const Micros passed = clock.Monotonic() - backendClock->takenAt;
    return std::abs(wallPassed - passed) > kWallClockLeeway;
}

void BackendClient::CheckClock() {
    isCheckingClock = true;
    nextClockCheck = clock.Monotonic() + kProbePeriod;
    link.Post({std::string(path::kSession), token},
              [this, postedAt = clock.Monotonic()](const server::Response& response) {
                  isCheckingClock = false;
                  ReadClock(Json::Parse(response.body).value_or(Json()), postedAt);
              });
}

BackendAnswer BackendClient::Read(const server::Response& response, Micros postedAt) {
    isReachable = response.status != status::kUnreachable;
    if (!isReachable) return Lost(response.body);

    // Rises at once with a slower answer and falls back by a quarter of the way with each faster.
    const Micros roundTrip = clock.Monotonic() - postedAt;
    recentRoundTrip = std::max(roundTrip, (3 * recentRoundTrip + roundTrip) / 4);
    const Json body = Json::Parse(response.body).value_or(Json());
    ReadClock(body, postedAt);
    if (body["errors"].IsObject()) return {.errors = body["errors"]};
    if (response.status != status::kOk || !body.IsObject())
        return Lost("the answer is not readable");

    BackendAnswer answer{.scriptData = body["scriptData"]};
    body.Read("userId", answer.userId).Read("newPlayer", answer.newPlayer).Read("token", token);
    return answer;
}

// The back-end read its clock somewhere between the sending and the answer, most likely halfway.
// The phone's wall clock, and not its monotonic one, stands beside it, since only the wall clock
// goes on while the phone sleeps.
void BackendClient::ReadClock(const Json& body, Micros postedAt) {
    const std::optional<std::int64_t> backendMs =
        body[server::kServerTime].As<std::optional<std::int64_t>>();
    if (!backendMs) return;
    const Micros now = clock.Monotonic();
    const Micros unix = clock.Unix();
    const ClockReading reading{.ahead = *backendMs * 1000 + (now - postedAt) / 2 - unix,
                               .roundTrip = now - postedAt,
                               .takenAt = now,
                               .unixAt = unix};
    // A reading that the last one cannot explain means that one of the two clocks was set.
    const bool isBetter =
        !backendClock || HasWallClockMoved() || reading.roundTrip <= backendClock->roundTrip ||
        now - backendClock->takenAt > kClockReadingLife ||
        std::abs(reading.ahead - backendClock->ahead) > reading.roundTrip + backendClock->roundTrip;
    if (isBetter) backendClock = reading;
}

void BackendClient::Finish(std::uint64_t id, const BackendAnswer& answer) {
    const auto request = pending.extract(id);
    if (request) App::Current().Run([&] { request.mapped().done(answer); });
}

void BackendClient::Probe() {
    isProbing = true;
    link.Get(std::string(path::kHealth), [this](const server::Response& response) {
        isProbing = false;
        NoteHealth(response);
    });
}

}  // namespace zq::online
