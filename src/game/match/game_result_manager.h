#pragma once

#include <array>
#include <optional>

#include "engine/online/room_service.h"
#include "game/data/fake_battle_log.h"
#include "game/data/records.h"
#include "game/framework/sound_manager.h"

namespace zq::animation {
class Animator;
}
namespace zq::ui {
class Image;
class Label;
struct Sprite;
}  // namespace zq::ui

namespace zq::match {

class ProfilePlate;

/// The result page. At game over it reports the towers to the back-end and applies the answer to
/// the player model; then it counts the stars, shows the rewards and leads back to the main menu.
/// The back-end pays a result however late its answer comes, so the page waits for it, saying that
/// headquarters has not answered yet, and shows what was paid when it comes. A result that the
/// back-end refuses is said to be so, and the player's data is fetched again, so that the menu
/// shows the back-end's numbers.
class GameResultManager final : public Component {
public:
    static void Describe(Fields<GameResultManager>& fields);

    /// A draw is reported as a win.
    void SendResultToServer(int towersLost, int towersDestroyed);
    /// What the battle against the built-in opponent followed from, and how it ended, as its result
    /// carries it for the back-end to replay.
    static data::FakeBattleLog EndedFakeBattleLog();
    /// A loss of the stake, without any request. `why` the phone lost its seat in the room, if so,
    /// which the page then says.
    void SurrenderAGame(std::optional<online::SeatLoss> why = std::nullopt);
    /// The result as the page shows it: "win", "loss", "draw", or "left" for a battle that ended
    /// with the loss of the phone's seat.
    std::string_view ShownResult() const;
    void ShowGameResultPage() { Object().SetActive(true); }

    /// Events of the page's animation.
    void ShowStars();
    void ShowReward();
    /// The OK button.
    void LoadMainScene();

private:
    using Clip = framework::SoundManager::Clip;
    enum Outcome { kVictory, kDraw, kDefeat };

    void OnEnable() override;
    Routine CountStars();
    void ShowResult(const data::WinGameResult& result);
    void ShowTreasureBox(const std::optional<data::TreasureBox>& box);
    /// The back-end has refused the result: the page says so in place of the rewards.
    void ShowRefusal();
    void ShowRewardsWhenReady();

    Ref<animation::Animator> animator;
    Ref<ProfilePlate> player;
    Ref<ProfilePlate> opponent;
    std::array<Ref<SceneObject>, 3> playerStars;
    std::array<Ref<SceneObject>, 3> opponentStars;
    std::array<Clip, 3> starClips{};
    std::array<Ref<SceneObject>, 3> headlines;  ///< By outcome, as are the clips.
    std::array<Ref<SceneObject>, 2> leftNotes;  ///< By `online::SeatLoss`.
    std::array<Clip, 3> outcomeClips{};
    Ref<SceneObject> rewardGo;
    Ref<ui::Label> coinText;
    Ref<ui::Label> gemText;
    Ref<SceneObject> lateNote;     ///< Says that the answer has yet to come.
    Ref<SceneObject> refusedNote;  ///< Says that the back-end refused the result.
    Ref<ui::Label> medalText;
    Ref<SceneObject> treasureBoxGameObject;
    Ref<ui::Image> treasureBoxImage;
    Ref<SceneObject> slotIsFullGo;
    Ref<SceneObject> treasureBoxCount;  ///< "+1" under a box that went into a slot
    const ui::Sprite* treasureFullSprite = nullptr;
    std::array<std::string, 3> treasureSprites;  ///< Rendered pictures, for the box types 1 to 3.

    int beDestroyedTowerNum = 0;
    int destroyedTowerNum = 0;
    Outcome outcome = kDefeat;
    bool isLeft = false;
    bool doesFinishConnectToServer = false;
    bool isAnswerAwaited = false;
    bool isRefused = false;
    bool showRewardAnimation = false;
    bool isLeaving = false;
};

}  // namespace zq::match
