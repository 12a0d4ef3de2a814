/*
 * Drives a single simulated phone through the battle chat, the tester's panels and the sync test
 * scene, saving a screenshot at each stage. The opponent's messages are handed straight to
 * PhotonManager, so they need no second phone. Beyond the screenshots, a test depends on the
 * controls that it taps or waits for.
 */
#include <gtest/gtest.h>

#include "game/data/application_model.h"
#include "game/data/game_preferences.h"
#include "game/match/game_over_manager.h"
#include "game/net/photon_manager.h"
#include "tests/game/match/battle.h"
#include "tests/support/screen_app.h"

namespace zq::net {
namespace {

using online::Payload;

// Called once the battle is in play, since it uses the PhotonManager instance at once.
void Receive(OpponentOpCode opCode, const Payload& payload) {
    PhotonManager::instance()->ReceiveDataFromOpponent(int(opCode), payload);
}

TEST(ScreenLink, TheChatInPlayAndOnTheResultPage) {
    test::ScreenApp phone;
    data::GamePreferences::SetLanguageCode(data::LanguageCode::fr);
    test::Battle battle(phone);
    battle.RunUntilPlay();

    battle.player.Tap("ChatButton");
    battle.player.Tap("Phrases/GoodLuck");
    Receive(OpponentOpCode::Emoji, Payload().Set(1, "angry"));
    battle.player.Tap("ChatButton");
    battle.player.WaitForControl("Pictures/Cry");
    phone.Screenshot("battle-chat");

    // Closes the panel left open for the screenshot, so that the next tap on the button, on the
    // result page, opens it again.
    battle.player.Tap("ChatButton");
    match::GameOverManager::instance()->GameOver(false);
    battle.player.WaitForControl("ResultPage/Ok");
    battle.player.Tap("ChatButton");
    battle.player.WaitForControl("Pictures/Cry");
    phone.Screenshot("battle-chat-result-open");  // Above the button.
    battle.player.Tap("Pictures/Salute");
    Receive(OpponentOpCode::Emoji, Payload().Set(1, "well_played"));
    phone.RunFor(0.5f);
    phone.Screenshot("battle-chat-result");
}

TEST(ScreenLink, ATesterOnASlowNetwork) {
    test::ScreenApp phone;
    test::Battle battle(phone, {.prepare = [] { data::UserInfoData::isTester() = true; }});
    battle.RunUntilPlay();

    // Backdating the stamp by 820 ms makes the echo read as a round trip of about that length.
    const std::int64_t now = GetDevice<Clock>().Unix() / 1000;
    Receive(OpponentOpCode::LatencyEcho, Payload().Set(1, now - 820));
    Receive(OpponentOpCode::DebugStartTimeDiff, Payload().Set(1, 0.06f));
    Receive(OpponentOpCode::DebugTimeSinceLevelLoad, Payload().Set(1, 4.0f));
    Receive(OpponentOpCode::DebugTimeDiffMessage, Payload().Set(1, "D_Tank_T:0.34"));
    Receive(OpponentOpCode::GameResultTowerHp,
            Encode(match::TowerHealths{2500, 4000, 0, 1320, 4000, 2500}));
    phone.RunFor(2);
    phone.Screenshot("battle-tester");
}

TEST(ScreenLink, TheSyncTest) {
    test::ScreenApp phone;
    test::Driver tester(phone);
    phone.LoadScene("SyncTest");

    tester.Tap("TestSenario");
    phone.RunFor(2.2f);
    phone.Screenshot("sync-test-run");
    // The control is awaited for up to 30 s, so the second picture shows the scene after the run.
    tester.WaitForControl("TestSenario", 30);
    phone.Screenshot("sync-test");
}

}  // namespace
}  // namespace zq::net
