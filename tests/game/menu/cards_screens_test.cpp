/*
 * Taps through the card, level-up and ranking pages as a player would and saves a named shot of
 * each for every language and screen size. Each walk is one chain of taps, so a step relies on the
 * page that the step before it left open. The account is set up on the server before the game
 * starts, while the phone's own preferences are changed after it.
 */
#include <gtest/gtest.h>

#include "tests/support/page_shots.h"

namespace zq::menu {
namespace {

TEST(ScreenCards, SavesEveryPage) {
    test::ForEachLanguageAndSize([](test::PageShots& game) {
        game.server->EditPlayer(1, [](server::Player& stored) {
            stored.coins = 4200;
            // The pair is the card's level and its copies: level 3 with 12 copies.
            stored.cards["Soldiers"] = {3, 12};
            stored.cards["Sniper"] = {2, 3};
            stored.cards["APC"] = {2, 4};
            for (const char* name : {"Medic", "Tank", "Napalm", "Turret", "Martinez", "Wilson"}) {
                stored.cards[name] = {1, 1};
            }
        });
        game.Start();
        test::Driver& player = game.player;
        player.Tap("CardsButton");
        game.Save("cards-deck", 1);
        player.Tap("DeckPage/Army4");
        game.Save("cards-swap");
        player.Tap("ChangeDeckCardPage/Close");

        player.Tap("GeneralTabButton");
        game.Save("cards-generals");
        player.Tap("FoundCards/Martinez");
        game.Save("cards-general-details");
        player.Tap("CardInfoPage/Close");

        player.Tap("ArmyTabButton");
        game.Save("cards-army");
        player.Tap("FoundCards/APC");
        game.Save("cards-details");
        player.Tap("CardInfoPage/UpgradeButton");
        player.WaitFor("ContinueHint");
        game.Save("cards-upgrade");
        player.Tap("UpgradeCardPage/Dim");

        game.phone.RunFor(3);
        player.Tap("PlayerBar/Level");
        game.Save("level-up");
        player.Tap("UserUpgradePage/UpgradeButton");
        game.Save("level-up-done", 1.2f);
    });
}

TEST(ScreenCards, PagesWithLittleToShow) {
    test::ForEachLanguageAndSize([](test::PageShots& game) {
        game.Start();
        game.player.Tap("RankingButton");
        game.Save("ranking-alone");
        game.player.Tap("RankingPage/Close");
        // No card has this name, so the general's slot is drawn as a gap.
        data::GamePreferences::SetDeckCard(1, data::Card::Type::General, 0, "Retired");
        game.player.Tap("CardsButton");
        game.Save("cards-deck-gap", 1);
        // This player was given no extra cards, unlike the one in the walk above.
        game.player.Tap("DeckPage/Army4");
        game.Save("cards-swap-none");
    });
}

}  // namespace
}  // namespace zq::menu
