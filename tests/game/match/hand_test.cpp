/*
 * Tests the hand of cards: choosing, dragging and dropping, where each card may land, how energy
 * refills and when the cards are dealt. Most tests call Begin, put a known card into the first
 * slot and touch the screen through the driver, then read the deploys that the recording link has
 * kept. Own ground lies at negative x and the enemy's at positive x, and a step of the match clock
 * is 0.04 seconds.
 */
#include <gmock/gmock.h>

#include "engine/ui/canvas.h"
#include "game/data/application_model.h"
#include "game/match/card_control.h"
#include "game/match/energy_cost_manager.h"
#include "game/match/game_card.h"
#include "game/match/game_card_manager.h"
#include "game/match/game_manager.h"
#include "game/match/game_over_manager.h"
#include "game/match/game_timer.h"
#include "game/units/army/army_base.h"
#include "game/units/army/army_container.h"
#include "tests/game/match/battle.h"

namespace zq::match {
namespace {

using data::ApplicationModel;
using test::Battle;
using enum units::PlayerSide;

class Hand : public testing::Test {
protected:
    // Kept out of the constructor so that a test can pick its options; until it is called, battle
    // is empty.
    void Begin(const test::BattleOptions& options = {}) {
        battle.emplace(phone, options);
        battle->RunUntilPlay();
    }
    // Counts from 0, so Slot(0) is the control Cards/Slot1. Throws while no hand has been dealt.
    static GameCard& Slot(int index) { return *GameCardManager::instance()->Hand().at(index); }
    static EnergyCostManager& Energy() { return *EnergyCostManager::instance(); }
    static void Deal(const std::string& name) {
        Slot(0).UpdateCard(*ApplicationModel::instance()->GetArmyCard(name));
    }
    /// Where the chosen card would go for a finger that comes straight down on `place`.
    std::optional<Vector3> Probe(Vector3 place) {
        CardControl& control = *CardControl::instance();
        // A drag onto forbidden ground keeps the last allowed place. Going by the screen's corner
        // first stops an earlier probe's place from passing for an answer to this one.
        control.TouchDrag({0, 0});
        control.TouchDrag(Battle::OnScreen(place));
        return control.DropPlace();
    }
    void Choose(const std::string& name) {
        // Cancelled first, so that the tap below finds no card chosen.
        phone.app.Run([] { CardControl::instance()->CancelChooseCard(); });
        Deal(name);
        battle->player.Tap("Cards/Slot1");
    }

    test::TestApp phone;
    test::RecordingLink link{phone};
    std::optional<Battle> battle;
};

TEST_F(Hand, ADraggedCardIsPaidForCyclesAndLeavesItsPreviewUntilTheArmyComes) {
    Begin();
    const data::Card played = Slot(1).GetCard();
    // A copy, since the drag below changes the queue.
    const auto queue = GameCardManager::instance()->Queue();
    battle->DragCard(1, {-3, 0, 2});

    ASSERT_EQ(link.deploys.size(), 1u);
    EXPECT_EQ(link.deploys[0].cardName, played.name);
    EXPECT_LT(Distance(link.deploys[0].position, {-3, 0, 2}), 0.01f);
    EXPECT_EQ(Energy().GetCurrentEnergyPoint(), 7 - played.energyCosts);
    EXPECT_EQ(Slot(1).GetCard(), queue[0]);
    // The played card goes to the back: from q0 q1 q2 q3, q0 fills the slot and the queue becomes
    // q1 q2 q3 and the card played.
    EXPECT_THAT(GameCardManager::instance()->Queue(),
                testing::ElementsAre(queue[1], queue[2], queue[3], played));

    const SceneObject& previews = *GameManager::instance()->previewToInit;
    EXPECT_EQ(previews.ChildCount(), 1);
    phone.RunFor(1.6f);
    EXPECT_EQ(previews.ChildCount(), 0);
    // The three towers are in the container too, so a fourth entry is the army.
    EXPECT_GT(units::ArmyContainer::Of(player1).Armies().size(), 3u);
}

TEST_F(Hand, ATapOnTheFieldPlaysTheChosenCardOnlyWhereItMayGo) {
    Begin();
    Deal("Soldiers");
    battle->DragCard(0, {-3, 0, 2});
    battle->player.Tap("Cards/Slot2");
    battle->player.Tap("Cards/Slot3");
    // Tapping the third card passes the choice on from the second.
    EXPECT_FALSE(Slot(1).IsRaised());

    // Enemy ground: nothing is deployed and the card stays raised for another try.
    battle->player.TapAt(Battle::OnScreen({4, 0, 2}));
    EXPECT_EQ(link.deploys.size(), 1u);
    EXPECT_TRUE(Slot(2).IsRaised());

    battle->player.TapAt(Battle::OnScreen({-2, 0, -4}));
    ASSERT_EQ(link.deploys.size(), 2u);
    EXPECT_LT(Distance(link.deploys[1].position, {-2, 0, -4}), 0.01f);
}

TEST_F(Hand, ACardDraggedIntoTheEnemyHalfStaysAtItsLastPlaceAndOneDraggedBackIsKept) {
    Begin();
    const Vector2 slot = battle->player.WaitForControl("Cards/Slot1");
    battle->player.Press(slot);
    battle->player.MoveTo(Battle::OnScreen({-1, 0, 0}));
    // Back over its slot, the card is let go without being played.
    battle->player.MoveTo(slot);
    battle->player.Release();
    EXPECT_TRUE(link.deploys.empty());

    battle->player.Press(slot);
    battle->player.MoveTo(Battle::OnScreen({-1, 0, 0}));
    battle->player.MoveTo(Battle::OnScreen({5, 0, 0}));
    battle->player.Release();
    EXPECT_NEAR(link.deploys.at(0).position.x, -1, 0.01f);
}

TEST_F(Hand, ARaisedCardCanBeTakenByThePartThatStandsOverTheField) {
    Begin();
    Slot(1).UpdateCard(*ApplicationModel::instance()->GetArmyCard("Bomber"));
    const Vector2 slot = battle->player.WaitForControl("Cards/Slot2");
    // A point 215 UI units above the slot's middle, turned into pixels.
    const Vector2 top{slot.x, slot.y + 215 * ui::PixelsPerUnit()};
    battle->player.TapAt(slot);
    phone.RunFor(0.5f);
    // Makes sure that the point lies over the field; lower down, the taps below would not test the
    // overlap.
    ASSERT_GT(top.y, Battle::OnScreen({-11, 0, 0}).y);

    battle->player.TapAt(top);
    EXPECT_TRUE(link.deploys.empty());
    battle->player.Drag(top, Battle::OnScreen({3, 0, 0}));
    EXPECT_EQ(link.deploys.size(), 1u);
}

TEST_F(Hand, ACardThatIsTooDearStaysChosenAndSaysWhy) {
    Begin();
    Deal("Sniper");
    // Leaves one point less than the card costs: with 7 energy and a cost of 4 it takes 4 and
    // leaves 3.
    Energy().ReduceConsumptionPoint(Energy().GetCurrentEnergyPoint() -
                                    Slot(0).GetCard().energyCosts + 1);
    battle->DragCard(0, {-3, 0, 0});

    EXPECT_TRUE(link.deploys.empty());
    EXPECT_EQ(battle->player.TextOf("EnergyToast"), "Not enough energy");
    // The toast leaves the chosen card, cost and all, in sight.
    phone.RunFor(0.5f);
    const ui::Box toast = ui::Locate(*battle->player.FindAll("EnergyToast/Body").at(0)).ScreenBox();
    const SceneObject& lift = *Slot(0).Object().FindChild("Lift");
    ui::Box card = ui::Locate(*lift.FindChild("Content")).ScreenBox();
    const ui::Box cost = ui::Locate(*lift.FindChild("Content/Frame/Cost")).ScreenBox();
    // The cost badge may reach beyond the card's content, so the card's height is stretched to
    // take in both.
    card.min.y = std::min(card.min.y, cost.min.y);
    card.max.y = std::max(card.max.y, cost.max.y);
    const bool apartInHeight = toast.max.y <= card.min.y || card.max.y <= toast.min.y;
    EXPECT_TRUE(apartInHeight) << "toast " << toast.min.y << " to " << toast.max.y << ", card "
                               << card.min.y << " to " << card.max.y;
    phone.RunFor(3);
    EXPECT_FALSE(battle->player.Sees("EnergyToast/Body"));
    // The 3.5 seconds since the drag are enough for one more point of energy, so the card, still
    // chosen, can now be paid for.
    battle->player.TapAt(Battle::OnScreen({-3, 0, 0}));
    EXPECT_EQ(link.deploys.size(), 1u);
}

TEST_F(Hand, EachDeployZoneKeepsItsCardsOffItsOwnPlaces) {
    Begin({.warZone = 3});
    const Vector3 places[] = {{-3, 0, 2}, {-1, 0, 0},      {-6.5f, 0, 3.5f},
                              {4, 0, 2},  {6.5f, 0, 3.5f}, {-10.5f, 0, 5}};
    // Gives one mark for each place in order, o where the card may go: "ooo---" allows the first
    // three.
    const auto allowed = [&](const std::string& card) {
        Choose(card);
        std::string marks;
        for (const Vector3 place : places) marks += Probe(place) ? 'o' : '-';
        return marks;
    };
    // Own ground, an obstacle, the own tower, enemy ground, an enemy tower, a corner.
    EXPECT_EQ(allowed("FlameBall"), "ooooo-");
    EXPECT_EQ(allowed("Apache"), "ooo---");
    EXPECT_EQ(allowed("Sniper"), "o-----");

    battle->Place("Turret", player1, {-3, 0, 2});
    // The card chosen here is still the Sniper, which may stand on a turret's place. A second
    // Turret may not, even half a unit off.
    EXPECT_TRUE(Probe({-3, 0, 2}));
    Choose("Turret");
    EXPECT_FALSE(Probe({-3, 0, 2.5f}));
    EXPECT_TRUE(Probe({-3, 0, -2}));
}

TEST_F(Hand, NoPlaceThatTheZonesAllowWouldBeMovedByTheOtherPhone) {
    Begin({.warZone = 3});
    battle->Place("Tank", player2, {3, 0, 2.4f});
    // The own towers stand in for the other phone's view of the same battle.
    for (const int fallen : {-1, 0, 2}) {
        if (fallen >= 0) {
            battle->Fell(player1, fallen);
            battle->Fell(player2, fallen);
            phone.RunFor(2.5f);
        }
        Choose("Apache");
        int beyondMiddle = 0;
        for (float x = -1; x < 12; x += 0.25f) {
            // The step of 0.25 is exact in binary, so z does reach 8. A round probes 52 by 65
            // places, 3380 in all.
            for (float z = -8; z <= 8; z += 0.25f) {
                const std::optional<Vector3> place = Probe({x, 0, z});
                if (!place) continue;
                if (place->x > 1) ++beyondMiddle;
                ASSERT_EQ(GameManager::instance()->GetFixArmyDeployPositionDepenceOnMainTower(
                              "Apache", place->Mirrored()),
                          place->Mirrored())
                    << "at " << x << ", " << z;
            }
        }
        // The far side opens only once a tower has fallen. This also proves that the later rounds
        // did check places over there.
        EXPECT_EQ(beyondMiddle > 0, fallen >= 0);
    }
}

TEST_F(Hand, TheEmojiPanelAndGameOverDropTheChosenCard) {
    Begin();
    Choose("Sniper");
    phone.app.Run([] { GameCardManager::instance()->SetCovered(true); });
    EXPECT_FALSE(Slot(0).IsRaised());
    EXPECT_FALSE(battle->player.Reach("Cards/Slot1"));
    GameCardManager::instance()->SetCovered(false);

    const Vector2 slot = battle->player.WaitForControl("Cards/Slot1");
    battle->player.Press(slot);
    battle->player.MoveTo(Battle::OnScreen({-3, 0, 0}));
    // The battle ends while the finger is still down, so neither letting go nor a new drag may
    // play the card.
    phone.app.Run([] { GameOverManager::instance()->GameOver(false); });
    battle->player.Release();
    battle->player.Drag(slot, Battle::OnScreen({-3, 0, 0}), 1);
    EXPECT_TRUE(link.deploys.empty());
    EXPECT_FALSE(battle->player.Sees("CardPreview"));
}

TEST_F(Hand, EnergyRefillsEveryThreeSecondsUpToTenAndThenTwiceAsFast) {
    Begin();
    const auto energyAt = [&](Decimal clock) {
        battle->RunUntilClock(clock);
        return Energy().GetCurrentEnergyPoint();
    };
    // Play starts at 2.4, and double energy comes at 60.
    EXPECT_EQ(energyAt(Decimal(536, 2)), 7);
    EXPECT_EQ(energyAt(Decimal(540, 2)), 8);
    EXPECT_EQ(energyAt(30), 10);
    // A point added by hand may go over the cap of 10; the count is back at 10 by 60.
    Energy().AddOneConsumptionPoint();
    EXPECT_EQ(Energy().GetCurrentEnergyPoint(), 11);
    EXPECT_EQ(energyAt(60), 10);
    EXPECT_EQ(battle->player.TextOf("Announcement"), "Double energy!");

    Energy().ReduceConsumptionPoint(10);
    // The running three seconds are finished first, at 62.4. After that a point comes every 1.5
    // seconds, at 63.9 and 65.4, which makes three.
    EXPECT_EQ(energyAt(Decimal(6236, 2)), 0);
    EXPECT_EQ(energyAt(Decimal(6240, 2)), 1);
    EXPECT_EQ(energyAt(Decimal(6540, 2)), 3);
}

TEST_F(Hand, ATesterIsDealtOnceWhenTheOpponentAnswersOrAfterThreeSeconds) {
    const auto asTester = [] { data::UserInfoData::isTester() = true; };
    for (const bool answers : {true, false}) {
        // In the second round this replaces the first battle and loads the scene afresh.
        battle.emplace(phone, test::BattleOptions{.prepare = asTester});
        GameCardManager& cards = *GameCardManager::instance();
        EXPECT_EQ(link.deckNames.size(), 8u);
        phone.RunFor(2);
        EXPECT_TRUE(cards.Hand().empty());

        if (answers) phone.app.Run([&] { cards.ReceiveOpponentArmyLevel(); });
        EXPECT_EQ(cards.Hand().size(), answers ? 4u : 0u);
        // Four seconds in all, so the hand is dealt by now even without an answer.
        phone.RunFor(2);
        const auto queue = cards.Queue();
        // An answer after the deal must not deal again, or the queue would change.
        phone.app.Run([&] { cards.ReceiveOpponentArmyLevel(); });
        EXPECT_EQ(cards.Hand().size(), 4u);
        EXPECT_EQ(cards.Queue(), queue);
    }
}

TEST_F(Hand, InDebugModeTheOpponentPlaysTheMirrorImage) {
    Begin({.isDebug = true});
    Slot(0).UpdateCard({.name = "Sniper", .level = 1, .energyCosts = 1, .deployZone = 2});
    battle->DragCard(0, {-3, 0, 2});
    phone.RunFor(2);

    // Entries 0 to 2 are the towers, so 3 is the army just played. The mirror image turns both x
    // and z round: -3, 2 becomes 3, -2.
    EXPECT_LT(Distance(units::ArmyContainer::Of(player1).Armies().at(3)->Position(), {-3, 0, 2}),
              0.01f);
    EXPECT_LT(Distance(units::ArmyContainer::Of(player2).Armies().at(3)->Position(), {3, 0, -2}),
              0.01f);
}

}  // namespace
}  // namespace zq::match
