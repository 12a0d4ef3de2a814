#pragma once

#include "game/data/game_preferences.h"
#include "game/data/guide_marks.h"
#include "platform/headless/simulated_server.h"
#include "tests/support/driver.h"

namespace zq::test {

/// Waits until the main scene shows and its loading page has gone.
void WaitForMenu(TestApp& phone, float patience = 10);

enum class Tutorial { Done, Ahead };

/// Marks every guide of the tutorial as seen. The first battle is still the trainer's.
inline void SkipTutorial(TestApp& phone) {
    using namespace data::guide_marks;
    const App::Scope running(phone.app);
    for (const std::string_view mark :
         {kClickAttack, kClickTreasureBox, kChooseCard, kDestroyTower, kGameOverOk}) {
        data::GamePreferences::SetGuideState(mark);
    }
}

/// Starts the game as its player does, and waits for the main menu; throws when that does not come.
inline void StartGame(TestApp& phone, Tutorial tutorial = Tutorial::Done) {
    if (tutorial == Tutorial::Done) SkipTutorial(phone);
    phone.LoadScene("AppLoading");
    WaitForMenu(phone);
}

/// A phone with a server of its own and a player's finger, for scenarios that begin at launch.
/// `Phone` is `TestApp`, or `ScreenApp` for screenshots.
template <class Phone = TestApp>
struct MenuApp {
    void Start(Tutorial tutorial = Tutorial::Done) { StartGame(phone, tutorial); }

    std::shared_ptr<headless::SimulatedServer> server = headless::SimulatedServer::Make();
    Phone phone{GameContent(), server->Phone()};
    Driver player{phone};
};

}  // namespace zq::test
