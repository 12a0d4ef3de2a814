#include "engine/scene/register.h"
#include "game/data/application_model.h"
#include "game/data/opponent_data_manager.h"
#include "game/match/army_time_manager.h"
#include "game/match/energy_cost_manager.h"
#include "game/match/fix_position_manager.h"
#include "game/match/game_camera_control.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/match/spend_card_energy_manager.h"

namespace zq::match {
namespace {

using data::ApplicationModel;
using units::PlayerSide;

/// The match as the units see it. It keeps nothing of its own and answers from the managers.
class MatchBattlefield final : public Component, public units::Battlefield {
public:
    void OnRegister() override { Provide<units::Battlefield>(*this); }

    Decimal Clock() const override { return ArmyTimeManager::instance()->GetTimeSinceLevelLoad(); }
    PlayerSide MasterSide() const override { return Game().SidesInOrder().front(); }
    const units::Towers& TowersOf(PlayerSide side) const override { return Game().TowersOf(side); }

    int PlayerLevel(PlayerSide side) const override {
        if (side == PlayerSide::player1) return data::UserInfoData::level();
        return data::OpponentDataManager::instance()->GetOpponentData().level;
    }

    void QueueMember(PlayerSide side, const std::string& armyName, int level, Vector3 position,
                     Decimal delay) override {
        Game().SendTestData(side, armyName, level, position, Game().TimeAfterStart() + delay,
                            GameManager::kNoPreview, false);
    }

    bool MeasuresDrift(PlayerSide side) const override {
        // A replay of a room battle takes the fixes that the two phones measured from what they
        // relayed. One against the built-in opponent measures them as its phone did.
        const ApplicationModel& model = *ApplicationModel::instance();
        if (model.isReplay && !model.isFakeOpponent) return false;
        return side == PlayerSide::player1 || !HasOtherPhone();
    }

    void NoteDrift(const std::string& armyName, Vector3 shift) override {
        Game().Inputs().NoteDrift(armyName, shift, Game().TimeAfterStart());
    }

    void ScheduleFix(const std::string& armyName, Vector3 shift) override {
        GameManager& game = Game();
        // A fix that is measured in a step that ran late must still reach the other phone in time.
        const Decimal now = HasOtherPhone() ? game.PresentTimeAfterStart() : game.TimeAfterStart();
        // Both phones make the due time from the very float that travels.
        const float time =
            game.KeepPromise((now + GameManager::FixLead(game.GetLatencySeconds())).ToFloat());
        if (HasOtherPhone()) {
            // Debug mode has no such phone after all, and leaves the simulation to itself.
            if (ApplicationModel::instance()->isDebug) return;
            FixPositionManager::instance()->SaveFixPositionData(armyName, shift, time);
        }
        game.AddFixRealPositionInfo(armyName, shift, Decimal(time));
    }

    void AddEnergyPoint(PlayerSide side) override {
        // The opponent's phone counts the opponent's energy; this one only bounds it.
        Game().Inputs().NoteAid(side, Game().TimeAfterStart());
        if (side == PlayerSide::player1) EnergyCostManager::instance()->AddOneConsumptionPoint();
    }

    bool ShowsRealPositions() const override {
        return ApplicationModel::instance()->GetShowRealPositionGameObject();
    }

    Event<>& OnFieldShown() override {
        return GameCameraControl::instance()->OnStartGameAnimationFinished;
    }
    Event<>& OnGameOver() override { return GameOverManager::instance()->gameOverDelegate; }
    Event<>& OnSpendEightCard(PlayerSide side) override {
        return SpendCardEnergyManager::instance()->Of(side).OnSpendEightCard;
    }
    Event<>& OnSpendSixEnergy(PlayerSide side) override {
        return SpendCardEnergyManager::instance()->Of(side).OnSpendSixEnergy;
    }

private:
    static GameManager& Game() { return *GameManager::instance(); }

    static bool HasOtherPhone() {
        const ApplicationModel& model = *ApplicationModel::instance();
        return !model.isFakeOpponent && !model.isOpponentLeft;
    }
};

REGISTER_COMPONENT(MatchBattlefield)

}  // namespace
}  // namespace zq::match
