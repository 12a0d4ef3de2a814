#pragma once

#include "engine/ui/canvas.h"
#include "game/framework/app_loading_manager.h"

namespace zq::data {
struct PlayerScriptData;
}
namespace zq::online {
struct BackendAnswer;
}

namespace zq::framework {

/// What start-up needs of the main menu, which stands on a higher floor.
class MainMenu {
public:
    /// The player bar and the chest slots.
    virtual void Redraw() = 0;
    /// Flies in what the player bar does not show yet.
    virtual void ShowGains() = 0;
    /// Tells the player, in a short message, the text of a key.
    virtual void ShowNotice(std::string_view key) = 0;
    virtual void UpdateDeckDataToServer() = 0;

protected:
    ~MainMenu() = default;
};

/// The loading page of the main scene. It waits for the back-end, logs in and fills the player
/// model. After a battle the model is already full, so it only credits the rewards.
class LoadingManager final : public ProgressPage, public Single<LoadingManager> {
public:
    static void Describe(Fields<LoadingManager>& fields);

    /// The player's data is in the model: once for each arrival in the main scene. That can be
    /// while the scene is still starting, so subscribe in `OnCreate`.
    Event<> loadUserDataComplete;
    /// The back-end's whole answer, when it has been fetched; the model already holds its part.
    Event<const data::PlayerScriptData&> userDataFetched;

    /// Credits the rewards of the last battle, and flies them in if the menu is there; for a result
    /// whose answer came after the player had left the battle.
    static void CreditMatchRewards();

private:
    void OnCreate() override;
    void Start() override;
    Routine WaitForBackend();
    void OnDeviceLogin(const online::BackendAnswer& answer);
    void GetUserData();
    void OnUserData(const online::BackendAnswer& answer);
    void ReturnFromBattle();
    void OnFinishAllLoading();
    void SetDefaultUserName();
    void ShowLoadingPage(bool show);

    Ref<SceneObject> loadingPage;
    Ref<SceneObject> upgradeToLatestVersionPage;
    Ref<SceneObject> waitingNotice;  ///< Tells why the bar has stopped.
    Ref<ui::CanvasGroup> menu;       ///< It would hide the loading page's scenery.
};

/// The button of the page that turns an old client away.
class UpgradeToLatestVersion final : public Component {
public:
    static void Describe(Fields<UpgradeToLatestVersion>& fields);

    void OpenAppStoreUrl();
};

}  // namespace zq::framework
