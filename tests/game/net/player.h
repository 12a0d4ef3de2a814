#pragma once

#include "engine/online/room_service.h"
#include "engine/ui/button.h"
#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/data/guide_marks.h"
#include "game/data/opponent_data_manager.h"
#include "tests/support/menu_app.h"

namespace zq::test {

/// A player in the main menu who has the first battle behind them.
struct Player : TestApp {
    Player(headless::SimulatedServer& server, int number, int medals)
        : TestApp(GameContent(), server.Phone(number)) {
        server.EditPlayer(number, [&](server::Player& player) {
            player.name = "Player " + std::to_string(number);
            player.medals = medals;
        });
        data::GamePreferences::SetGuideState(data::guide_marks::kFirstTimeTraining);
        data::GamePreferences::SetGuideState(data::guide_marks::kFirstTimeBattle);
        StartGame(*this);
        RunFor(1);
    }

    template <class Question>
    auto Ask(Question question) {
        const App::Scope scope(app);
        return question();
    }
    /// Takes no time, so that two players can do it in the same moment.
    void PressBattle() {
        app.Run([this] { finger.WaitFor("BattleButton").GetComponent<ui::Button>()->Click(); });
    }
    void BecomeTester() {
        Ask([] { return data::UserInfoData::isTester() = true; });
    }
    /// "" in the menu, "computer", or the human opponent's name.
    std::string Opponent() {
        if (app.Scenes().ActiveName() != "PlayGame1") return "";
        return Ask([] {
            return data::ApplicationModel::Instance()->isFakeOpponent
                       ? "computer"
                       : data::OpponentDataManager::instance()->GetOpponentData().name;
        });
    }
    online::RoomService& Rooms() { return app.GetPlatform().Get<online::RoomService>(); }

    Driver finger{*this};
};

/// Lets time pass for two players of one server.
inline void RunBoth(Player& a, Player& b, float seconds) {
    for (const Micros end = a.time->now + ToMicros(seconds); a.time->now < end;) {
        a.RunFrame();
        b.RunFrame(0);
    }
}

}  // namespace zq::test
