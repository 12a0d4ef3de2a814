/*
 * Checks that a frame patched from the one before it has the same bytes as the same frame drawn
 * from nothing, while menu pages open, close and change tabs.
 */
#include <gtest/gtest.h>

#include "engine/system/app_platform.h"
#include "tests/support/page_shots.h"

namespace zq::desktop {
namespace {

TEST(ScreenRedraw, DrawingOnlyTheChangesGivesTheSamePictureAsDrawingAll) {
    test::PageShots game(SystemLanguage::English, "en", {270, 480});
    game.Start();
    int& quality = GetDevice<AppPlatform>().qualityLevel;
    for (const char* button : {"SettingsButton", "SettingsPage/Close", "CardsButton",
                               "GeneralTabButton", "ArmyTabButton", "FoundCards/Soldiers"}) {
        game.player.Tap(button);
        // Looks 0.05, 0.15, 0.75 and 0.85 seconds after each tap, early and late in what it sets
        // moving.
        for (const float seconds : {0.05f, 0.1f, 0.6f, 0.1f}) {
            game.phone.RunFor(seconds);
            const Snapshot patched = game.phone.Capture();
            // Another quality makes the display start afresh, and has no bearing on a menu.
            quality = quality == 0 ? 2 : 0;
            EXPECT_TRUE(patched.bytes == game.phone.Capture().bytes) << "after " << button;
        }
    }
}

}  // namespace
}  // namespace zq::desktop
