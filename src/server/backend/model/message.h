#pragma once

#include <string>
#include <string_view>

namespace zq::server {

/// The paths of docs/protocol.md.
namespace path {
inline constexpr std::string_view kHealth = "/health";
inline constexpr std::string_view kDeviceLogin = "/v1/login/device";
inline constexpr std::string_view kGameServicesLogin = "/v1/login/game-services";
inline constexpr std::string_view kSocialLogin = "/v1/login/social";
inline constexpr std::string_view kSession = "/v1/account/session";
inline constexpr std::string_view kAccountName = "/v1/account/name";
inline constexpr std::string_view kUnlink = "/v1/account/unlink";
inline constexpr std::string_view kPurchase = "/v1/purchase";
inline constexpr std::string_view kEvent = "/v1/event/";
inline constexpr std::string_view kRooms = "/v1/rooms";
}  // namespace path

namespace status {
/// Never sent: a phone's word for a request that got no answer.
inline constexpr int kUnreachable = 0;
inline constexpr int kOk = 200;
inline constexpr int kBadRequest = 400;
inline constexpr int kUnauthorized = 401;
inline constexpr int kForbidden = 403;
inline constexpr int kNotFound = 404;
inline constexpr int kWrongMethod = 405;
inline constexpr int kConflict = 409;
inline constexpr int kTooLarge = 413;
inline constexpr int kTooMany = 429;
inline constexpr int kFailed = 500;
inline constexpr int kNotImplemented = 501;
}  // namespace status

/// An attribute that any request may carry: the phone's name for it, the same each time it is sent.
/// A request with an id that the back-end has answered for this player gets that answer again.
inline constexpr const char* kRequestId = "requestId";
/// Beside the script data or the errors of every answer of the back-end: its clock, in Unix
/// milliseconds, when it took the request.
inline constexpr const char* kServerTime = "serverTime";

/// A request to the back-end, the same whether it crossed a network or not.
struct Request {
    std::string path;
    std::string token;
    /// A JSON object.
    std::string body;
};

struct Response {
    /// An answer of the form {"errors": {subject: problem}}.
    static Response Error(int status, std::string_view subject, std::string_view problem);

    int status = status::kOk;
    std::string body = "{}";
};

}  // namespace zq::server
