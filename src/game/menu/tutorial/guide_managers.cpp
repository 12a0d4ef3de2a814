// When the tutorial speaks: on arriving in the menu, and during the first battle.

#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/guide_marks.h"
#include "game/data/treasure_box_manager.h"
#include "game/framework/loading_manager.h"
#include "game/match/energy_cost_manager.h"
#include "game/match/game_camera_control.h"
#include "game/match/game_card_manager.h"
#include "game/match/game_over_manager.h"

namespace zq::menu {
namespace {

using data::GamePreferences;
using namespace data::guide_marks;

constexpr std::string_view kFirstSlotBox = "treasureBox1";
constexpr float kSecondsUntilDestroyTowerGuide = 1;
constexpr float kSecondsUntilChooseCardGuide = 5;
constexpr float kSecondsBetweenTowerChecks = 0.2f;
constexpr float kSecondsOfPause = 5;
constexpr float kSecondsUntilClickOkGuide = 9;
constexpr int kTowers = 3;

void ShowAndMark(SceneObject& guide, std::string_view mark) {
    guide.SetActive(true);
    GamePreferences::SetGuideState(mark);
}

/// Starts a new player's chains of guides in the menu: one to the first battle, and one from the
/// first won chest to player level 2.
class MainPlayerGuideManager final : public Component {
public:
    static void Describe(Fields<MainPlayerGuideManager>& fields) {
        using Self = MainPlayerGuideManager;
        fields.Add("clickAttackGuide", &Self::clickAttackGuide).Required();
        fields.Add("clickTreasureBox", &Self::clickTreasureBox).Required();
        fields.Add("winTreasureBoxGuide", &Self::winTreasureBoxGuide).Required();
    }

private:
    void OnCreate() override {
        framework::LoadingManager::instance()->loadUserDataComplete.Subscribe(
            *this, &MainPlayerGuideManager::Instance_LoadUserDataComplete);
    }

    void Instance_LoadUserDataComplete() {
        data::UserInfoData::firstTimeLogin() ? ShowGuide() : SetGuideBeShowed();
    }

    void ShowGuide() {
        if (!GamePreferences::GetGuideState(kClickAttack)) {
            return ShowAndMark(*clickAttackGuide, kClickAttack);
        }
        // A player who has found the way to the next level alone needs no more help.
        if (GamePreferences::GetGuideState(kClickTreasureBox) || data::UserInfoData::level() > 1) {
            return;
        }
        if (data::TreasureBoxManager::instance()->FindTreasureBox(kFirstSlotBox)) {
            ShowAndMark(*clickTreasureBox, kClickTreasureBox);
        } else {
            winTreasureBoxGuide->SetActive(true);
        }
    }

    static void SetGuideBeShowed() {
        for (const std::string_view mark : {kClickAttack, kFirstTimeBattle, kChooseCard}) {
            GamePreferences::SetGuideState(mark);
        }
    }

    Ref<SceneObject> clickAttackGuide;
    Ref<SceneObject> clickTreasureBox;
    Ref<SceneObject> winTreasureBoxGuide;  ///< For one who came back without a chest.
};

/// The timed hints of the first battle, and the one on the result page's button.
class GamePlayerGuideManager final : public Component {
public:
    static void Describe(Fields<GamePlayerGuideManager>& fields) {
        using Self = GamePlayerGuideManager;
        fields.Add("destoryTowerGuide", &Self::destoryTowerGuide).Required();
        fields.Add("chooseCardGuide", &Self::chooseCardGuide).Required();
        fields.Add("destroyOneTowerGuide", &Self::destroyOneTowerGuide).Required();
        fields.Add("clickOkGuide", &Self::clickOkGuide).Required();
    }

private:
    using Self = GamePlayerGuideManager;

    void Start() override {
        // A debug battle must not use up the lesson of the profile's real player.
        if (data::ApplicationModel::Instance()->isDebug) return;
        Event<>& gameOver = match::GameOverManager::instance()->gameOverDelegate;
        if (!GamePreferences::GetGuideState(kChooseCard) &&
            !GamePreferences::GetGuideState(kDestroyTower)) {
            match::GameCameraControl::instance()->OnStartGameAnimationFinished.Subscribe(
                *this, [this] { hints = StartRoutine(GiveHints()); });
            match::EnergyCostManager::instance()->OnReduceEnergyCost.Subscribe(*this,
                                                                               &Self::OnCardPlayed);
            gameOver.Subscribe(*this, &Self::EndHints);
        }
        if (!GamePreferences::GetGuideState(kGameOverOk)) {
            gameOver.Subscribe(
                *this, [this] { Invoke(kSecondsUntilClickOkGuide, &Self::ShowClickOkGuide); });
        }
    }

    // The time scale outlives the scene.
    void OnDestroy() override { Resume(); }

    Routine GiveHints() {
        if (match::GameOverManager::instance()->IsGameOver()) co_return;
        co_await Seconds(kSecondsUntilDestroyTowerGuide);
        ShowDestroyTowerGuide();
        co_await Seconds(kSecondsUntilChooseCardGuide);
        ShowChooseCardGuide();
        while (!HasDestroyOneTower()) co_await Seconds(kSecondsBetweenTowerChecks);
        ShowDestroyOneTowerGuide();
        co_await RealSeconds(kSecondsOfPause);
        HideDestroyOneTowerGuide();
    }

    void ShowDestroyTowerGuide() { ShowAndMark(*destoryTowerGuide, kDestroyTower); }

    void ShowChooseCardGuide() {
        destoryTowerGuide->SetActive(false);
        // One who has already sent in a card needs no telling.
        isAskingForCard = !hasPlayedCard;
        Update(0);
    }

    /// The hint points at the hand, so it waits while the chat covers the hand.
    void Update(float /*seconds*/) override {
        if (!isAskingForCard) return;
        const match::GameCardManager* cards = match::GameCardManager::instance();
        const bool handInView = !cards || !cards->IsCovered();
        if (chooseCardGuide->ActiveSelf() != handInView) chooseCardGuide->SetActive(handInView);
    }

    void StopAskingForCard() {
        isAskingForCard = false;
        chooseCardGuide->SetActive(false);
    }

    void OnCardPlayed() {
        hasPlayedCard = true;
        StopAskingForCard();
        GamePreferences::SetGuideState(kChooseCard);
    }

    static bool HasDestroyOneTower() {
        return match::GameOverManager::instance()->GetPlayer2TowersNum() != kTowers;
    }

    void ShowDestroyOneTowerGuide() {
        StopAskingForCard();
        destroyOneTowerGuide->SetActive(true);
        // Another phone would not wait.
        hasPaused = data::ApplicationModel::Instance()->isFakeOpponent;
        if (hasPaused) Time::SetScale(0);
    }

    void HideDestroyOneTowerGuide() {
        destroyOneTowerGuide->SetActive(false);
        Resume();
    }

    void Resume() {
        if (std::exchange(hasPaused, false)) Time::SetScale(1);
    }

    void EndHints() {
        hints.Stop();
        destoryTowerGuide->SetActive(false);
        StopAskingForCard();
        HideDestroyOneTowerGuide();
    }

    void ShowClickOkGuide() { ShowAndMark(*clickOkGuide, kGameOverOk); }

    Ref<SceneObject> destoryTowerGuide, chooseCardGuide, destroyOneTowerGuide, clickOkGuide;
    Task hints;
    bool hasPaused = false;
    bool hasPlayedCard = false;
    bool isAskingForCard = false;  ///< Until a card is sent in or a tower falls.
};

REGISTER_COMPONENT(MainPlayerGuideManager)
REGISTER_COMPONENT(GamePlayerGuideManager)

}  // namespace
}  // namespace zq::menu
