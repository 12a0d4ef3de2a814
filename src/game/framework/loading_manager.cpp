/*
 * Brings the main menu up, either from a fresh start or after a battle. Start prepares the scene
 * and polls until the back-end is available, then logs in if needed and asks for the player's
 * data. A player model that already holds army cards skips the fetch and gets the battle's
 * winnings credited instead. Both paths end in OnFinishAllLoading, which redraws the menu and
 * lifts the loading page. The steps are chained by callbacks, so each one starts the next.
 */
#include "game/framework/loading_manager.h"

#include "engine/core/random.h"
#include "engine/online/room_service.h"
#include "engine/scene/register.h"
#include "engine/scene/scene_loader.h"
#include "engine/system/app_platform.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/treasure_box_manager.h"
#include "game/framework/backend_request.h"
#include "game/framework/preload_scene_manager.h"
#include "game/framework/sound_manager.h"

namespace zq::framework {
namespace {

using data::ApplicationModel;
using data::Card;
using data::GamePreferences;

constexpr float kSecondsBetweenPolls = 0.3f;
// Ten polls of 0.3 seconds: after about 3 seconds of waiting the bar stops at 95 and the notice
// appears.
constexpr int kPollsShown = 10;

constexpr std::string_view kDefaultGeneral = "Nelson";
// Indexed by army slot. More names than slots would not compile, while fewer would leave empty
// names at the end.
constexpr std::string_view kDefaultArmys[GamePreferences::kArmySlots] = {
    "Soldiers",    "Sergeant",  "SoldierCamp", "Sniper",
    "RobotRoller", "IronGiant", "RobotEmok",   "Bomber"};

std::string_view WordForPlayer(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::ChineseSimplified:
        case SystemLanguage::ChineseTraditional:
            return "玩家";
        case SystemLanguage::Japanese:
            return "プレイヤー";
        case SystemLanguage::Korean:
            return "플레이어";
        case SystemLanguage::French:
            return "Joueurs";
        case SystemLanguage::Russian:
            return "игроки";
        case SystemLanguage::Thai:
            return "ผู้เล่น";
        case SystemLanguage::Spanish:
            return "Jugadores";
        case SystemLanguage::German:
            return "Spieler";
        case SystemLanguage::Portuguese:
            return "Jogador";
        default:
            return "Player";
    }
}

// Each character is picked independently, so repeats occur and the text is not sure to be unique:
// four digits from 1 to 9 allow 6561 results.
std::string RandomText(std::string_view alphabet, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += GetDevice<Random>().Pick(alphabet);
    return text;
}

/// The player's data lists every card of the game, which would bury the rest of the log.
std::string Abridged(const std::string& text) {
    constexpr std::size_t kLongest = 160;
    if (text.size() <= kLongest) return text;
    // The inner braces take kLongest as the precision, so a text of 5000 bytes is cut at 160 and
    // ends in "... (5000 bytes)".
    return fmt::format("{:.{}}... ({} bytes)", text, kLongest, text.size());
}

// The general and the first two army slots decide; a deck with later slots empty still counts and
// is not overwritten.
bool HasDeck() {
    return !GamePreferences::GetDeckGeneral().empty() && !GamePreferences::GetDeckArmy(0).empty() &&
           !GamePreferences::GetDeckArmy(1).empty();
}

// Fills every deck with the same cards. Decks count from 1, slots from 0.
void SetDefaultDecks() {
    for (int deck = 1; deck <= GamePreferences::kDecks; ++deck) {
        GamePreferences::SetDeckCard(deck, Card::Type::General, 0, kDefaultGeneral);
        for (int slot = 0; slot < GamePreferences::kArmySlots; ++slot) {
            GamePreferences::SetDeckCard(deck, Card::Type::Army, slot, kDefaultArmys[slot]);
        }
    }
}

// Cards are added without a look for ones already there. That works because GetUserData sends its
// request only while the model has no army cards; filling a full model would need the update that
// a catch-up does.
void FillModel(const data::PlayerScriptData& fetched) {
    ApplicationModel& model = *ApplicationModel::Instance();
    for (const Card& card : fetched.cards) {
        if (card.type == Card::Type::Army) {
            model.AddArmyCard(card);
        } else {
            model.AddGeneralCard(card);
        }
    }
    data::TreasureBoxManager::instance()->SetTreasureBoxs(fetched.treasureBoxs);
    data::UserInfoData::SetUserInfo(fetched.userInfo);
    data::EnvConfigData::SetEnvConfig(fetched.envConfig);
    // After a restart on the result page, the fetched wealth already includes these.
    model.rewardCoin = model.rewardGem = 0;
}

// Needs a main menu in the scene, as the result is dereferenced unchecked. Code that may run
// during a battle calls FindInstance and tests for null instead.
MainMenu& Menu() { return *FindInstance<MainMenu>(); }

}  // namespace

REGISTER_COMPONENT(LoadingManager, ProgressPage)
REGISTER_COMPONENT(UpgradeToLatestVersion)

void LoadingManager::Describe(Fields<LoadingManager>& fields) {
    fields.Add("loadingPage", &LoadingManager::loadingPage).Required();
    fields.Add("upgradeToLatestVersionPage", &LoadingManager::upgradeToLatestVersionPage)
        .Required();
    fields.Add("waitingNotice", &LoadingManager::waitingNotice).Required();
    fields.Add("menu", &LoadingManager::menu).Required();
}

void LoadingManager::OnCreate() { ShowLoadingPage(true); }

void LoadingManager::Start() {
    UpdateProgressTMP(80);
    PreloadSceneManager::instance()->PreloadGameScene();
    // The model outlives the scene, so what the last match left in it is reset here. The cards and
    // the pending rewards stay, because the return from a battle depends on them.
    ApplicationModel::Instance()->isFakeOpponent = false;
    ApplicationModel::Instance()->startGameTime = 0;
    ApplicationModel::Instance()->battleRecords.reset();
    UpdateProgressTMP(85);
    StartRoutine(WaitForBackend());
}

Routine LoadingManager::WaitForBackend() {
    const auto& backend = GetDevice<online::BackendService>();
    // The counter stops at kPollsShown but the loop goes on, so the wait has no end of its own and
    // the bar never passes 95 here.
    for (int poll = 1; !backend.IsAvailable(); poll = std::min(poll + 1, kPollsShown)) {
        co_await Seconds(kSecondsBetweenPolls);
        UpdateProgressTMP(85 + poll);
        waitingNotice->SetActive(poll == kPollsShown);
    }
    // The back-end may have come while the notice was up.
    waitingNotice->SetActive(false);
    UpdateProgressTMP(95);
    if (backend.IsAuthenticated()) {
        GetUserData();
    } else {
        BackendRequest::DeviceLogin().Send(*this, &LoadingManager::OnDeviceLogin);
    }
}

void LoadingManager::OnDeviceLogin(const BackendAnswer& answer) {
    Log::Info("Device login: {}", answer.Text());
    if (answer.HasErrors()) {
        Log::Info("New player: {}", answer.newPlayer);
    } else {
        GamePreferences::SetUserId(answer.userId);
    }
    // Also reached after a failed login: the fetch then decides, and its error handling starts the
    // loading over.
    GetUserData();
}

void LoadingManager::GetUserData() {
    // Army cards in the model mean that this run has already loaded the player's data, so the
    // scene was entered again.
    if (!ApplicationModel::Instance()->GetArmyCards().empty()) return ReturnFromBattle();
    BackendRequest::Event("GetUserData").Send(*this, &LoadingManager::OnUserData);
}

void LoadingManager::OnUserData(const BackendAnswer& answer) {
    Log::Info("GetUserData: {}", Abridged(answer.Text()));
    if (answer.HasErrors()) {
        Log::Error("GetUserData: {}", answer.errors.ToString());
        // Scene 0 is loaded to begin again, with the model still unfilled, so the next pass
        // fetches anew.
        return SceneLoader::Get().Load(0);
    }
    const auto fetched = answer.scriptData.As<data::PlayerScriptData>();
    // Checked before the model is filled. The return leaves the loading page up and the model
    // without cards, so an outdated version gets no further.
    if (GamePreferences::VERSION_CODE < fetched.minVersionCode) {
        return upgradeToLatestVersionPage->SetActive(true);
    }

    FillModel(fetched);
    UpdateProgressTMP(98);
    GetDevice<online::RoomService>().Connect(fetched.envConfig.photonRegion);
    // Comes before OnFinishAllLoading, whose redraw then already shows the new name.
    if (fetched.userInfo.name.empty()) SetDefaultUserName();
    // Raised only after a fetch, whereas loadUserDataComplete is also raised on the return from a
    // battle.
    userDataFetched.Raise(fetched);
    OnFinishAllLoading();
}

// The bar is drawn before the credit, so that the winnings fly in.
void LoadingManager::ReturnFromBattle() {
    OnFinishAllLoading();
    CreditMatchRewards();
}

void LoadingManager::CreditMatchRewards() {
    ApplicationModel& model = *ApplicationModel::Instance();
    MainMenu* menu = FindInstance<MainMenu>();
    // Before the return, the return credits them.
    if (!menu) return;
    // Draws the old totals first, so that ShowGains has something to count up from.
    menu->Redraw();
    // The exchange empties the pending reward as it is credited: with 50 coins waiting, 50 are
    // added and 0 remain, so a second call adds nothing.
    model.AddCoin(std::exchange(model.rewardCoin, 0));
    model.AddGem(std::exchange(model.rewardGem, 0));
    menu->ShowGains();
}

void LoadingManager::OnFinishAllLoading() {
    Menu().Redraw();
    UpdateProgressTMP(100);
    // Runs on both paths, so a missing deck is also made good after a battle. The decks are stored
    // first, since the menu sends them on.
    if (!HasDeck()) {
        SetDefaultDecks();
        Menu().UpdateDeckDataToServer();
    }
    loadUserDataComplete.Raise();
    ShowLoadingPage(false);
    SoundManager::PlayBackgroundMusic();
    Log::Info("Main menu ready");
}

void LoadingManager::SetDefaultUserName() {
    const std::string name = fmt::format(
        "{} {}", WordForPlayer(GetDevice<AppPlatform>().Language()), RandomText("123456789", 4));
    // The player bar shows the name from the first frame, and loses it again only if the back-end
    // has not taken it; the next start-up then tries again.
    data::UserInfoData::name() = name;
    // Keeps its own copy of the name, because the answer comes after this function has returned.
    const auto onAnswer = [name](const BackendAnswer& answer) {
        if (!answer.HasErrors()) return;
        Log::Error("ChangeUserName Error");
        if (data::UserInfoData::name() != name) return;  // Renamed meanwhile.
        data::UserInfoData::name().clear();
        if (MainMenu* shown = FindInstance<MainMenu>()) shown->Redraw();
    };
    // The model owns the answer, because a quick player may be in a battle by then.
    BackendRequest::Event("ChangeUserName")
        .Set("userName", name)
        .Send(*ApplicationModel::Instance(), onAnswer);

    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    BackendRequest::SetAccountUserName("Kelvara" + RandomText(kAlphabet, 10)).Send();
}

// The menu is hidden by its alpha and not deactivated; OnFinishAllLoading redraws it while it is
// still invisible.
void LoadingManager::ShowLoadingPage(bool show) {
    loadingPage->SetActive(show);
    menu->alpha = show ? 0 : 1;
}

void UpgradeToLatestVersion::Describe(Fields<UpgradeToLatestVersion>& fields) {
    fields.Action("OpenAppStoreUrl", &UpgradeToLatestVersion::OpenAppStoreUrl);
}

void UpgradeToLatestVersion::OpenAppStoreUrl() { GetDevice<AppPlatform>().OpenStorePage(); }

}  // namespace zq::framework
