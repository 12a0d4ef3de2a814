/*
 * Plays battles on a simulated phone, with a RecordingLink where the other phone would be, and
 * keeps pictures of them. One test follows a single battle from its loading page to its result,
 * one stages the same fight in four war zones, and one drags each army card over the field and
 * lays the crops out on one sheet. Each waits for play to begin before it deploys or drags a card.
 */
#include <gtest/gtest.h>

#include "game/data/application_model.h"
#include "game/framework/date_time_util.h"
#include "game/match/card_control.h"
#include "game/match/game_card.h"
#include "game/match/game_card_manager.h"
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
                      // The start lies a second ahead, so the loading page is still up when its
                      // picture is taken after half a second.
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
    // The third card is pressed, moved and released in separate steps, so that the finger is still
    // down when the drag is pictured.
    battle.player.Press(battle.player.WaitForControl("Cards/Slot3"));
    battle.player.MoveTo(Battle::OnScreen({-4, 0, 0}));
    phone.RunFor(0.2f);
    phone.Screenshot("battle_drag");
    battle.player.Release();
    phone.RunFor(0.5f);
    phone.Screenshot("battle_dropped");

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
            // Both calls get the same point, but the opponent's is in its own view and is turned
            // round here: {-3.5, 0, -4.5} becomes {3.5, 0, 4.5}.
            game.SendDeployArmyToOpponent(card, 1, {-3.5f, 0, z});
            game.DelopyOpponentArmyFromServer({card, 1, {-3.5f, 0, z}, 4.5f});
            z += 2.2f;
        }
        phone.RunFor(4.5f);
        phone.Screenshot(fmt::format("battle_arena{}", warZone));
    }
}

TEST(ScreenBattle, EveryCardUnderTheFinger) {
    constexpr int kSide = 200;
    constexpr int kColumns = 9;
    constexpr Vector3 kPlace{-3, 0, 0};
    test::ScreenApp phone;
    test::RecordingLink link(phone);
    Battle battle(phone);
    battle.RunUntilPlay();
    phone.RunFor(0.5f);
    phone.Capture();

    const std::vector<data::Card>& cards = data::ApplicationModel::instance()->GetArmyCards();
    // Rounds up, so that a last row that is not full still has its place: 19 cards need (19 + 8) /
    // 9 = 3 rows.
    const int rows = (int(cards.size()) + kColumns - 1) / kColumns;
    desktop::Snapshot sheet({kColumns * kSide, rows * kSide});
    const Vector2 finger = Battle::OnScreen(kPlace);
    for (int i = 0; i < int(cards.size()); ++i) {
        phone.app.Run([&] {
            CardControl::instance()->CancelChooseCard();
            GameCardManager::instance()->Hand().front()->UpdateCard(cards[i]);
        });
        battle.player.Press(battle.player.WaitForControl("Cards/Slot1"));
        battle.player.MoveTo(finger);
        phone.RunFor(0.2f);
        EXPECT_TRUE(CardControl::instance()->DropPlace()) << cards[i].name;

        // Takes 100 pixels on either side of the finger in x, and in y from 66 less than the
        // finger to 134 more.
        const desktop::Snapshot view = phone.Capture().Crop(
            int(finger.x) - kSide / 2, int(finger.y) - kSide / 3, {kSide, kSide});
        // The first row gets the highest y: with three rows, card 10 goes to x = 200 and y = (3 -
        // 1 - 1) * 200 = 200.
        sheet.Paste(view, i % kColumns * kSide, (rows - 1 - i / kColumns) * kSide);
        // The finger leaves kPlace before it lifts, so that the card is not dropped there.
        battle.player.MoveTo({});
        battle.player.Release();
    }
    test::SaveScreen(sheet, "battle_previews");
}

}  // namespace
}  // namespace zq::match
