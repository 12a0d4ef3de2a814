#pragma once

#include "platform/headless/simulated_server.h"
#include "tests/support/driver.h"

namespace zq::test {

/// Starts the game as its player does, and waits for the main menu; throws when that does not come.
void StartGame(TestApp& phone);
/// Waits until the main scene shows and its loading page has gone.
void WaitForMenu(TestApp& phone, float patience = 10);

/// A phone with a server of its own and a player's finger, for scenarios that begin at launch.
/// `Phone` is `TestApp`, or `ScreenApp` for screenshots.
template <class Phone = TestApp>
struct MenuApp {
    void Start() { StartGame(phone); }

    std::shared_ptr<headless::SimulatedServer> server = headless::SimulatedServer::Make();
    Phone phone{GameContent(), server->Phone()};
    Driver player{phone};
};

}  // namespace zq::test
