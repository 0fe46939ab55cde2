#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QString>
#include <QStringView>

namespace rt {

// Where "," may stand in a number text. A value typed, set from text or imported takes it only
// between groups of exactly three digits left of the point ("1,500.50"), so a decimal comma
// ("2,50") is refused rather than read as a hundred times the amount; the lenient conversions of
// the scripts take it between any digits ("20,450" and "2,50" alike).
enum class Thousands { Grouped, Loose };

// The integer part of `text` (sign, digits and "," up to the point or an exponent) has its ","
// only between groups of three digits: "1,500.50" and "1500.50" yes, "2,50", "1,0000" no.
bool hasThousandsGroups(QStringView text);

// Exact decimal number: a signed 128-bit mantissa and a scale of 0..18 digits after the point.
// Money is never carried through double; arithmetic that would not fit is an error: the
// checked functions answer std::nullopt, never a wrapped value. A product or quotient finer
// than 18 digits is rounded half away from zero at the 18th.
class Decimal {
public:
    static constexpr int kMaxScale = 18;

    Decimal() = default;  // 0 with scale 0
    Decimal(long long v); // NOLINT: implicit from integers is convenient and exact
    static Decimal fromMantissa(__int128 mantissa, int scale);
    // Exact decimal of a double rounded to 15 significant digits (0.1 -> 0.1, 1.005 -> 1.005),
    // trailing zeros dropped; NaN, infinities and magnitudes beyond 10^38 give 0.
    static Decimal fromDouble(double d);
    // fromDouble keeps the double's value: finite and below 10^38 in magnitude.
    static bool canHold(double d);
    // Parses "123", "-1,234.56", " 0.125 " ("." point, "," thousands as `rule` says; no
    // exponent). nullopt when not a number or beyond 128 bits; more than 18 fraction digits
    // are rounded half away from zero.
    static std::optional<Decimal> parse(const QString& text, Thousands rule = Thousands::Grouped);

    __int128 mantissa() const { return m_; }
    int scale() const { return scale_; }
    bool isZero() const { return m_ == 0; }
    int sign() const { return m_ > 0 ? 1 : (m_ < 0 ? -1 : 0); }

    // Checked arithmetic: nullopt on overflow or division by zero.
    std::optional<Decimal> add(const Decimal& o) const;
    std::optional<Decimal> sub(const Decimal& o) const;
    std::optional<Decimal> mul(const Decimal& o) const;
    // Quotient carried to `scale` digits, rounded half away from zero.
    std::optional<Decimal> div(const Decimal& o, int scale = kMaxScale) const;

    Decimal operator-() const;
    Decimal abs() const;
    // Half away from zero: round(2.345, 2) = 2.35, round(-2.345, 2) = -2.35.
    Decimal round(int digits) const;
    // The same, nullopt when the rounded value no longer fits (round(1.7e38, -37)).
    std::optional<Decimal> roundChecked(int digits) const;
    Decimal truncate(int digits) const;
    // Same value with `scale` digits (pads with zeros, or rounds when shortening).
    std::optional<Decimal> rescaled(int scale) const;
    // Drops trailing zeros of the fraction.
    Decimal normalized() const;

    int compare(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return compare(o) == 0; }
    bool operator!=(const Decimal& o) const { return compare(o) != 0; }
    bool operator<(const Decimal& o) const { return compare(o) < 0; }
    bool operator<=(const Decimal& o) const { return compare(o) <= 0; }
    bool operator>(const Decimal& o) const { return compare(o) > 0; }
    bool operator>=(const Decimal& o) const { return compare(o) >= 0; }
    // Order against a double taken as the decimal it stands for, its shortest round-trip digits
    // (what String() shows): 9007199254740993 is above the double 9007199254740992 and 0.1
    // equals the double 0.1; never through a rounding of either side to 15 digits or to double.
    // Infinities order beyond every decimal; `x` is not NaN.
    int compare(double x) const;

    double toDouble() const;
    // Integer part (truncated toward zero); nullopt when it does not fit.
    std::optional<long long> toLongLong() const;
    // Plain text: "." point, no separators, keeps the scale's digits ("1.50", "-0.125").
    QString toString() const;
    // Display with a mask such as "###,###,##0.00", "0.00", "#,##0", "00", "#-##-###"; the
    // grammar is described at rt::formatNumber (convert.h).
    QString format(const QString& mask) const;

private:
    __int128 m_ = 0;
    int scale_ = 0;
};

} // namespace rt
