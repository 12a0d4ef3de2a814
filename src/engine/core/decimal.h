#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

/// The number type of the match clock: a signed integer of up to 96 bits, divided by ten to the
/// power of a scale from 0 to 28. Steps of 0.04 add up exactly, so two phones agree on what is due.
///
/// A result with too many digits is rounded to the nearest, halves to the even neighbour, which is
/// the same on both sides of zero. A result that is too large throws std::overflow_error.
class Decimal {
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    template <std::integral Integer>
    constexpr Decimal(Integer whole) : bits(Pack(whole, 0)) {}
    /// `Decimal(4, 2)` is 0.04.
    constexpr Decimal(std::int64_t units, int scale) : bits(Pack(units, scale)) {}
    /// Rounds to 7 significant digits, so 0.04f becomes exactly 0.04.
    explicit Decimal(float value);

    /// Empty where the constructor would throw: use it for a float that another phone sent.
    static std::optional<Decimal> TryFromFloat(float value);
    /// Reads digits with an optional sign and point, such as "-12.50".
    static std::optional<Decimal> Parse(std::string_view text);

    /// The nearest float.
    float ToFloat() const;
    /// Drops the fraction; stops at the ends of the int range.
    int ToInt() const;
    /// With as many decimals as the scale: 0.04 times 25 reads "1.00".
    std::string ToString() const;

    Decimal Truncate() const;
    Decimal Floor() const;
    constexpr Decimal Abs() const { return bits < 0 ? -*this : *this; }

    constexpr Decimal operator-() const { return FromParts(-Units(), Scale()); }

    friend Decimal operator+(Decimal a, Decimal b) {
        const Int128 sum = a.Units() + b.Units();
        return a.Scale() == b.Scale() && Fits(sum) ? FromParts(sum, a.Scale()) : Add(a, b);
    }
    friend Decimal operator-(Decimal a, Decimal b) { return a + -b; }
    friend Decimal operator*(Decimal a, Decimal b) { return Multiply(a, b); }
    /// Throws std::domain_error when `b` is zero.
    friend Decimal operator/(Decimal a, Decimal b) { return Divide(a, b); }
    Decimal& operator+=(Decimal other) { return *this = *this + other; }
    Decimal& operator-=(Decimal other) { return *this = *this - other; }
    Decimal& operator*=(Decimal other) { return *this = *this * other; }
    Decimal& operator/=(Decimal other) { return *this = *this / other; }

    /// By value: 1.0 equals 1.00.
    friend std::weak_ordering operator<=>(Decimal a, Decimal b) {
        return a.Scale() == b.Scale() ? a.bits <=> b.bits : Compare(a, b);
    }
    friend bool operator==(Decimal a, Decimal b) { return (a <=> b) == 0; }

    friend std::ostream& operator<<(std::ostream& stream, Decimal value);

private:
    using Int128 = __int128;
    struct Wide;

    static constexpr int kScaleBits = 8;
    static constexpr Int128 kUnitsLimit = Int128{1} << 96;

    static constexpr Int128 Pack(Int128 units, int scale) { return (units << kScaleBits) | scale; }
    static constexpr bool Fits(Int128 units) { return -kUnitsLimit < units && units < kUnitsLimit; }
    static constexpr Decimal FromParts(Int128 units, int scale) {
        Decimal result;
        result.bits = Pack(units, scale);
        return result;
    }
    static Decimal Add(Decimal a, Decimal b);
    static Decimal Multiply(Decimal a, Decimal b);
    static Decimal Divide(Decimal a, Decimal b);
    static std::strong_ordering Compare(Decimal a, Decimal b);

    constexpr Int128 Units() const { return bits >> kScaleBits; }
    constexpr int Scale() const { return static_cast<std::uint8_t>(bits); }

    Int128 bits = 0;  // The units above the scale, so that a decimal travels in two registers.
};

}  // namespace zq
