/*
 * Builds a phone's online services around one link and lets the game's web requests use that link
 * too. A fetched answer arrives when the link delivers, is first shown to the back-end client if
 * it was a health check, and then reaches the caller inside the app. The mailbox lets other
 * threads leave calls for whichever thread empties it.
 */
#include "platform/online/link.h"

#include <fmt/core.h>

#include <cstdlib>

#include "engine/online/web_client.h"
#include "engine/scene/app.h"
#include "platform/online/backend_client.h"
#include "platform/online/room_client.h"
#include "server/settings.h"
#include "server/util/secrets.h"

namespace zq::online {
namespace {

class LinkedWebClient final : public WebClient {
public:
    LinkedWebClient(Link& link, BackendClient& backend) : link(link), backend(backend) {}

    void Get(std::string url, Callback done) override {
        link.Get(url, [this, url, done = std::move(done)](const server::Response& response) {
            if (url == kBackendHealth) backend.NoteHealth(response);
            App::Current().Run([&] { done(Read(response)); });
        });
    }

private:
    static WebAnswer Read(const server::Response& response) {
        if (response.status == server::status::kUnreachable) return {.error = response.body};
        // Redirects count as success too, while a 404 gives the error "HTTP status 404" with its
        // body kept beside it.
        if (response.status < server::status::kBadRequest) return {.body = response.body};
        return {fmt::format("HTTP status {}", response.status), response.body};
    }

    Link& link;
    BackendClient& backend;
};

/// The "FR" of "fr_FR.UTF-8".
std::string LocaleCountry() {
    for (const char* variable : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(variable);
        const std::string locale = value ? value : "";
        const std::size_t mark = locale.find('_');
        if (mark == locale.npos) continue;
        // In "fr_FR.UTF-8" the mark is at 2, so the code is read from 3. A value without a mark,
        // such as "C", or without a valid code leaves the choice to the next variable.
        if (std::string code = locale.substr(mark + 1, 2); server::IsCountryCode(code)) return code;
    }
    return {};
}

}  // namespace

void Mailbox::Put(std::function<void()> call) {
    const std::lock_guard lock(mutex);
    calls.push_back(std::move(call));
}

void Mailbox::RunAll() {
    std::vector<std::function<void()>> arrived;
    {
        const std::lock_guard lock(mutex);
        arrived.swap(calls);
    }
    // Runs outside the lock, so a call may put another without a deadlock; that one waits for the
    // next `RunAll`.
    for (const auto& call : arrived) call();
}

DeviceIdentity DeviceIdentity::OfProfile(const std::string& folder) {
    return {server::LoadOrCreateSecret(folder + "/device.key"), LocaleCountry()};
}

void AddOnlineServices(Platform& platform, std::unique_ptr<Link> link, DeviceIdentity device) {
    // The link delivers first, so that an answer which has come is not taken for a time-out.
    Link& way = platform.Add<Link>(std::move(link));
    auto& backend =
        platform.Add<BackendService, BackendClient>(way, platform.Get<Clock>(), std::move(device));
    platform.Add<RoomService, RoomClient>(way, backend, platform.Get<Clock>());
    platform.Add<WebClient, LinkedWebClient>(way, backend);
}

}  // namespace zq::online
