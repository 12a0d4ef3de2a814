#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/platform.h"
#include "server/backend/model/message.h"

namespace zq::online {

/// The way from a phone to its server: a network, a thread of the same process, or a simulation.
/// It carries the texts of docs/protocol.md, in order, without knowing what they mean. No operation
/// blocks, and every callback comes in a later `Deliver`.
class Link : public Device {
public:
    /// When no answer came, the status is `kUnreachable` and the body says why.
    using Reply = std::function<void(const server::Response&)>;

    struct RoomListener {
        std::function<void(const std::string&)> message;
        /// The last thing heard of a connection, also of one that never opened.
        std::function<void()> closed;
    };

    virtual void Post(server::Request request, Reply reply) = 0;
    virtual void Get(const std::string& url, Reply reply) = 0;

    /// There is one room connection at a time. Messages can be sent as soon as this returns.
    virtual void OpenRooms(const std::string& token, RoomListener listener) = 0;
    virtual void SendToRooms(std::string message) = 0;
};

/// Takes calls from any thread to the one that runs the frames.
class Mailbox {
public:
    void Put(std::function<void()> call);
    void RunAll();

private:
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
};

/// What a phone tells the back-end about itself.
struct DeviceIdentity {
    /// The one in the profile folder, made on first use, and the country of the user's locale.
    /// Throws when the file is damaged.
    static DeviceIdentity OfProfile(const std::string& folder);

    std::string secret;
    /// Two capital letters, or empty.
    std::string country;
};

/// Gives a phone its back-end, room and web services over `link`. It needs its clock first.
void AddOnlineServices(Platform& platform, std::unique_ptr<Link> link, DeviceIdentity device);

}  // namespace zq::online
