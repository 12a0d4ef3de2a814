/*
 * Turns a failed web request into a delayed restart of the app. `CheckConnection` sends one probe;
 * its answer, if it is an error, shows the page and sets `reloadAt`, which `Update` compares with
 * the monotonic clock until `ReloadApp` is due.
 */
#include "game/framework/network_check_manager.h"

#include "engine/online/room_service.h"
#include "engine/online/web_client.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "engine/system/app_platform.h"
#include "game/data/application_model.h"

namespace zq::framework {
namespace {
/// In real time: a battle that waits for the other phone holds engine time.
constexpr Micros kBeforeReload = kMicrosPerSecond;
constexpr float kSecondsShownAfterReload = 0.5f;

Micros RealNow() { return GetDevice<Clock>().Monotonic(); }
}  // namespace

REGISTER_COMPONENT(NetworkCheckManager)

void NetworkCheckManager::Describe(Fields<NetworkCheckManager>& fields) {
    fields.Add("errorPage", &NetworkCheckManager::errorPage).Required();
}

void NetworkCheckManager::CheckConnection() {
    const auto onAnswer = [this](const online::WebAnswer& answer) {
        const bool isConnected = answer.error.empty();
        Log::Info("Network connected: {}", isConnected);
        if (isConnected) return;
        errorPage->SetActive(true);
        // The first failure fixes the time; further failed probes do not push it back.
        if (!reloadAt) reloadAt = RealNow() + kBeforeReload;
    };
    const std::string& url = GetDevice<AppPlatform>().settings.probeUrl;
    // Without a probe address in the settings, the back-end's health address is asked.
    GetDevice<online::WebClient>().Get(url.empty() ? online::WebClient::kBackendHealth : url,
                                       WhileAlive(*this, onAnswer));
}

void NetworkCheckManager::Update(float /*seconds*/) {
    if (reloadAt && RealNow() >= *reloadAt) ReloadApp();
}

void NetworkCheckManager::ReloadApp() {
    // Cleared first, or `Update` would reload again on its next call.
    reloadAt.reset();
    // The page stays up across the change of scene, which this component outlives.
    Invoke(kSecondsShownAfterReload, [this] { errorPage->SetActive(false); });
    // A room outlasts scenes, and nobody would be left to play in it.
    GetDevice<online::RoomService>().LeaveRoom();
    data::ApplicationModel::Instance()->ResetAllData();
    SceneLoader::Get().Load(0);
}

}  // namespace zq::framework
