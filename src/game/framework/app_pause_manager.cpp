/*
 * Reacts to the app being paused and focused again. A pause drops the back-end connection and, in
 * a battle, also leaves the room and stops time. The return of focus restores the connection, and
 * a flag set by the pause decides whether the battle is then given up.
 */
#include "game/framework/app_pause_manager.h"

#include "engine/online/backend_service.h"
#include "engine/online/room_service.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "engine/system/app_platform.h"
#include "game/framework/network_check_manager.h"

namespace zq::framework {

REGISTER_COMPONENT(AppPauseManager)

void AppPauseManager::Describe(Fields<AppPauseManager>& fields) {
    fields.Action("RestartApp", &AppPauseManager::RestartApp);
}

void AppPauseManager::OnCreate() {
    auto& system = GetDevice<AppPlatform>();
    system.pauseChanged.Subscribe(*this, &AppPauseManager::OnApplicationPause);
    system.focusChanged.Subscribe(*this, &AppPauseManager::OnApplicationFocus);
}

void AppPauseManager::RestartApp() { SceneLoader::Get().Load(0); }

void AppPauseManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    // Any scene with "Game" somewhere in its name counts as a battle.
    if (SceneLoader::Get().ActiveName().find("Game") != std::string::npos) {
        isPauseOnPlayGame = true;
        GetDevice<online::RoomService>().LeaveRoom();
        // A window lives on while it is away, and the battle must not be won or lost meanwhile.
        Time::SetScale(0);
    }
    GetDevice<online::BackendService>().Disconnect();
}

void AppPauseManager::OnApplicationFocus(bool focused) {
    if (!focused) return;
    NetworkCheckManager::instance()->CheckConnection();
    GetDevice<online::BackendService>().Reconnect();
    // Reading the flag also clears it, so one pause raises one surrender. Focus that was lost
    // without a pause finds it false and stops here.
    if (!std::exchange(isPauseOnPlayGame, false)) return;
    // Time runs again before the listeners are called, so none of them starts with a scale of 0.
    Time::SetScale(1);
    battleAbandoned.Raise();
    GetDevice<online::RoomService>().LeaveRoom();
}

}  // namespace zq::framework
