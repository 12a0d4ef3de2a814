/*
 * Does decimal arithmetic on a whole number of units and a scale, so that 1.25 is 125 units at
 * scale 2. Add, Multiply and Compare first try 128-bit integers and turn to 512 bits when those
 * may not do; Divide goes there directly. Wide::Rounded then drops decimals until a result fits.
 * One too large even without decimals throws from the arithmetic, while Parse and TryFromFloat
 * return nullopt.
 */
#include "engine/core/decimal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <boost/multiprecision/cpp_int.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>

namespace zq {
namespace {

using Int128 = __int128;
using Int512 = boost::multiprecision::int512_t;

constexpr int kFloatDigits = 7;
constexpr float kFirstEightDigitNumber = 1e7f;
/// A float times ten to a power up to this is exact in a double.
constexpr int kMaxExactFloatScale = 12;
constexpr float kSmallestExactlyScaledFloat = 1e-5f;
/// Ten to a power up to this fits a 64-bit integer, and is exact as a double.
constexpr int kMaxShortPower = 18;
// A hundred digits take about 333 bits, so Parse can collect them in an Int512 without overflow.
constexpr std::size_t kMaxTextLength = 100;

template <class Number>
constexpr auto PowersOfTen() {
    std::array<Number, Decimal::kMaxScale + 1> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}
constexpr auto kPowers = PowersOfTen<Int128>();
constexpr auto kDoublePowers = PowersOfTen<double>();

Int512 WidePower(int exponent) { return pow(Int512(10), static_cast<unsigned>(exponent)); }

/// Two short numbers multiply without leaving 128 bits.
bool IsShort(Int128 units) { return units == static_cast<std::int64_t>(units); }

/// Brings both numbers to the larger scale, when that is possible in 128 bits.
bool TryAlign(Int128& a, int scaleA, Int128& b, int scaleB) {
    Int128& coarser = scaleA < scaleB ? a : b;
    // At most 2^63 times 10^18 stays below 2^123, which leaves room to add the other number. For
    // 1.5 and 0.25 the shift is 1 and 15 becomes 150, beside 25.
    const int shift = std::abs(scaleA - scaleB);
    if (!IsShort(coarser) || shift > kMaxShortPower) return false;
    coarser *= kPowers[shift];
    return true;
}

template <class Integer>
void DropTrailingZeros(Integer& units, int& scale, int smallestScale = 0) {
    for (; scale > smallestScale && units % 10 == 0; --scale) units /= 10;
}

Int512 DivideToNearestEven(const Int512& dividend, const Int512& divisor) {
    Int512 quotient, remainder;
    divide_qr(abs(dividend), abs(divisor), quotient, remainder);
    // Compares the remainder with half the divisor; on a tie an odd quotient goes up, so 25 / 10
    // gives 2 and 35 / 10 gives 4. The sign is put back last, so -35 / 10 gives -4.
    const int half = Int512(remainder * 2).compare(abs(divisor));
    if (half > 0 || (half == 0 && bit_test(quotient, 0))) ++quotient;
    return (dividend < 0) == (divisor < 0) ? quotient : -quotient;
}

/// Rounding such a double to float could go the other way than rounding the number behind it.
bool IsHalfwayBetweenFloats(double value) {
    // A double has 29 more bits of precision than a float. The value lies halfway if these low
    // bits are a one followed by zeros.
    constexpr int kExtraBits =
        std::numeric_limits<double>::digits - std::numeric_limits<float>::digits;
    constexpr std::uint64_t kOneFloatStep = std::uint64_t{1} << kExtraBits;
    return std::bit_cast<std::uint64_t>(value) % kOneFloatStep == kOneFloatStep / 2;
}

using TextBuffer = std::array<char, 32>;

std::string_view Write(TextBuffer& buffer, Int128 units, int scale) {
    auto first = buffer.end();
    Int128 rest = units < 0 ? -units : units;
    // Writes from the back and runs on until a digit stands before the point: 5 units at scale 2
    // give 0.05. The view points into buffer, which must outlive it.
    for (int digits = 0; rest != 0 || digits <= scale; ++digits, rest /= 10) {
        if (digits == scale && scale > 0) *--first = '.';
        *--first = static_cast<char>('0' + rest % 10);
    }
    if (units < 0) *--first = '-';
    return {first, buffer.end()};
}

Decimal OrOverflow(std::optional<Decimal> result) {
    if (!result) throw std::overflow_error("the number does not fit a decimal");
    return *result;
}

}  // namespace

/// An exact result, `units / divisor` at `scale`, on its way to 96 bits. Times of a match never
/// need it except to divide.
struct Decimal::Wide {
    Int512 units;
    int scale = 0;
    Int512 divisor = 1;

    static Int512 UnitsAt(Decimal value, int scale) {
        // scale must not be below value.Scale(), as WidePower takes no negative exponent.
        return Int512(value.Units()) * WidePower(scale - value.Scale());
    }

    /// Keeps as many decimals as fit. Every try rounds the exact value, never a rounded one.
    std::optional<Decimal> Rounded() const {
        // Rounding 2.349 to 2.35 and that to one decimal would give 2.4; from the exact value it
        // is 2.3.
        for (int kept = std::min(scale, kMaxScale); kept >= 0; --kept) {
            const Int512 rounded = DivideToNearestEven(units, divisor * WidePower(scale - kept));
            if (abs(rounded) < kUnitsLimit) return FromParts(rounded.convert_to<Int128>(), kept);
        }
        return std::nullopt;
    }
};

Decimal::Decimal(float value) : Decimal(OrOverflow(TryFromFloat(value))) {}

std::optional<Decimal> Decimal::TryFromFloat(float value) {
    const float size = std::abs(value);
    if (size == 0) return Decimal();
    // Seven significant digits are kept, so 0.1f, which is slightly more than 0.1, becomes 1000000
    // at scale 7 and then 1 at scale 1. NaN fails this test and is refused below.
    if (size >= kSmallestExactlyScaledFloat && size < kFirstEightDigitNumber) {
        int scale = 0;
        while (scale < kMaxExactFloatScale &&
               size * kDoublePowers[scale] < kDoublePowers[kFloatDigits - 1]) {
            ++scale;
        }
        std::int64_t units = std::llrint(value * kDoublePowers[scale]);
        DropTrailingZeros(units, scale);
        return Decimal(units, scale);
    }
    if (!std::isfinite(value)) return std::nullopt;

    // The value is exactly `mantissa` times two to the power of `exponent`.
    constexpr int kMantissaBits = std::numeric_limits<float>::digits;
    int exponent = 0;
    const int mantissa = static_cast<int>(std::ldexp(std::frexp(value, &exponent), kMantissaBits));
    exponent -= kMantissaBits;
    const Int512 scaled = mantissa * (WidePower(kMaxScale) << std::max(exponent, 0));
    const Int512 divisor = Int512(1) << std::max(-exponent, 0);
    // Grows to the weight of the last of seven digits: 16777216 is rounded in steps of ten to
    // 16777220.
    Int512 lastDigit = 1;
    while (abs(scaled) >= divisor * lastDigit * kPowers[kFloatDigits]) lastDigit *= 10;
    Wide rounded{DivideToNearestEven(scaled, divisor * lastDigit) * lastDigit, kMaxScale};
    DropTrailingZeros(rounded.units, rounded.scale);
    return rounded.Rounded();
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    const bool isNegative = text.starts_with('-');
    if (isNegative || text.starts_with('+')) text.remove_prefix(1);
    // `5.` and `.5` pass, but a point alone does not. The sign does not count towards the length.
    if (text.empty() || text == "." || text.size() > kMaxTextLength) return std::nullopt;
    Wide number;
    bool isAfterPoint = false;
    for (const char character : text) {
        if (character == '.' && !isAfterPoint) {
            isAfterPoint = true;
            continue;
        }
        if (character < '0' || character > '9') return std::nullopt;
        number.units = number.units * 10 + (character - '0');
        if (isAfterPoint) ++number.scale;
    }
    if (isNegative) number.units = -number.units;
    // Surplus decimals are rounded, not refused; nullopt here means that the whole part is too
    // large.
    return number.Rounded();
}

float Decimal::ToFloat() const {
    constexpr Int128 kExactInDouble = Int128{1} << std::numeric_limits<double>::digits;
    // Both operands are exact in a double, so the division rounds once and the cast a second time.
    // That can go wrong only from a halfway value; the text is converted then, with a single
    // rounding.
    if (Abs().Units() < kExactInDouble && Scale() <= kMaxShortPower) {
        const double nearest = static_cast<std::int64_t>(Units()) / kDoublePowers[Scale()];
        if (!IsHalfwayBetweenFloats(nearest)) return static_cast<float>(nearest);
    }
    TextBuffer buffer;
    const std::string_view text = Write(buffer, Units(), Scale());
    float nearest = 0;
    std::from_chars(text.data(), text.data() + text.size(), nearest);
    return nearest;
}

int Decimal::ToInt() const {
    using Limits = std::numeric_limits<int>;
    // Cuts toward zero, so -2.7 gives -2, and a number beyond int gives the nearest limit.
    return static_cast<int>(std::clamp<Int128>(Truncate().Units(), Limits::min(), Limits::max()));
}

std::string Decimal::ToString() const {
    TextBuffer buffer;
    return std::string(Write(buffer, Units(), Scale()));
}

Decimal Decimal::Truncate() const { return FromParts(Units() / kPowers[Scale()], 0); }

Decimal Decimal::Floor() const {
    const Decimal whole = Truncate();
    // -2.5 is cut to -2, which is greater, so the floor is -3.
    return whole > *this ? whole - 1 : whole;
}

Decimal Decimal::Add(Decimal a, Decimal b) {
    const int scale = std::max(a.Scale(), b.Scale());
    Int128 left = a.Units(), right = b.Units();
    // TryAlign has to run first, as it brings left and right to one scale. The wide path starts
    // again from a and b, not from these changed copies.
    if (TryAlign(left, a.Scale(), right, b.Scale()) && Fits(left + right)) {
        return FromParts(left + right, scale);
    }
    return OrOverflow(Wide{Wide::UnitsAt(a, scale) + Wide::UnitsAt(b, scale), scale}.Rounded());
}

Decimal Decimal::Multiply(Decimal a, Decimal b) {
    // Scales add up: 1.5 * 0.25 is 15 * 25 = 375 at scale 3, or 0.375.
    const int scale = a.Scale() + b.Scale();
    if (IsShort(a.Units()) && IsShort(b.Units()) && scale <= kMaxScale) {
        const Int128 product = a.Units() * b.Units();
        if (Fits(product)) return FromParts(product, scale);
    }
    return OrOverflow(Wide{Int512(a.Units()) * Int512(b.Units()), scale}.Rounded());
}

Decimal Decimal::Divide(Decimal a, Decimal b) {
    if (b.Units() == 0) throw std::domain_error("a decimal was divided by zero");
    // Giving a the extra scale of b makes the plain quotient of the units come out at kMaxScale.
    const Wide exact{Wide::UnitsAt(a, kMaxScale + b.Scale()), kMaxScale, b.Units()};
    const Decimal quotient = OrOverflow(exact.Rounded());
    Int128 units = quotient.Units();
    int scale = quotient.Scale();
    // 1 / 8 is cut back from a row of zeros to 0.125, but 6.00 / 2 stays 3.00, since the scale
    // does not fall below the difference of the two.
    DropTrailingZeros(units, scale, std::max(a.Scale() - b.Scale(), 0));
    return FromParts(units, scale);
}

std::strong_ordering Decimal::Compare(Decimal a, Decimal b) {
    Int128 left = a.Units(), right = b.Units();
    // Aligning first makes 1.5 and 1.50 equal, although their units differ.
    if (TryAlign(left, a.Scale(), right, b.Scale())) return left <=> right;
    return Wide::UnitsAt(a, kMaxScale).compare(Wide::UnitsAt(b, kMaxScale)) <=> 0;
}

std::ostream& operator<<(std::ostream& stream, Decimal value) { return stream << value.ToString(); }

}  // namespace zq
