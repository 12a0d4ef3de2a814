/*
 * Checks a decimal number type of limited digits: exact sums, rounding, comparison, and conversion
 * from and to floats, integers and text. Most tests are tables of inputs with the expected text,
 * because ToString also reveals the scale, which comparison by value ignores.
 */
#include "engine/core/decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace zq {
namespace {

// One more than this is refused by Parse, and sums that round to more throw.
constexpr const char* kLargest = "79228162514264337593543950335";

// For valid text only: value() throws when Parse returns nothing.
Decimal Of(std::string_view text) { return Decimal::Parse(text).value(); }

Decimal Apply(Decimal a, char operation, Decimal b) {
    if (operation == '+') return a + b;
    if (operation == '-') return a - b;
    return operation == '*' ? a * b : a / b;
}

TEST(Decimal, AWholeMatchOfStepsAddsUpExactly) {
    // Decimal(4, 2) is 4 with two decimal places, 0.04, and 4500 * 0.04 = 180. The sum keeps the
    // two places, hence "180.00".
    Decimal clock;
    for (int step = 0; step < 4500; ++step) clock += Decimal(4, 2);
    EXPECT_EQ(clock, 180);
    EXPECT_EQ(clock.ToString(), "180.00");
}

TEST(Decimal, ArithmeticRoundsOnceAndAlikeOnBothSidesOfZero) {
    // A product adds the scales of its factors (0.060), while a quotient drops needless zeros (7).
    // 250 / 3 has one digit fewer than 100 / 3, as 29 digits starting with 83 would exceed
    // kLargest. Exact halves go to the even neighbour: 2.5 units in the last place become 2, and
    // 3.5 become 4. In the last row, rounding first to 0.5 and then again would overflow.
    const struct {
        const char* a;
        char operation;
        const char *b, *result;
    } rows[] = {
        {"1.1", '+', "0.04", "1.14"},
        {"0.04", '-', "1.1", "-1.06"},
        {"1.5", '*', "0.04", "0.060"},
        {"0.28", '/', "0.04", "7"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"100", '/', "3", "33.333333333333333333333333333"},
        {"250", '/', "3", "83.33333333333333333333333333"},
        {"0.0000000000000000000000000005", '*', "0.5", "0.0000000000000000000000000002"},
        {"0.0000000000000000000000000007", '*', "0.5", "0.0000000000000000000000000004"},
        {"7922816251426433759354395033.5", '+', "0.1", "7922816251426433759354395034"},
        {kLargest, '+', "0.4999999999999999999999999999", kLargest},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + row.operation + row.b);
        const Decimal a = Of(row.a), b = Of(row.b);
        // A sum changes sign when both operands do, but a product or quotient only when one does.
        const bool isSum = row.operation == '+' || row.operation == '-';
        EXPECT_EQ(Apply(a, row.operation, b).ToString(), row.result);
        EXPECT_EQ(Apply(-a, row.operation, isSum ? -b : b), -Of(row.result));
    }
    // The half is a tie, and the odd last digit of kLargest sends it up, out of range.
    EXPECT_THROW(Of(kLargest) + Decimal(5, 1), std::overflow_error);
    EXPECT_THROW(Decimal(1) / 0, std::domain_error);
}

TEST(Decimal, ComparesByValueAcrossScales) {
    EXPECT_EQ(Of("1.0"), Of("1.0000000000000000000000000000"));
    EXPECT_LT(Of("-0.05"), Of("-0.04"));
    // The stored digits alone would mislead here: -1 is greater than -4, but -0.1 is less than
    // -0.04.
    EXPECT_LT(Of("-0.1"), Of("-0.04"));
    EXPECT_GT(Of(kLargest), Of("7.9228162514264337593543950335"));
}

TEST(Decimal, AFloatIsRoundedToSevenDigits) {
    const std::pair<float, const char*> rows[] = {
        {0.04f, "0.04"},
        {1.1f + 0.3f, "1.4"},
        {1.0f / 3, "0.3333333"},
        {1234567.5f, "1234568"},
        {1234568.5f, "1234568"},
        {0.99999997f, "0.9999999"},
        {16777216.f, "16777220"},
        {1.2345678e-10f, "0.0000000001234568"},
        {1.6e-28f, "0.0000000000000000000000000002"},
        {1e-40f, "0"},
    };
    // Seven significant digits are kept, with ties to even, so 1234567.5 and 1234568.5 both give
    // 1234568. Tiny values are cut further by the limit of 28 decimal places.
    for (const auto& [value, text] : rows) {
        EXPECT_EQ(Decimal(value).ToString(), text);
        EXPECT_EQ(Decimal(-value), -Of(text));
    }
    EXPECT_FALSE(Decimal::TryFromFloat(1e29f));
    EXPECT_FALSE(Decimal::TryFromFloat(std::numeric_limits<float>::quiet_NaN()));
}

TEST(Decimal, BecomesTheNearestFloat) {
    EXPECT_EQ(Of("-0.04").ToFloat(), -0.04f);
    // Above 16777216 floats are 2 apart, so 16777217 is a tie and goes to the even one.
    EXPECT_EQ(Of("16777217").ToFloat(), 16777216.f);
    // The nearest double lies exactly between two floats, and would round down.
    EXPECT_EQ(Of("16777217.0000000000001").ToFloat(), 16777218.f);
}

TEST(Decimal, DropsItsFraction) {
    EXPECT_EQ(Of("-2.5").Truncate(), -2);
    EXPECT_EQ(Of("-2.5").Floor(), -3);
    EXPECT_EQ(Of("-2.0").Floor(), -2);
    EXPECT_EQ(Of("2.99").ToInt(), 2);
    // A value too large for an int is clamped, not wrapped.
    EXPECT_EQ(Of(kLargest).ToInt(), std::numeric_limits<int>::max());
}

TEST(Decimal, RefusesTextThatIsNoNumber) {
    for (const char* text : {"", "-", ".", "1.2.3", "1e5", " 1", "79228162514264337593543950336"}) {
        EXPECT_FALSE(Decimal::Parse(text)) << text;
    }
}

}  // namespace
}  // namespace zq
