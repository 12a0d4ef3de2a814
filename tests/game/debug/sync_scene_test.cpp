/*
 * Runs each scenario twice at different frame periods and reads its verdict from the log. The log
 * is cleared before a run, so a verdict cannot come from the run before.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/driver.h"

namespace zq::debug {
namespace {

TEST(LongSyncTest, EachScenarioEndsAlikeOnItsSecondRun) {
    test::TestApp phone;
    test::Driver tester(phone);
    phone.LoadScene("SyncTest");
    const auto verdictOf = [&](std::string_view scenario, Micros framePeriod) {
        phone.framePeriod = framePeriod;
        phone.Log().lines.clear();
        tester.Tap(scenario);
        tester.WaitUntilGone("Chooser");
        tester.WaitFor("Chooser", 30);
        const auto line = std::ranges::find_if(phone.Log().lines, [](const std::string& logged) {
            return logged.starts_with("syncTestResult: ");
        });
        // Only the last four characters count, such as " (o)"; without a result line the empty
        // string matches neither expectation.
        return line == phone.Log().lines.end() ? "" : line->substr(line->size() - 4);
    };

    for (const char* scenario :
         {"TestSenario", "ErrorSenario", "SpawnNearMainTower", "SpawnSniper"}) {
        SCOPED_TRACE(scenario);
        EXPECT_EQ(verdictOf(scenario, 33'333), " (x)");
        EXPECT_EQ(verdictOf(scenario, 71'000), " (o)");
        EXPECT_TRUE(tester.Sees("Same"));
    }
}

}  // namespace
}  // namespace zq::debug
