/*
 * Photographs the title, the home tab with gains and a message over it, and the server error page,
 * and checks by one pixel that the home tab has replaced the title's scenery.
 */
#include <gtest/gtest.h>

#include "game/menu/page_manager.h"
#include "game/menu/spawn_currency_manager.h"
#include "tests/support/menu_app.h"
#include "tests/support/screen_app.h"

namespace zq::menu {
namespace {

TEST(ScreenMenu, ShowsTheTitleOverSceneryAndThenTheHomeTab) {
    const auto server = headless::SimulatedServer::Make();
    // With the server down the game stays at its title long enough to be photographed; the menu is
    // waited for after it is up.
    server->SetHealth(headless::SimulatedServer::Health::Down);
    test::MenuApp<test::ScreenApp> game{server};
    test::SkipTutorial(game.phone);
    game.phone.LoadScene("AppLoading");
    game.phone.RunFor(4);
    const Color sky = game.phone.Screenshot("title").At(10, 950);

    game.server->SetHealth(headless::SimulatedServer::Health::Up);
    test::WaitForMenu(game.phone);
    game.phone.RunFor(1);
    EXPECT_NE(game.phone.Screenshot("home").At(10, 950), sky);

    SpawnCurrencyManager::instance()->SpawnCoin(120);
    MainMessageManager::instance()->ShowGemNotEnoughMessage();
    game.phone.RunFor(1.3f);
    game.phone.Screenshot("home-gains");
    PageManager::instance()->ShowServerErrorPage();
    game.phone.RunFor(2);
    game.phone.Screenshot("server-error");
}

}  // namespace
}  // namespace zq::menu
