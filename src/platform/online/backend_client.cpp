#include "platform/online/backend_client.h"

#include "engine/online/web_client.h"
#include "engine/scene/app.h"

namespace zq::online {
namespace {

namespace path = server::path;
namespace status = server::status;
using Kind = BackendCall::Kind;

constexpr Micros kProbePeriod = kMicrosPerSecond / 2;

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

}  // namespace

BackendClient::BackendClient(Link& link, const Clock& clock, DeviceIdentity device)
    : link(link), clock(clock), device(std::move(device)), nextProbe(clock.Monotonic()) {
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
    for (const auto& [id, request] : pending) {
        if (request.deadline && *request.deadline <= clock.Monotonic()) late.push_back(id);
    }
    for (const std::uint64_t id : late) Finish(id, Failure("timed out"));
    if (!isReachable && !isDisconnected && !isProbing && clock.Monotonic() >= nextProbe) Probe();
}

void BackendClient::NoteHealth(const server::Response& response) {
    isReachable = response.status == status::kOk;
    nextProbe = clock.Monotonic() + kProbePeriod;
}

void BackendClient::Post(std::uint64_t id, Pending& request) {
    request.wasPosted = true;
    // A minimised game runs on, and what it earns meanwhile must not time out unsent.
    if (request.call.timeoutMs > 0)
        request.deadline = clock.Monotonic() + Micros{request.call.timeoutMs} * 1000;
    Json& attributes = request.call.attributes;
    if (request.call.kind == Kind::DeviceLogin) {
        attributes.Set("deviceId", device.secret);
        if (!device.country.empty()) attributes.Set("countryCode", device.country);
    }
    link.Post({PathOf(request.call), token, attributes.ToString()},
              [this, id, tokenSent = token](const server::Response& response) {
                  const bool isLoginOver =
                      response.status == status::kUnauthorized && !tokenSent.empty();
                  if (isLoginOver && RetryWithNewLogin(id, tokenSent)) return;
                  Finish(id, Read(response));
              });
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

BackendAnswer BackendClient::Read(const server::Response& response) {
    isReachable = response.status != status::kUnreachable;
    if (!isReachable) return Failure(response.body);

    const Json body = Json::Parse(response.body).value_or(Json());
    if (body["errors"].IsObject()) return {.errors = body["errors"]};
    if (response.status != status::kOk || !body.IsObject())
        return Failure("the answer is not readable");

    BackendAnswer answer{.scriptData = body["scriptData"]};
    body.Read("userId", answer.userId).Read("newPlayer", answer.newPlayer).Read("token", token);
    return answer;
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
