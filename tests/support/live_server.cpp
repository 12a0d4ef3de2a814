/*
 * Runs a server on its own thread and talks to it from the test's thread. Requests and room
 * messages share one pattern: the link is given a callback, then Eventually calls Deliver until
 * that callback has left something behind. The token taken at login goes out with later posts and
 * with the room connection, so LogIn comes before calls that need a player.
 */
#include "tests/support/live_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace zq::test {

using namespace std::chrono_literals;

// The parameter hides the member and has been moved from, hence this->backend. Port 0 lets the
// system pick a free port, so servers can run side by side; the url is read from http afterwards,
// and the thread starts last because it uses http.
LiveServer::LiveServer(std::shared_ptr<server::Backend> backend)
    : backend(std::move(backend)), http(*this->backend, {.listen = "127.0.0.1:0"}) {}

LiveServer::LiveServer(server::Settings settings)
    : LiveServer(std::make_shared<server::Backend>(server::Economy::Load(), std::move(settings),
                                                   server::OpenStoreInMemory())) {}

LiveServer::~LiveServer() {
    // Run has to be told to end before join can return, and the thread must be joined before its
    // destructor, which would otherwise terminate the process.
    http.Stop();
    thread.join();
}

bool Eventually(const std::function<bool()>& condition) {
    // The condition is tested before the clock, so one that already holds returns without
    // sleeping. The steady clock keeps the limit unaffected by changes to the system's time.
    for (const auto end = std::chrono::steady_clock::now() + 30s; !condition();
         std::this_thread::sleep_for(100us)) {
        if (std::chrono::steady_clock::now() > end) return false;
    }
    return true;
}

Caller::Answer Caller::Post(std::string_view path, std::string body) {
    return Await([&](auto reply) {
        link->Post({std::string(path), token, std::move(body)}, reply);
    });
}

Caller::Answer Caller::Get(const std::string& url) {
    return Await([&](auto reply) { link->Get(url, reply); });
}

Caller::Answer Caller::Try(const std::string& eventKey, Json::Object attributes) {
    return Post(std::string(server::path::kEvent) + eventKey,
                Json(std::move(attributes)).ToString());
}

Json Caller::Event(const std::string& eventKey, Json::Object attributes) {
    const Answer answer = Try(eventKey, std::move(attributes));
    // A wrong status marks the test as failed but does not stop it; the script data is still
    // returned.
    EXPECT_EQ(answer.status, server::status::kOk) << eventKey << ": " << answer.body;
    return answer.body["scriptData"];
}

Json Caller::LogIn(const std::string& device, const std::string& country) {
    const Json attributes = Json::Object{{"deviceId", SecretOf(device)}, {"countryCode", country}};
    const Json answer = Post(server::path::kDeviceLogin, attributes.ToString()).body;
    token = answer["token"].As<std::string>();
    return answer;
}

std::string Caller::SecretOf(const std::string& device) {
    // The secret depends on the name alone, so logging in again with the same name presents the
    // same device.
    return "the-long-secret-of-the-device-named-" + device;
}

void Caller::EnterLobby(const std::string& region) {
    link->OpenRooms(token,
                    {[this](const std::string& text) { heard.push_back(*Json::Parse(text)); },
                     [this] {
                         // The end of the connection queues up like a message, so Hear returns it
                         // after whatever was heard before.
                         heard.push_back(Json::Object{{"op", "closed"}});
                     }});
    Say(Json(Json::Object{{"op", "connect"}, {"region", region}}).ToString());
}

Json Caller::Hear() {
    // Deliver runs first in each poll, and the comma passes on only the second value.
    if (!Eventually([&] { return link->Deliver(), !heard.empty(); }))
        throw std::runtime_error("the rooms are silent");
    const Json first = heard.front();
    heard.erase(heard.begin());
    return first;
}

Caller::Answer Caller::Await(const std::function<void(online::Link::Reply)>& send) {
    std::optional<server::Response> answer;
    send([&](const server::Response& response) { answer = response; });
    if (!Eventually([&] { return link->Deliver(), answer.has_value(); }))
        throw std::runtime_error("no answer came");
    // A body that is not JSON becomes a default Json, so the status can still be examined.
    return {answer->status, Json::Parse(answer->body).value_or(Json())};
}

}  // namespace zq::test
