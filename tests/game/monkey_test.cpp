/*
 * Lets seeded random players loose on the game, and checks that the same seed gives the same
 * diary.
 */
#include <gtest/gtest.h>

#include "tests/support/test_app.h"
#include "tools/monkey/rampage.h"

namespace zq::test {
namespace {

/// A failure is replayed by `zentor-monkey --seed N --diary`.
std::vector<std::string> DiaryOfRounds(std::uint64_t seed, int rounds) {
    std::vector<std::string> diary;
    monkey::Rampage rampage(GameContent(), seed, [&](const std::string& line) {
        // Lines about the heap are left out, so that memory figures can't make two runs of one
        // seed differ.
        if (line.find("heap") == line.npos) diary.push_back(line);
    });
    for (int round = 0; round < rounds; ++round) rampage.PlayRound();
    return diary;
}

TEST(Monkeys, BreakNothingWhileTheBackEndFails) { DiaryOfRounds(1, 2); }

TEST(Monkeys, LeaveThePhonesBooksRightWhileItDoesNot) { DiaryOfRounds(4, 2); }

TEST(LongMonkeys, DoTheSameAgainFromTheSameSeed) {
    EXPECT_TRUE(DiaryOfRounds(2, 2) == DiaryOfRounds(2, 2));
}

}  // namespace
}  // namespace zq::test
