#pragma once

#include <string>

#include "engine/scene/component.h"

namespace zq::ui {
class Button;
class Label;
}  // namespace zq::ui

namespace zq::net {

/// The menu's side of starting a battle. It looks for a room of players with like medals, makes one
/// when there is none, and hands over to the start handshake once two share it. Whenever no human
/// can be had in time, the built-in opponent steps in. All its waits end with the main scene.
class LobbyManager final : public Component, public Single<LobbyManager> {
public:
    static constexpr const char* LOBBY_NAME = "myLobby";
    /// The marks that testers' rooms carry in place of medals.
    static constexpr int TESTER_MEDAL = 2001;
    static constexpr int PRIORITY_TESTER_MEDAL = 99999;

    static void Describe(Fields<LobbyManager>& fields);
    static void ConnectToPhotonServer();
    /// The rooms that the running phone's player may join.
    static std::string SearchFilter();

private:
    void OnCreate() override;

    void OnBattleButtonClick();
    void OnCancelButtonClick();
    void PrepareTester();
    Routine ConnectAndSearch();
    void FindPlayers();
    void CancelFindPlayers();

    void OnJoinedRoom();
    void OnPlayerEnteredRoom();
    void OnMatchFound();
    void OnMatchNotFound();
    void GameNoStartAfterMatchFound();
    void PretendToFindOpponent();
    void StartFakeBattle();

    Routine CountDown();
    void ShowState(bool isFound);

    Ref<SceneObject> findingPlayerPage;
    Ref<SceneObject> searchingPicture;
    Ref<SceneObject> foundPicture;
    Ref<ui::Label> statusText;
    Ref<ui::Button> battleButton;
    Ref<ui::Button> cancelButton;
    Ref<ui::Button> fakeButton;
    const Template* startGamePhotonViewPrefab = nullptr;

    /// Exists for as long as a search does.
    Ref<SceneObject> startGamePhotonViewGo;
    Task updateFindingPlayerStatusCoroutin;
    bool isJuniorPlayer = false;
};

}  // namespace zq::net
