// The settings page, the name and language pages behind it, and the rating prompt.

#include <optional>

#include "engine/online/web_client.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "engine/system/app_platform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/text_input.h"
#include "engine/ui/tweens.h"
#include "engine/ui/utf8.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/framework/backend_request.h"
#include "game/framework/localization_manager.h"
#include "game/framework/sound_manager.h"
#include "game/framework/switch_page.h"
#include "game/menu/page_manager.h"
#include "game/menu/user_info_manager.h"
#include "game/services/facebook_manager.h"

namespace zq::menu {
namespace {

using data::GamePreferences;
using data::UserInfoData;
using framework::SoundManager;

constexpr std::size_t kShortestName = 3;
constexpr int kRenameTimeoutMs = 2000;
constexpr int kStartsBeforeRating = 50;
constexpr int kStartsAfterLater = 20;

/// The player's name, the music and sound switches, and the way to the support desk.
class SettingManager final : public framework::SwitchPage, public Single<SettingManager> {
public:
    static void Describe(Fields<SettingManager>& fields) {
        fields.Add("musicButton", &SettingManager::musicButton).Required();
        fields.Add("soundButton", &SettingManager::soundButton).Required();
        fields.Add("contactUsButton", &SettingManager::contactUsButton).Required();
        fields.Add("userNameText", &SettingManager::userNameText).Required();
        fields.Action("OpenChangeNamePage", &SettingManager::OpenChangeNamePage);
        fields.Action("OpenChangeLanguagePage", &SettingManager::OpenChangeLanguagePage);
        fields.Action("CloseSettingPage", &SettingManager::CloseSettingPage);
        fields.Needs<ui::Popup>();
    }

    void UpdateUserName() { userNameText->SetText(UserInfoData::name()); }

private:
    void Start() override {
        musicButton->clicked.Subscribe(*this, &SettingManager::ClickMousicSettingButton);
        soundButton->clicked.Subscribe(*this, &SettingManager::ClickSoundSettingButton);
        contactUsButton->clicked.Subscribe(*this, &SettingManager::OnConactUsClick);
    }

    void OnEnable() override {
        UpdateMusicButton();
        UpdateSoundButton();
        UpdateUserName();
    }

    void UpdateMusicButton() { UpdateButtonState(*musicButton, GamePreferences::GetIsMusicOn()); }
    void UpdateSoundButton() { UpdateButtonState(*soundButton, GamePreferences::GetIsSoundOn()); }

    void ClickMousicSettingButton() {
        const bool isOn = !GamePreferences::GetIsMusicOn();
        GamePreferences::SetMusicOn(isOn);
        UpdateMusicButton();
        isOn ? SoundManager::PlayBackgroundMusic() : SoundManager::StopMusic();
    }

    void ClickSoundSettingButton() {
        GamePreferences::SetSoundOn(!GamePreferences::GetIsSoundOn());
        UpdateSoundButton();
    }

    void OnConactUsClick() {
        auto& system = GetDevice<AppPlatform>();
        const std::string subject =
            fmt::format("{}(playerId:{})", GamePreferences::APP_NAME, UserInfoData::playerId());
        system.OpenUrl(fmt::format("mailto:{}?subject={}&body=", system.settings.supportAddress,
                                   online::EscapeUrl(subject)));
    }

    void OpenChangeNamePage() {
        Object().SetActive(false);
        ShowPage(PageManager::instance()->changeNameManager);
    }

    void OpenChangeLanguagePage() { ShowPage(PageManager::instance()->changeLanguageManager); }
    void CloseSettingPage() { GetComponent<ui::Popup>()->Close(); }

    Ref<ui::Button> musicButton, soundButton, contactUsButton;
    Ref<ui::Label> userNameText;
};

constexpr std::u32string_view kSpaces =
    U" \t\n\v\f\r\u0085\u00a0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009"
    U"\u200a\u2028\u2029\u202f\u205f\u3000";

/// Whether a name would show as a blank row in the rankings: besides spaces, it holds only fillers
/// that some scripts type as blanks, and marks that join, break, vary or annotate their neighbours.
/// The back-end refuses such a name too.
bool DrawsNothing(std::u32string_view name) {
    constexpr std::u32string_view kMarks =
        U"\u00ad\u034f\u115f\u1160\u17b4\u17b5\u180e\u200b\u200c"
        U"\u200d\u2060\u2061\u2062\u2063\u2064\u2800\u3164\ufeff\uffa0\ufff9\ufffa\ufffb";
    return std::ranges::all_of(name, [&](char32_t character) {
        return kSpaces.find(character) != std::u32string_view::npos ||
               kMarks.find(character) != std::u32string_view::npos ||
               (character >= 0xfe00 && character <= 0xfe0f);
    });
}

/// Without the white space of any script at either end.
std::u32string Trimmed(std::string_view text) {
    // The invisible marks that reorder the text around them would turn a ranking around.
    constexpr std::u32string_view kReordering =
        U"\u061c\u200e\u200f\u202a\u202b\u202c\u202d\u202e"
        U"\u2066\u2067\u2068\u2069";
    std::u32string characters = ui::DecodeUtf8(text);
    std::erase_if(characters, [&](char32_t character) {
        return kReordering.find(character) != std::u32string_view::npos;
    });
    characters.erase(0, characters.find_first_not_of(kSpaces));
    characters.erase(characters.find_last_not_of(kSpaces) + 1);
    return characters;
}

/// The page on which the player types a new name. The name changes when the back-end has taken it.
class ChangeNameManager final : public Component, public Single<ChangeNameManager> {
public:
    static void Describe(Fields<ChangeNameManager>& fields) {
        fields.Add("inputField", &ChangeNameManager::inputField).Required();
        fields.Add("okButton", &ChangeNameManager::okButton).Required();
        fields.Add("rule", &ChangeNameManager::rule).Required();
        fields.Add("brokenRuleColor", &ChangeNameManager::brokenRuleColor);
        fields.Action("ClosePage", &ChangeNameManager::ClosePage);
        fields.Needs<ui::Popup>();
    }

private:
    void Start() override {
        ruleColor = rule->color;
        okButton->clicked.Subscribe(*this, &ChangeNameManager::ChangeName);
        inputField->changed.Subscribe(*this, &ChangeNameManager::KeepRule);
    }

    void OnEnable() override {
        inputField->SetText(UserInfoData::name());
        inputField->Focus();
        if (ruleColor) rule->color = *ruleColor;
    }

    void ChangeName() {
        const std::u32string typed = Trimmed(inputField->Text());
        // A name too short, or one that draws nothing, goes nowhere: the rule that it breaks lights
        // up, and the typing goes on.
        if (typed.size() < kShortestName || DrawsNothing(typed)) {
            rule->color = brokenRuleColor;
            if (auto* bump = rule->GetComponent<ui::Bump>()) bump->Play();
            inputField->Focus();
            return;
        }
        const std::string name = ui::EncodeUtf8(typed);
        // The model owns the answer, because the player may have left the menu by then.
        framework::BackendRequest::Event("ChangeUserName")
            .Set("userName", name)
            .Timeout(kRenameTimeoutMs)
            .Send(*data::ApplicationModel::Instance(),
                  [name](const framework::BackendAnswer& answer) { OnAnswer(answer, name); });
        services::FacebookManager::LogChangePlayerName();
    }

    static void OnAnswer(const framework::BackendAnswer& answer, const std::string& name) {
        if (answer.HasErrors()) {
            Log::Error("ChangeNameFail:network error");
        } else {
            UserInfoData::name() = name;
        }
        if (!instance()) return;
        instance()->Object().SetActive(false);
        if (answer.HasErrors()) return PageManager::instance()->ShowServerErrorPage();
        SettingManager::instance()->UpdateUserName();
        UserInfoManager::instance()->UpdateUserInfo();
    }

    void KeepRule(const std::string&) {
        if (ruleColor) rule->color = *ruleColor;
    }

    void ClosePage() { GetComponent<ui::Popup>()->Close(); }

    Ref<ui::TextInput> inputField;
    Ref<ui::Button> okButton;
    Ref<ui::Label> rule;
    Color brokenRuleColor = Color::Rgb(0xef4b4b);
    std::optional<Color> ruleColor;
};

/// The list of languages. Choosing one restarts the app, so that every text is made anew.
class ChangeLanguageManager final : public Component {
public:
    static void Describe(Fields<ChangeLanguageManager>& fields) {
        fields.Add("ticks", &ChangeLanguageManager::ticks).Required();
        fields.Action("ChangeLanguage", &ChangeLanguageManager::ChangeLanguage);
        fields.Action("ClosePage", &ChangeLanguageManager::ClosePage);
        fields.Needs<ui::Popup>();
    }

private:
    void OnCreate() override {
        ticks.at(std::size_t(GamePreferences::GetLocalizationCode()))->SetActive(true);
    }

    void ChangeLanguage(const std::string& code) {
        if (!framework::LocalizationManager::SetLanguage(code)) return;
        Log::Info("localizationCode:{}", code);
        SceneLoader::Get().Load(0);
    }

    void ClosePage() { GetComponent<ui::Popup>()->Close(); }

    std::vector<Ref<SceneObject>> ticks;  ///< In the order of `LanguageCode`.
};

/// Counts the arrivals in the menu, and after enough of them asks for a rating in the store.
class RateThisGame final : public Component {
public:
    static void Describe(Fields<RateThisGame>& fields) {
        fields.Add("rateThisGamePage", &RateThisGame::rateThisGamePage).Required();
        fields.Action("OnRateNowsClick", &RateThisGame::OnRateNowsClick);
        fields.Action("OnLaterClick", &RateThisGame::OnLaterClick);
        fields.Action("OnNoThanksClick", &RateThisGame::OnNoThanksClick);
    }

private:
    void Start() override {
        if (GamePreferences::GetDidRateThisGame()) return;
        if (AddStarts(1) > kStartsBeforeRating) rateThisGamePage->Open();
    }

    static int AddStarts(int more) {
        const int starts = GamePreferences::GetAppOpenTimesForRateThisGame() + more;
        GamePreferences::SetAppOpenTimesForRateThisGame(starts);
        return starts;
    }

    void OnLaterClick() {
        AddStarts(-kStartsAfterLater);
        rateThisGamePage->Close();
    }

    void OnNoThanksClick() {
        GamePreferences::SetDidRateThisGame(true);
        rateThisGamePage->Close();
    }

    void OnRateNowsClick() {
        OnNoThanksClick();
        GetDevice<AppPlatform>().OpenStorePage();
    }

    Ref<ui::Popup> rateThisGamePage;
};

REGISTER_COMPONENT(SettingManager, framework::SwitchPage)
REGISTER_COMPONENT(ChangeNameManager)
REGISTER_COMPONENT(ChangeLanguageManager)
REGISTER_COMPONENT(RateThisGame)

}  // namespace
}  // namespace zq::menu
