/*
 * Places one card tile on a page and changes the model behind it, checking that the tile follows.
 * A details page made by the test records the name it is asked to show.
 */
#include "game/framework/main_card.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "game/data/application_model.h"
#include "tests/support/driver.h"

namespace zq::framework {
namespace {

using data::Card;

struct DetailsPage final : CardDetails {
    void ShowCardInfo(const Card& card) override { shown = card.name; }
    Lifetime Life() const { return App::Current().Life(); }

    std::string shown;
};

TEST(MainCard, ShowsItsCardFollowsTheModelAndOpensTheDetails) {
    test::TestApp phone;
    test::Driver player(phone);
    phone.Spawn("Globals");
    DetailsPage details;
    Provide<CardDetails>(details);
    SceneObject& page = CreateObject("Page");
    page.AddComponent<ui::Canvas>();
    MainCard& tile = *phone.Spawn("CardTile", &page).GetComponent<MainCard>();

    const Card tank{.name = "Tank", .type = Card::Type::Army, .energyCosts = 5, .upgradeAmount = 2};
    data::ApplicationModel& model = *data::ApplicationModel::instance();
    model.AddArmyCard(tank);
    tile.UpdateInfo(tank);
    // The model knows the card, but the player owns none yet, so it stays covered.
    EXPECT_TRUE(player.Sees("Cover"));
    EXPECT_EQ(player.TextOf("Cost"), "5");

    model.AddCardAmount("Tank", 1);
    EXPECT_FALSE(player.Sees("Cover"));
    EXPECT_FALSE(player.Sees("Shine"));
    EXPECT_EQ(player.TextOf("LevelText"), "Level 1");
    // The second card reaches upgradeAmount, 2 of 2, which brings the shine.
    model.AddCardAmount("Tank", 1);
    EXPECT_TRUE(player.Sees("Shine"));
    EXPECT_EQ(player.TextOf("AmountBar"), "2/2");

    tile.UpdateInfo({.name = "Smith", .level = 2});
    // The tile now shows Smith, so a change to Tank must not bring back Tank or its cost.
    model.AddCardAmount("Tank", 1);
    EXPECT_FALSE(player.Sees("Cost"));
    player.Tap("CardTile");
    EXPECT_EQ(details.shown, "Smith");
}

}  // namespace
}  // namespace zq::framework
