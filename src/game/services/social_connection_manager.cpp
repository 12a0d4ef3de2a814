/*
 * Links the player to an outside sign-in service, and unlinks. A click reads the link's flag from
 * the preferences and either undoes the link or starts a sign-in, whose credential SendLink passes
 * to the back-end. The flag is set only once the back-end has answered without errors, while an
 * unlink clears it at once and does not wait. The answer also names the user to whom the identity
 * belongs; if that is not the stored one, the player's data is reset and the Main scene loaded.
 */
#include "engine/online/room_service.h"
#include "engine/outside/accounts.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "engine/system/app_platform.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/framework/backend_request.h"
#include "game/framework/localization_manager.h"

namespace zq::services {
namespace {

using data::GamePreferences;
using framework::BackendAnswer;
using framework::BackendRequest;
using outside::SignIn;
using outside::SocialNetwork;

// These tell the back-end, in SocialUnlink, which of the two links ends.
constexpr const char* kGameServicesId = "GY";
constexpr const char* kSocialNetworkId = "FB";

/// The two buttons of the settings page that tie the player to an outside identity, or untie them.
/// When the identity already belongs to another player, this phone becomes that player's.
class SocialConnectionManager final : public Component {
public:
    static void Describe(Fields<SocialConnectionManager>& fields) {
        using Self = SocialConnectionManager;
        // UpdateUI uses these five without a null check, so they are required; gamesScope has a
        // default and may be left out.
        fields.Add("googlePlayConnectButton", &Self::googlePlayConnectButton).Required();
        fields.Add("googlePlayConnectButtonText", &Self::googlePlayConnectButtonText).Required();
        fields.Add("facebookConnectButtonText", &Self::facebookConnectButtonText).Required();
        fields.Add("connectedSprite", &Self::connectedSprite).Required();
        fields.Add("disconnectedSprite", &Self::disconnectedSprite).Required();
        fields.Add("gamesScope", &Self::gamesScope);
        // The action names differ from those of the methods they run, so renaming a method need
        // not change the action.
        fields.Action("ClickGameServicesConnection", &Self::ClickGooglePlayConnection);
        fields.Action("ClickSocialConnection", &Self::ClickFacebookConnection);
    }

    void OnEnable() override { UpdateUI(); }

private:
    // Shows what the preferences hold, so a flag must be written before this is called.
    void UpdateUI() {
        const bool hasSocial = GamePreferences::GetDoesFacebookConnect();
        facebookConnectButtonText->SetText(hasSocial ? "Disconnect" : "Connect");
        const bool hasGames = GamePreferences::GetDoesGooglePlayConnect();
        framework::LocalizationManager::SetText(*googlePlayConnectButtonText,
                                                hasGames ? "connected" : "disconnected");
        googlePlayConnectButton->SetSprite(hasGames ? connectedSprite : disconnectedSprite);
    }

    void ClickGooglePlayConnection() {
        if (!GamePreferences::GetDoesGooglePlayConnect()) return GooglePlayConnect();
        // The flag changes before the back-end hears of it, so the button shows the new state even
        // if the request fails.
        GamePreferences::SetDoesGooglePlayConnect(false);
        UpdateUI();
        GetDevice<outside::GameServices>().SignOut();
        BackendRequest::SocialUnlink(kGameServicesId).Send();
    }

    void GooglePlayConnect() {
        GetDevice<outside::GameServices>().Authenticate(
            gamesScope, WhileAlive(*this, [this](const SignIn& signIn) {
                // Without an auth code the back-end cannot be told, so nothing is linked.
                if (!signIn.isSignedIn || signIn.credential.empty()) return;
                const std::string& redirect = GetDevice<AppPlatform>().settings.redirectAddress;
                SendLink(BackendRequest::GameServicesLogin(signIn.credential, redirect,
                                                           signIn.displayName),
                         &GamePreferences::SetDoesGooglePlayConnect);
            }));
    }

    void ClickFacebookConnection() {
        if (!GamePreferences::GetDoesFacebookConnect()) return FacebookConnect();
        GamePreferences::SetDoesFacebookConnect(false);
        UpdateUI();
        BackendRequest::SocialUnlink(kSocialNetworkId).Send();
    }

    void FacebookConnect() {
        Log::Info("The link to the social network starts");
        SocialNetwork& network = GetDevice<SocialNetwork>();
        if (!network.IsInitialized()) {
            Log::Info("The social network's client is being initialized");
            // Comes back to this method once the client is ready; the second pass then goes on to
            // the login.
            return network.Initialize(WhileAlive(*this, [this] { FacebookConnect(); }));
        }
        network.ActivateApp();
        network.LogIn({"public_profile", "email", "user_friends"},
                      WhileAlive(*this, [this](const SignIn& signIn) { OnSocialLogin(signIn); }));
    }

    void OnSocialLogin(const SignIn& signIn) {
        // No request is sent in this case, and the flag and the button stay as they were.
        if (!signIn.isSignedIn) return Log::Warning("The social login failed: {}", signIn.error);
        SendLink(BackendRequest::SocialNetworkLogin(signIn.credential),
                 &GamePreferences::SetDoesFacebookConnect);
    }

    // `setLinked` writes the flag of the service in question, so that both logins can share this
    // path.
    void SendLink(const BackendRequest& request, void (*setLinked)(bool)) {
        // The menu may be gone when the answer comes, so the lambda holds a Ref to it, tested
        // before use, and otherwise calls only static functions.
        const auto onAnswer = [setLinked, block = Ref(this)](const BackendAnswer& answer) {
            if (answer.HasErrors()) {
                return Log::Warning("The account link failed: {}", answer.errors.ToString());
            }
            setLinked(true);
            CheckDidSwitchAccount(answer.userId);
            if (block) block->UpdateUI();
        };
        // The model owns the answer: the login changes hands even if the menu has gone by then.
        request.Send(*data::ApplicationModel::instance(), onAnswer);
    }

    // With "A" stored, an answer for "A" is a plain link and changes nothing here; an answer for
    // "B" stores "B" and switches.
    static void CheckDidSwitchAccount(const std::string& userId) {
        if (userId == GamePreferences::GetUserId()) return;
        // No device login follows, and with the old id a switch back would go unnoticed.
        GamePreferences::SetUserId(userId);
        SwitchAccount();
    }

    /// Ends a search or a battle too, whose result would go to a player who did not fight it.
    static void SwitchAccount() {
        GetDevice<online::RoomService>().LeaveRoom();
        // The model still holds the previous player's data, so it is emptied before the scene
        // loads. The switch is noted in the preferences, which outlast the scene.
        data::ApplicationModel::instance()->ResetAllData();
        GamePreferences::SetDidSwitchAccount(true);
        SceneLoader::Get().Load("Main");
    }

    Ref<ui::Image> googlePlayConnectButton;
    Ref<ui::Label> googlePlayConnectButtonText;
    Ref<ui::Label> facebookConnectButtonText;
    const ui::Sprite* connectedSprite = nullptr;
    const ui::Sprite* disconnectedSprite = nullptr;
    std::string gamesScope = "games";
};

REGISTER_COMPONENT(SocialConnectionManager)

}  // namespace
}  // namespace zq::services
