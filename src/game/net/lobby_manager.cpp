/*
 * Drives a battle search as a chain of routines, timers and room events. A click clears the last
 * search, waits for the connection, then joins a room, opens one, or merely waits before the
 * built-in opponent takes over. The room subscriptions outlive a search, so the handlers that act
 * first check startGamePhotonViewGo, which is set only while one runs. CancelFindPlayers is the
 * common teardown: a new search, the cancel button and the fake battle all go through it, so no
 * timer of an old search fires into the next.
 */
#include "game/net/lobby_manager.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/random.h"
#include "engine/online/room_service.h"
#include "engine/scene/register.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/guide_marks.h"
#include "game/data/opponent_data_manager.h"
#include "game/framework/date_time_util.h"
#include "game/framework/loading_manager.h"
#include "game/framework/localization_manager.h"
#include "game/framework/network_check_manager.h"
#include "game/framework/preload_scene_manager.h"
#include "game/framework/sound_manager.h"
#include "game/net/room_log.h"
#include "game/net/start_game_photon_view.h"
#include "game/services/facebook_manager.h"

namespace zq::net {
namespace {

using data::ApplicationModel;
using data::GamePreferences;
using data::OpponentDataManager;
using data::UserInfoData;
using framework::DateTimeUtil;
using framework::LocalizationManager;
using framework::SoundManager;

constexpr int kPlayers = 2;
constexpr int kLowestMedalsSought = 900;
constexpr int kWarZones = 4;
constexpr int kFirstCount = 6;
constexpr float kSecondsBetweenTries = 0.2f;
constexpr float kSecondsShownAsFound = 0.5f;
constexpr float kFirstTesterCheck = 3;
constexpr float kSecondsBetweenTesterChecks = 5;

/// Only players of these countries are led to the rooms of priority testers.
constexpr std::array<std::string_view, 9> kPriorityCountries = {"tw", "jp", "kr", "us", "uk",
                                                                "hk", "sg", "ca", "au"};

online::RoomService& Rooms() { return GetDevice<online::RoomService>(); }

const data::EnvConfig& Config() { return data::EnvConfigData::GetEnvConfig(); }

// Both ends can come up; the + 1 is there so that `highest` itself can be drawn.
int Between(int lowest, int highest) { return GetDevice<Random>().Range(lowest, highest + 1); }

bool IsPriorityCountry(std::string code) {
    // Works on its own copy of the code, so "TW" matches "tw". The cast is needed because tolower
    // is undefined for negative char values.
    for (char& letter : code) letter = char(std::tolower(static_cast<unsigned char>(letter)));
    return std::ranges::count(kPriorityCountries, code) > 0;
}

void CreateRoom() {
    int mark = UserInfoData::medal();
    if (UserInfoData::isTester()) mark = LobbyManager::TESTER_MEDAL;
    // Tested last, so the priority mark wins for a player who has both flags.
    if (UserInfoData::isPriorityTester()) mark = LobbyManager::PRIORITY_TESTER_MEDAL;
    Log::Info("CreateRoom medal:{}", mark);
    // The mark is listed among the lobby properties too, as SearchFilter's condition is matched
    // against it when another phone joins at random.
    Rooms().CreateRoom({.lobby = LobbyManager::LOBBY_NAME,
                        .maxPlayers = kPlayers,
                        .properties = {{kRoomMark, mark}},
                        .lobbyProperties = {kRoomMark}});
}

/// The opponent's profile must be made already.
void EnterFakeBattle() {
    ApplicationModel& model = *ApplicationModel::Instance();
    // Half of the draws give zone 1 outright and the rest spread from 1 to the player's own zone.
    // With even draws and a player in zone 4, zone 1 comes up 1/2 + 1/8 = 5/8 of the time.
    model.battleWarZone = Between(0, 1) == 0 ? 1 : Between(1, UserInfoData::warZone());
    model.isFakeOpponent = true;
    framework::PreloadSceneManager::instance()->LoadPlayGameScene();
}

void StartTrainerBattle() {
    // Set before the battle is entered, so the next click on the battle button goes on to a real
    // search.
    GamePreferences::SetGuideState(data::guide_marks::kFirstTimeTraining);
    OpponentDataManager::instance()->GenerateOpponentDataForTrainer(
        LocalizationManager::GetLocalizedValue("trainer"));
    EnterFakeBattle();
    services::FacebookManager::LogTutorialAttack();
    services::RecordCompletStage::RecordFirstTimeTrainingClick();
}

}  // namespace

REGISTER_COMPONENT(LobbyManager)

void LobbyManager::Describe(Fields<LobbyManager>& fields) {
    fields.Add("findingPlayerPage", &LobbyManager::findingPlayerPage).Required();
    fields.Add("searchingPicture", &LobbyManager::searchingPicture).Required();
    fields.Add("foundPicture", &LobbyManager::foundPicture).Required();
    fields.Add("statusText", &LobbyManager::statusText).Required();
    fields.Add("battleButton", &LobbyManager::battleButton).Required();
    fields.Add("cancelButton", &LobbyManager::cancelButton).Required();
    fields.Add("fakeButton", &LobbyManager::fakeButton).Required();
    fields.Add("startGamePhotonViewPrefab", &LobbyManager::startGamePhotonViewPrefab).Required();
}

void LobbyManager::ConnectToPhotonServer() { Rooms().Connect(Config().photonRegion); }

std::string LobbyManager::SearchFilter() {
    const int medals = UserInfoData::medal();
    const int reach = Config().searchOpponentRelativeMedal;
    // With 1000 medals and a reach of 200 the lower end would be 800 but is raised to 900, which
    // gives "BETWEEN 900 AND 1200 OR ... = 2001". Testers' rooms are thus open to players of
    // whatever medals.
    std::string filter =
        fmt::format("{0} BETWEEN {1} AND {2} OR {0} = {3}", kRoomMark,
                    std::max(medals - reach, kLowestMedalsSought), medals + reach, TESTER_MEDAL);
    if (IsPriorityCountry(UserInfoData::countryCode())) {
        filter += fmt::format(" OR {} = {}", kRoomMark, PRIORITY_TESTER_MEDAL);
    }
    return filter;
}

void LobbyManager::OnCreate() {
    battleButton->clicked.Subscribe(*this, &LobbyManager::OnBattleButtonClick);
    cancelButton->clicked.Subscribe(*this, &LobbyManager::OnCancelButtonClick);
    fakeButton->clicked.Subscribe(*this, &LobbyManager::StartFakeBattle);

    Rooms().roomCreated.Subscribe(*this, [] { LogRoomEvent("OnCreatedRoom"); });
    Rooms().roomJoined.Subscribe(*this, &LobbyManager::OnJoinedRoom);
    Rooms().playerEntered.Subscribe(*this, [this](const std::string&) { OnPlayerEnteredRoom(); });
    Rooms().joinRandomFailed.Subscribe(*this, [this](const std::string& message) {
        LogRoomEvent("OnJoinRandomFailed: " + message);
        // A failure can still arrive after the search was cancelled. Without this check the phone
        // would then open a room that no search is waiting in.
        if (startGamePhotonViewGo) CreateRoom();
    });
}

void LobbyManager::OnBattleButtonClick() {
    // Has to come before the new handshake object is made, since it destroys the one that
    // startGamePhotonViewGo holds and stops all routines and timers.
    CancelFindPlayers();
    ShowState(false);
    startGamePhotonViewGo = Instantiate(*startGamePhotonViewPrefab);
    if (!GamePreferences::GetGuideState(data::guide_marks::kFirstTimeTraining))
        return StartTrainerBattle();

    framework::NetworkCheckManager::instance()->CheckConnection();
    // Decided before the routine starts, because both ConnectAndSearch and FindPlayers branch on
    // it. A tester is not junior, however few the medals.
    isJuniorPlayer =
        !UserInfoData::isTester() && UserInfoData::medal() <= Config().juniorPlayerMaxMedal;
    StartRoutine(ConnectAndSearch());
    services::RecordCompletStage::RecordAttackButtonClick();
    // Its repeating check is a timer like the others, so it must be set up after the
    // CancelFindPlayers above, which would clear it.
    if (UserInfoData::isTester()) PrepareTester();
}

void LobbyManager::OnCancelButtonClick() {
    CancelFindPlayers();
    findingPlayerPage->SetActive(false);
    SoundManager::PlayBackgroundMusic();
}

// A tester stands in for a crowd, so each battle shows another deck, arena and general's level.
void LobbyManager::PrepareTester() {
    // Steps through the decks from 1 and wraps round: were there 3, deck 1 would lead to 2, 2 to 3
    // and 3 back to 1.
    GamePreferences::SetDeck(GamePreferences::GetDeck() % GamePreferences::kDecks + 1);
    FindInstance<framework::MainMenu>()->UpdateDeckDataToServer();
    UserInfoData::warZone() = Between(1, kWarZones);
    ApplicationModel& model = *ApplicationModel::Instance();
    const auto levels = ApplicationModel::TesterGeneralLevels(model.GetUsedGeneral().rarity);
    model.ResetUsedGeneralLevelForTester(Between(levels.lowest, levels.highest));

    InvokeRepeating(kFirstTesterCheck, kSecondsBetweenTesterChecks, [this] {
        // A tester who is in no room at 3 seconds, or at a later check 5 seconds apart, goes back
        // to the menu. Cancelling also clears this repeat.
        if (!Rooms().InRoom()) OnCancelButtonClick();
    });
}

// Neither wait has a limit of its own, and the player's patience starts to run only in
// FindPlayers. Until then CancelFindPlayers is what ends the routine early.
Routine LobbyManager::ConnectAndSearch() {
    while (!Rooms().IsConnectedAndReady()) {
        ConnectToPhotonServer();
        co_await Seconds(kSecondsBetweenTries);
    }
    // Without the balance rows, this phone's units would have other stats than the opponent's.
    while (!isJuniorPlayer && !ApplicationModel::Instance()->appliedBalance) {
        // Juniors skip this wait, since FindPlayers gives them the built-in opponent and joins no
        // room for them.
        co_await Seconds(kSecondsBetweenTries);
    }
    FindPlayers();
}

void LobbyManager::FindPlayers() {
    // The handle is kept so that ShowState can stop the countdown alone and leave the other
    // routines running.
    updateFindingPlayerStatusCoroutin = StartRoutine(CountDown());
    SoundManager::PlayFindOpponentMusic();
    const float patience =
        GetDevice<Random>().Range(Config().findOpponentMinTime, Config().findOpponentMaxTime);
    if (isJuniorPlayer) {
        Invoke(patience, &LobbyManager::PretendToFindOpponent);
    } else if (UserInfoData::isTester()) {
        CreateRoom();
        SoundManager::StopMusic();
    } else {
        Rooms().JoinRandomRoom(LOBBY_NAME, SearchFilter(), kPlayers);
        // This timer is not cleared when a match is found; OnMatchNotFound checks the room for
        // itself when it fires.
        Invoke(patience, &LobbyManager::OnMatchNotFound);
    }
}

void LobbyManager::CancelFindPlayers() {
    StopRoutines();
    CancelInvokes();
    Rooms().LeaveRoom();
    // The reference is emptied before Destroy gets the object, so a room event that comes later
    // sees no search.
    if (startGamePhotonViewGo) Destroy(*std::exchange(startGamePhotonViewGo, nullptr));
}

void LobbyManager::OnJoinedRoom() {
    LogRoomEvent(fmt::format("OnJoinedRoom IsMasterClient:{}", Rooms().IsMasterClient()));
    // The master is the one who waits in the room, and learns of the match from
    // OnPlayerEnteredRoom. A phone that joins as a guest finds the other already there, so for it
    // the match is found now.
    if (!startGamePhotonViewGo || Rooms().IsMasterClient()) return;
    startGamePhotonViewGo->GetComponent<StartGamePhotonView>()->OnAllPlayerJoinedRoom();
    OnMatchFound();
}

void LobbyManager::OnPlayerEnteredRoom() {
    LogRoomEvent(fmt::format("OnPlayerEnteredRoom:{}", Rooms().PlayerCount()));
    // The waiting phone's side of the match: the count reaches 2 when the guest comes in.
    if (startGamePhotonViewGo && Rooms().PlayerCount() == kPlayers) OnMatchFound();
}

void LobbyManager::OnMatchFound() {
    ShowState(true);
    ApplicationModel::Instance()->matchFoundTimestamp = DateTimeUtil::GetTimeStamp();
    // A handshake that stalls would leave the player on this page with both buttons locked; this
    // timer leads out of it.
    Invoke(Config().gameNoStartAfterMatchFoundSeconds, &LobbyManager::GameNoStartAfterMatchFound);
    if (!UserInfoData::isTester()) return;
    UserInfoData::warZone() = Between(1, kWarZones);
    SoundManager::PlayGameBackgroundMusic();
}

void LobbyManager::OnMatchNotFound() {
    // Two players in the room mean that the handshake is under way, and GameNoStartAfterMatchFound
    // watches over it from here.
    if (Rooms().PlayerCount() == kPlayers || UserInfoData::isTester()) return;
    PretendToFindOpponent();
    // Left at once and not only half a second later in StartFakeBattle, so that nobody comes in
    // while the page already shows the built-in opponent as found.
    Rooms().LeaveRoom();
}

void LobbyManager::GameNoStartAfterMatchFound() {
    Log::Info("GameNoStartAfterMatchFound:");
    if (UserInfoData::isTester()) return OnCancelButtonClick();
    StartFakeBattle();
}

void LobbyManager::PretendToFindOpponent() {
    ShowState(true);
    // In milliseconds, like the time stamp. No handshake agrees on a start here, so this phone
    // sets the instant alone.
    ApplicationModel::Instance()->startGameTime =
        DateTimeUtil::GetTimeStamp() + Config().gameStartTimeDelayMilliSeconds;
    Invoke(kSecondsShownAsFound, &LobbyManager::StartFakeBattle);
}

// Reached from the button as well as from the timers. The teardown comes first, since a timer left
// pending could start a second battle, and the opponent's data must be ready before
// EnterFakeBattle.
void LobbyManager::StartFakeBattle() {
    CancelFindPlayers();
    OpponentDataManager::instance()->GenerateOpponentDataForFake();
    EnterFakeBattle();
}

Routine LobbyManager::CountDown() {
    // Shows 6 down to 0, a second each, then ends and leaves the 0 standing. The count is for
    // show: how long the search lasts is drawn separately in FindPlayers.
    for (int count = kFirstCount; count >= 0; --count) {
        statusText->SetText(fmt::format(
            "{} {}", LocalizationManager::GetLocalizedValue("finding_opponent"), count));
        co_await Seconds(1);
    }
}

void LobbyManager::ShowState(bool isFound) {
    // Stopped first, or its next tick would write the countdown over the text set below.
    updateFindingPlayerStatusCoroutin.Stop();
    findingPlayerPage->SetActive(true);
    LocalizationManager::SetText(
        *statusText, isFound ? "found_opponent_wait_for_connection" : "finding_opponent");
    searchingPicture->SetActive(!isFound);
    foundPicture->SetActive(isFound);
    // Once an opponent is shown, the player can neither cancel nor switch to the fake battle.
    cancelButton->interactable = !isFound;
    fakeButton->interactable = !isFound;
}

}  // namespace zq::net
