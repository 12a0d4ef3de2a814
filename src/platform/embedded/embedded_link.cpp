#include "platform/embedded/embedded_link.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "server/backend/backend_worker.h"
#include "server/backend/model/receipts.h"
#include "server/rooms/room_hub.h"
#include "server/util/secrets.h"

namespace zq::embedded {
namespace {

server::Settings SettingsOf(const std::string& profile) {
    const std::string file = profile + "/server.yaml";
    server::Settings settings =
        std::filesystem::exists(file) ? server::Settings::Load(file) : server::Settings{};
    // The only store that this back-end will ever hear from is the sandbox of the same profile.
    const std::string storeSecret =
        server::LoadOrCreateSecret(profile + "/" + std::string(server::kStoreSecretFile));
    settings.storeKeys.insert(server::StorePublicKey(storeSecret));
    return settings;
}

/// The back-end waits for the disk on a thread of its own. The rooms never wait, and run in the
/// frame.
class EmbeddedLink final : public online::Link {
public:
    explicit EmbeddedLink(std::shared_ptr<server::Backend> backend) : backend(std::move(backend)) {}

    void Post(server::Request request, Reply reply) override {
        worker.Submit(std::move(request),
                      [this, reply = std::move(reply)](server::Response response) mutable {
                          mailbox.Put(std::bind_front(std::move(reply), std::move(response)));
                      });
    }

    void Get(const std::string& /*url*/, Reply reply) override {
        mailbox.Put([reply = std::move(reply)] { reply({server::status::kOk, ""}); });
    }

    void OpenRooms(const std::string& /*token*/, RoomListener listener) override {
        rooms = std::move(listener);
        // The only player that this hub ever sees is the profile's own.
        peer = hub.Connect("", [this](std::string message) {
            mailbox.Put(std::bind_front(rooms.message, std::move(message)));
        });
    }

    void SendToRooms(std::string message) override {
        if (!peer || hub.Receive(*peer, message)) return;
        hub.Disconnect(*std::exchange(peer, std::nullopt));
        mailbox.Put(rooms.closed);
    }

    void Deliver() override { mailbox.RunAll(); }

private:
    online::Mailbox mailbox;
    std::shared_ptr<server::Backend> backend;
    server::BackendWorker worker{*backend};
    server::RoomHub hub{server::RandomSeed()};
    std::optional<server::RoomHub::PeerId> peer;
    RoomListener rooms;
};

}  // namespace

std::unique_ptr<online::Link> MakeEmbeddedLink(const std::string& profileFolder) {
    return MakeEmbeddedLink(std::make_shared<server::Backend>(
        server::Economy::Load(), SettingsOf(profileFolder),
        server::OpenStore(profileFolder + "/" + server::kDatabaseFile)));
}

std::unique_ptr<online::Link> MakeEmbeddedLink(std::shared_ptr<server::Backend> backend) {
    return std::make_unique<EmbeddedLink>(std::move(backend));
}

}  // namespace zq::embedded
