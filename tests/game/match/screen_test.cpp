#include <gtest/gtest.h>

#include "game/data/application_model.h"
#include "game/framework/date_time_util.h"
#include "game/match/game_manager.h"
#include "tests/game/match/battle.h"
#include "tests/support/screen_app.h"

namespace zq::match {
namespace {

using test::Battle;
using enum units::PlayerSide;

// These save pictures to be looked at, and fail on any error that drawing them logs.

TEST(ScreenBattle, FromLoadingToResult) {
    test::ScreenApp phone;
    test::RecordingLink link(phone);
    Battle battle(phone, {.prepare = [] {
                      data::ApplicationModel::instance()->startGameTime =
                          framework::DateTimeUtil::GetTimeStamp() + 1000;
                  }});
    phone.RunFor(0.5f);
    phone.Screenshot("battle_loading");
    battle.RunUntilClock(1);
    phone.Screenshot("battle_versus");

    battle.RunUntilPlay();
    phone.RunFor(0.5f);
    phone.Capture();  // The camera and the hand stay where they were last drawn.
    battle.DragCard(0, {-2, 0, 3});
    battle.DragCard(1, {-2, 0, -3});
    phone.RunFor(2);
    battle.player.Press(battle.player.WaitForControl("Cards/Slot3"));
    battle.player.MoveTo(Battle::OnScreen({-4, 0, 0}));
    phone.RunFor(0.2f);
    phone.Screenshot("battle_drag");
    battle.player.Release();

    battle.Fell(player1, 0);
    battle.Fell(player2, 1);
    battle.player.WaitForControl("ResultPage/Ok", 15);
    phone.RunFor(1);
    phone.Screenshot("battle_result");
}

TEST(ScreenBattle, EveryArenaInMidFight) {
    test::ScreenApp phone;
    test::RecordingLink link(phone);
    for (int warZone = 1; warZone <= 4; ++warZone) {
        Battle battle(phone, {.warZone = warZone});
        battle.RunUntilPlay();
        GameManager& game = *GameManager::instance();
        float z = -4.5f;
        for (const char* card : {"Soldiers", "Tank", "Apache", "IronGiant", "RobotCreeps"}) {
            game.SendDeployArmyToOpponent(card, 1, {-3.5f, 0, z});
            game.DelopyOpponentArmyFromServer({card, 1, {-3.5f, 0, z}, 4.5f});
            z += 2.2f;
        }
        phone.RunFor(4.5f);
        phone.Screenshot(fmt::format("battle_arena{}", warZone));
    }
}

}  // namespace
}  // namespace zq::match
