#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/json.h"
#include "platform/online/link.h"
#include "server/backend/backend.h"
#include "server/net/http_server.h"

namespace zq::test {

/// The real server on a loopback port of its own, served by a thread of the test's process.
class LiveServer {
public:
    explicit LiveServer(std::shared_ptr<server::Backend> backend);
    /// With its players in memory.
    explicit LiveServer(server::Settings settings = {});
    ~LiveServer();

    const std::string& Url() const { return url; }

    const std::shared_ptr<server::Backend> backend;

private:
    server::HttpServer http;
    const std::string url = http.Url();
    std::thread thread{[this] { http.Run(); }};
};

/// Polls in real time, for what another thread or process is doing. False after half a minute.
[[nodiscard]] bool Eventually(const std::function<bool()>& condition);

/// Speaks the protocol over a link with no game around it, and waits for each answer.
class Caller {
public:
    struct Answer {
        int status;
        Json body;
    };

    explicit Caller(std::unique_ptr<online::Link> link) : link(std::move(link)) {}

    Answer Post(std::string_view path, std::string body);
    Answer Get(const std::string& url);
    Answer Try(const std::string& eventKey, Json::Object attributes = {});
    /// The script data of an event that must not be answered with errors.
    Json Event(const std::string& eventKey, Json::Object attributes = {});
    /// Takes the token, and gives the whole answer.
    Json LogIn(const std::string& device, const std::string& country = "US");
    static std::string SecretOf(const std::string& device);

    /// Opens the room connection and says "connect".
    void EnterLobby(const std::string& region = "in");
    void Say(std::string message) { link->SendToRooms(std::move(message)); }
    /// The next message from the rooms; its "op" is "closed" when the connection ended.
    Json Hear();

    std::string token;
    std::unique_ptr<online::Link> link;

private:
    Answer Await(const std::function<void(online::Link::Reply)>& send);

    std::vector<Json> heard;
};

}  // namespace zq::test
