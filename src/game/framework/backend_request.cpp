#include "game/framework/backend_request.h"

namespace zq::framework {

BackendRequest BackendRequest::Event(std::string key) {
    BackendRequest request(Kind::Event);
    request.call.eventKey = std::move(key);
    return request;
}

BackendRequest BackendRequest::DeviceLogin() { return BackendRequest(Kind::DeviceLogin); }

BackendRequest BackendRequest::SetAccountUserName(std::string_view userName) {
    return BackendRequest(Kind::SetAccountUserName).Set("userName", userName);
}

BackendRequest BackendRequest::GameServicesLogin(std::string_view authCode,
                                                 std::string_view redirectUri,
                                                 std::string_view displayName) {
    BackendRequest request(Kind::GameServicesLogin);
    request.Set("authCode", authCode)
        .Set("redirectUri", redirectUri)
        .Set("displayName", displayName);
    request.call.attributes.Set("switchIfPossible", true).Set("errorOnSwitch", false);
    return request;
}

BackendRequest BackendRequest::SocialNetworkLogin(std::string_view accessToken) {
    BackendRequest request(Kind::SocialNetworkLogin);
    request.Set("accessToken", accessToken);
    request.call.attributes.Set("doNotLinkToCurrentPlayer", false).Set("switchIfPossible", true);
    return request;
}

BackendRequest BackendRequest::SocialUnlink(std::string_view systemId) {
    return BackendRequest(Kind::SocialUnlink).Set("systemId", systemId);
}

BackendRequest BackendRequest::PurchaseValidation(std::string_view signature,
                                                  std::string_view signedData) {
    return BackendRequest(Kind::PurchaseValidation)
        .Set("signature", signature)
        .Set("signedData", signedData);
}

BackendRequest& BackendRequest::Set(std::string_view attribute, std::string_view text) {
    call.attributes.Set(attribute, text);
    return *this;
}

BackendRequest& BackendRequest::Set(std::string_view attribute, int number) {
    call.attributes.Set(attribute, number);
    return *this;
}

BackendRequest& BackendRequest::Timeout(int milliseconds) {
    call.timeoutMs = milliseconds;
    return *this;
}

void BackendRequest::Send(const Tracked& owner, Callback done) const {
    GetDevice<online::BackendService>().Send(call, WhileAlive(owner, std::move(done)));
}

void BackendRequest::Send() const {
    GetDevice<online::BackendService>().Send(call, [](const BackendAnswer&) {});
}

}  // namespace zq::framework
