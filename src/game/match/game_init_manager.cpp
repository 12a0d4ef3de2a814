#include "engine/animation/animator.h"
#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/match/army_time_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/match/profile_plate.h"

namespace zq::match {
namespace {

constexpr float kDebugIntroSeconds = 0.3f;

/// The versus intro, which shows both players while the match clock already runs. It ends by that
/// clock, so play starts after the same step on both phones even when one has had to catch up.
class GameInitManager final : public Component {
public:
    static void Describe(Fields<GameInitManager>& fields) {
        fields.Add("player", &GameInitManager::player).Required();
        fields.Add("opponent", &GameInitManager::opponent).Required();
        fields.Add("animator", &GameInitManager::animator).Required();
        fields.Add("seconds", &GameInitManager::seconds).Required();
    }

private:
    void Start() override {
        player->ShowPlayer();
        opponent->ShowOpponent();
        GameOverManager::instance()->gameOverDelegate.Subscribe(*this, &GameInitManager::Hide);

        if (data::ApplicationModel::instance()->isDebug) {
            animator->SetEnabled(false);
            Invoke(kDebugIntroSeconds, &GameInitManager::StartGame);
            return;
        }
        GameManager::instance()->firstInputTime = seconds;
        ArmyTimeManager::instance()->OnStepFinished.Subscribe(*this, [this] {
            if (GameManager::instance()->TimeAfterStart() >= seconds) StartGame();
        });
    }

    void StartGame() {
        Hide();
        GameManager::instance()->StartGame();
    }

    void Hide() {
        CancelInvokes();
        ArmyTimeManager::instance()->OnStepFinished.Unsubscribe(*this);
        Object().SetActive(false);
    }

    Ref<ProfilePlate> player;
    Ref<ProfilePlate> opponent;
    Ref<animation::Animator> animator;
    Decimal seconds;
};

REGISTER_COMPONENT(GameInitManager)

}  // namespace
}  // namespace zq::match
