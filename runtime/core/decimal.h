#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QString>

namespace rt {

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
    // Parses "123", "-1,234.56", " 0.125 " ("." point, "," thousands between digits; no
    // exponent). nullopt when not a number or beyond 128 bits; more than 18 fraction digits
    // are rounded half away from zero.
    static std::optional<Decimal> parse(const QString& text);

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
