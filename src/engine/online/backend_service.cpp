/*
 * Writes an answer as JSON with only the parts that it has, and picks the clock for back-end
 * times.
 */
#include "engine/online/backend_service.h"

namespace zq::online {

std::string BackendAnswer::Text() const {
    Json all = Json::Object{};
    if (HasErrors()) all.Set("errors", errors);
    if (!scriptData.IsNull()) all.Set("scriptData", scriptData);
    // A new player's flag appears only beside a user id.
    if (!userId.empty()) all.Set("userId", userId).Set("newPlayer", newPlayer);
    return all.ToString();
}

Micros BackendUnix() {
    if (const auto* backend = FindDevice<BackendService>()) return backend->BackendUnix();
    return GetDevice<Clock>().Unix();
}

}  // namespace zq::online
