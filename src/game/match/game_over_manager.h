#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/decimal.h"
#include "engine/online/room_service.h"
#include "engine/scene/component.h"
#include "game/units/player_side.h"
#include "game/units/step/fixed_update_tick_manager.h"

namespace zq {
class SceneLoad;
}

namespace zq::match {

class GameResultManager;

/// Ends the battle, exactly once. It looks at the six towers once a second of the match clock, so
/// both phones end in the same step; the timer and a surrender end the battle through it too.
class GameOverManager final : public Component,
                              public Single<GameOverManager>,
                              public units::IFixedUpdateTick {
public:
    static void Describe(Fields<GameOverManager>& fields);

    void FixedUpdateTick() override;

    void GameOver(bool isSurrender);
    /// Ends the battle as lost and shows the result at once.
    void SurrenderGame() { Surrender(std::nullopt); }
    /// What the result page shows, or will: see `GameResultManager::ShownResult`. Empty while
    /// the battle runs.
    std::string_view ShownResult() const;
    /// Ends the battle as a surrender, because the phone lost its seat in the room: it never
    /// plays on alone.
    void EndWithoutSeat(online::SeatLoss why) { Surrender(why); }
    bool IsGameOver() const { return isGameOver; }
    /// Leaves for the main menu.
    void LoadMainScene();

    /// Standing towers; none once the centre tower has fallen.
    int GetTowersNum(units::PlayerSide side) const;
    int GetPlayer1TowersNum() const { return GetTowersNum(units::PlayerSide::player1); }
    int GetPlayer2TowersNum() const { return GetTowersNum(units::PlayerSide::player2); }
    /// Never below 0.
    float GetMainTowerHP(units::PlayerSide side, int index) const;
    bool DoesSomeOneWin() const;
    /// A tie goes to the opponent.
    units::PlayerSide GetGameWinner() const;
    void DamageAllMainTower(float damage);

    Event<> gameOverDelegate;
    /// The opponent's tower 0 or 2 has fallen. These follow engine time, for this phone's own use.
    Event<> OnPlayer2MainTower1Destroyed;
    Event<> OnPlayer2MainTower3Destroyed;

private:
    void Surrender(std::optional<online::SeatLoss> why);
    void Start() override;
    Routine WatchTower(int index, Event<>* fallen);
    void DamageTowers(units::PlayerSide side, float damage);
    void PreloadNextScene();
    void SendGameResultToOpponent() const;

    Ref<GameResultManager> gameResultManager;

    bool isGameOver = false;
    Decimal nextCheckIsGameOverTime = 5;
    std::shared_ptr<SceneLoad> mainSceneAsyncOperation;
};

}  // namespace zq::match
