// Sheets of cards in action, saved to build/screens for a person to look at.

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "game/units/bars/star_collector.h"
#include "tests/game/units/field.h"
#include "tests/support/screen_app.h"

namespace zq::test {
namespace {

using namespace units;

/// A card, where it is played, and the two moments that show it best.
struct Showing {
    const char* card;
    // Distance along the lane, growing towards the opponent; SaveSheet keeps z at 3 for each card.
    float x;
    // Counted from the moment of play, in rising order, because SaveSheet only runs forward from
    // one to the next.
    float seconds[2];
    float fallsAfter = 0;  ///< For a card that shows its rule only when it is destroyed.
};

constexpr render::PixelSize kTile{270, 480};
constexpr int kColumns = 8;

/// Looks at the opponent's right lane as the battle's camera does, from twice as near.
void SetUpView(TestApp& phone) {
    phone.Spawn("ArenaMeadow");
    SceneObject& eye = CreateObject("Eye");
    eye.SetRotation(Rotation::Euler({55, 90, 0}));
    // The rotation must be set first, as Forward depends on it. Backing off 23 units along the
    // view keeps the point (2.5, 0, 3) in the middle of the picture.
    eye.SetPosition(Vector3{2.5f, 0, 3} - eye.Forward() * 23);
    eye.AddComponent<render::Camera>().fieldOfView = 30;
}

void SaveSheet(const std::string& name, const std::vector<Showing>& showings) {
    // Each card takes two tiles, and the division rounds up: 11 cards need 22 tiles, and (22 + 7)
    // / 8 gives 3 rows.
    const int rows = (2 * int(showings.size()) + kColumns - 1) / kColumns;
    desktop::Snapshot sheet({kColumns * kTile.width, rows * kTile.height});
    int tile = 0;
    for (const auto& [card, x, seconds, fallsAfter] : showings) {
        // Each card gets a phone and a field of its own, so nothing from the card before it can
        // show up in the picture. Only the sheet outlives the loop.
        ScreenApp phone(Field::ContentWithDummy(), {}, kTile);
        Field field(phone);
        SetUpView(phone);
        field.BuildTowers();
        field.Place("Captains", player1, {-1, 0, 3});
        field.Place("Soldiers", player2, {4.6f, 0, 2});
        field.Place("Tank", player2, {4.8f, 0, 4.4f});
        field.Step(3);
        // Read before the card is placed, so any time that Place lets pass while the army settles
        // counts towards the moments below.
        const Decimal played = field.match.clock;
        const Ref<ArmyBase> army = field.Place(card, player1, {x, 0, 3});
        // A value of 0 schedules nothing and leaves the army to its own fate.
        if (fallsAfter > 0) army->Invoke(fallsAfter, &ArmyBase::Die);

        std::vector<std::uint8_t> before;
        // Runs to three steps, or 0.12 s, before the moment, draws once, and then takes those
        // three steps. The Nuke's 2.2 means a first drawing at 2.08 and the picture at 2.2; for
        // 3.4 the wait is 3.4 - 0.12 - 2.2 = 1.08 s.
        for (const float moment : seconds) {
            // Trails and jets only grow while they are drawn.
            field.RunFor(moment - 0.12f - (field.match.clock - played).ToFloat());
            // This picture is thrown away; the call is made for the drawing itself.
            phone.Capture();
            field.Step(3);
            const desktop::Snapshot picture = phone.Capture();
            // For the first moment there are no earlier bytes to differ from, so the check has its
            // force at the second: the scene must have changed in between.
            EXPECT_NE(picture.bytes, before) << card;
            before = picture.bytes;
            // Tiles fill a row from left to right, and the first row gets the largest y: with
            // three rows, 960, then 480, then 0.
            sheet.Paste(picture, tile % kColumns * kTile.width,
                        (rows - 1 - tile / kColumns) * kTile.height);
            ++tile;
        }
    }
    SaveScreen(sheet, name);
}

TEST(ScreenUnits, SupportActions) {
    SaveSheet("support_actions", {{"AirSupport", 3.5f, {1.1f, 1.6f}},
                                  {"Bomber", 3.5f, {1.6f, 2.3f}},
                                  {"Nuke", 3.5f, {2.2f, 3.4f}},
                                  {"Napalm", 3.5f, {1.5f, 3}},
                                  {"EMP", 3.5f, {2.36f, 3.4f}},
                                  {"Paratroopers", 1.5f, {2.2f, 3.5f}},
                                  {"Portal", 0.5f, {0.4f, 1.2f}},
                                  {"ParatrooperSquad", 0.5f, {2.2f, 5.2f}},
                                  {"TransportAircraft", 2.2f, {1.1f, 1.9f}},
                                  {"HealPotion", 0, {1.8f, 2.3f}},
                                  {"RagePotion", 0, {1.8f, 2.3f}}});
}

TEST(ScreenUnits, FieldObjects) {
    SaveSheet("field_objects", {{"BarbedWire", 3.6f, {0.6f, 2}},
                                {"BombBarrel", 0.5f, {0.6f, 3.2f}},
                                {"Landmine", 3.4f, {0.6f, 1.7f}},
                                {"FlameBall", 3.5f, {0.4f, 2.2f}},
                                {"Freeze", 4, {0.3f, 2}},
                                {"HpUp", 0, {0.6f, 3}},
                                {"Shield", 0, {0.5f, 1.6f}},
                                {"Smoke", 2, {0.8f, 2.2f}},
                                {"RallyingCall", 1, {1.3f, 3}},
                                {"PowerGenerator", -2, {0.6f, 6.2f}},
                                {"Helipad", -2, {1.3f, 3}},
                                {"SoldierCamp", -2, {1.3f, 3}}});
}

TEST(ScreenUnits, AFallingTower) {
    ScreenApp phone(Field::ContentWithDummy(), {}, kTile);
    Field field(phone);
    SetUpView(phone);
    // No towers stand yet, so this call builds both sides' towers before it returns the one that
    // falls.
    field.Tower(player2, 2)->Die();

    desktop::Snapshot sheet({kColumns * kTile.width, kTile.height});
    for (int tile = 0; tile < kColumns; ++tile) {
        // Seven pictures come 0.2 s apart to follow the fall, and the last one 2 s later, 3.4 s
        // after the start, shows what remains.
        field.RunFor(tile < kColumns - 1 ? 0.2f : 2.0f);
        sheet.Paste(phone.Capture(), tile * kTile.width, 0);
    }
    SaveScreen(sheet, "falling_tower");
    // The star for a fallen tower of player2 is counted on player2's own control.
    EXPECT_EQ(StarCollector::instance()->player2StarControll->starCount, 1);
}

TEST(ScreenUnits, CrewsAndRunners) {
    // The last number, where given, is when the army is made to die. It lies between the two
    // moments: the APC is seen whole at 0.9, dies at 1, and is shown again at 2.3.
    SaveSheet("crews_and_runners", {{"APC", 1.8f, {0.9f, 2.3f}, 1},
                                    {"FakeHeavyTank", 1.8f, {0.9f, 2.3f}, 1},
                                    {"AssaultChopper", 1, {1.3f, 2.3f}, 1.4f},
                                    {"Medic", 2.4f, {1.6f, 2.3f}},
                                    {"SuicideSquad", 2, {1.8f, 2.8f}},
                                    {"Seeker", -2.5f, {3.2f, 4.5f}}});
}

TEST(ScreenUnits, SpecialArmies) {
    // A moment need not be a multiple of 0.04. RunFor rounds to the nearest step, and since each
    // wait is worked out from the match clock, the rounding does not add up from one picture to
    // the next.
    SaveSheet("special_armies", {{"FlameTrooper", 2.4f, {1.44f, 2.4f}},
                                 {"LighteningTurret", 0.5f, {1.4f, 2.4f}},
                                 {"Artillery", 0.5f, {2.5f, 3.4f}},
                                 {"NukeLauncher", 0.5f, {1.6f, 2.8f}},
                                 {"RobotMachineGun", 1, {1.1f, 2.2f}},
                                 {"RobotLightningGun", 1, {1.1f, 1.3f}},
                                 {"PowerUpMan", 0.5f, {1.1f, 2.2f}},
                                 {"TankerTruck", 1, {1.2f, 2.2f}},
                                 {"AssaultJeep", 1, {2, 4}},
                                 {"Apache", 1, {1.16f, 1.4f}},
                                 {"BomberCopter", 3, {1.2f, 1.6f}},
                                 {"Grenadier", 1, {1.24f, 1.64f}}});
}

}  // namespace
}  // namespace zq::test
