#include "runtime/core/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QStringList>

namespace rt {

namespace {

using u128 = unsigned __int128;

constexpr int kMaxDigits = 38; // every mantissa of up to 38 digits fits in 128 bits

// 10^n for n in 0..38, computed once.
const __int128* powersOfTen() {
    static const auto table = [] {
        static __int128 p[kMaxDigits + 1];
        p[0] = 1;
        for (int i = 1; i <= kMaxDigits; ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    return table;
}

__int128 pow10(int n) {
    return powersOfTen()[n];
}

u128 magnitude(__int128 v) {
    return v < 0 ? u128(0) - u128(v) : u128(v);
}

// Signed value of a magnitude, nullopt when it does not fit.
std::optional<__int128> fromMagnitude(u128 mag, bool negative) {
    constexpr u128 kMaxPositive = (u128(1) << 127) - 1;
    if (!negative) {
        if (mag > kMaxPositive)
            return std::nullopt;
        return __int128(mag);
    }
    if (mag > kMaxPositive + 1)
        return std::nullopt;
    return __int128(u128(0) - mag);
}

std::optional<__int128> timesPow10(__int128 v, int n) {
    if (n < 0 || n > kMaxDigits)
        return v == 0 ? std::optional<__int128>(0) : std::nullopt;
    __int128 r;
    if (__builtin_mul_overflow(v, pow10(n), &r))
        return std::nullopt;
    return r;
}

// v / 10^n rounded half away from zero (n >= 0).
__int128 divPow10Round(__int128 v, int n) {
    if (n == 0)
        return v;
    if (n > kMaxDigits)
        return 0;
    const u128 mag = magnitude(v);
    const u128 p = u128(pow10(n));
    u128 q = mag / p;
    const u128 r = mag % p;
    if (r >= p - r)
        ++q;
    return v < 0 ? -__int128(q) : __int128(q);
}

__int128 divPow10Trunc(__int128 v, int n) {
    if (n == 0)
        return v;
    if (n > kMaxDigits)
        return 0;
    return v / pow10(n);
}

QString magnitudeDigits(u128 mag) {
    if (mag == 0)
        return QStringLiteral("0");
    char buf[48];
    int i = 47;
    buf[i] = '\0';
    while (mag > 0) {
        buf[--i] = char('0' + int(mag % 10));
        mag /= 10;
    }
    return QString::fromLatin1(buf + i);
}

bool isPlaceholder(QChar c) {
    return c == u'#' || c == u'0';
}

// The numeric body of a mask section: placeholders, grouping commas and one point.
struct NumberMask {
    QString prefix;
    QString suffix;
    QString intPart;
    QString fracPart;
    bool literal = false; // "#-##-###": digits dealt into positions with literal separators
    QString body;
};

NumberMask splitMask(const QString& section) {
    NumberMask m;
    int first = -1;
    int last = -1;
    for (int i = 0; i < section.size(); ++i) {
        if (isPlaceholder(section[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        m.prefix = section;
        return m;
    }
    // A leading ".##" belongs to the body.
    if (first > 0 && section[first - 1] == u'.')
        --first;
    m.prefix = section.left(first);
    m.suffix = section.mid(last + 1);
    m.body = section.mid(first, last - first + 1);
    int points = 0;
    for (QChar c : m.body) {
        if (c == u'.')
            ++points;
        else if (!isPlaceholder(c) && c != u',')
            m.literal = true;
    }
    if (points > 1)
        m.literal = true;
    if (!m.literal) {
        const int dot = m.body.indexOf(u'.');
        m.intPart = dot < 0 ? m.body : m.body.left(dot);
        m.fracPart = dot < 0 ? QString() : m.body.mid(dot + 1);
    }
    return m;
}

QString groupDigits(const QString& digits) {
    QString out;
    const int n = digits.size();
    out.reserve(n + n / 3);
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

// Digits of a non-negative integer dealt into the positions of "#-##-###" from the right;
// unused leading "#" positions and the separators before them are dropped, "0" positions are
// filled with zeros, and digits that do not fit go in front.
QString formatLiteralMask(const QString& digits, const QString& body) {
    QString out;
    int d = digits.size() - 1;
    int keepFrom = body.size(); // first body index still shown
    QString built(body);
    for (int i = body.size() - 1; i >= 0; --i) {
        const QChar c = body[i];
        if (c == u'#') {
            if (d >= 0) {
                built[i] = digits[d--];
                keepFrom = i;
            } else {
                built[i] = QChar(0);
            }
        } else if (c == u'0') {
            built[i] = d >= 0 ? digits[d--] : QChar(u'0');
            keepFrom = i;
        }
    }
    QString head = d >= 0 ? digits.left(d + 1) : QString();
    for (int i = keepFrom; i < built.size(); ++i) {
        if (!built[i].isNull())
            out += built[i];
    }
    return head + out;
}

int fractionPositions(const NumberMask& m) {
    return int(std::count_if(m.fracPart.begin(), m.fracPart.end(), isPlaceholder));
}

bool hasPercent(const NumberMask& m) {
    return m.prefix.contains(u'%') || m.suffix.contains(u'%');
}

// `v` rounds to zero at the precision `section` shows.
bool shownAsZero(const Decimal& v, const QString& section) {
    const NumberMask m = splitMask(section);
    if (m.body.isEmpty())
        return v.isZero();
    const Decimal scaled = hasPercent(m) ? v.mul(Decimal(100)).value_or(v) : v;
    return scaled.round(m.literal ? 0 : fractionPositions(m)).isZero();
}

// The decimal of the shortest digits that read back as `x` (at most 17: "9.007199254740992e+15"),
// when it has a scale of at most 18 and fits 128 bits.
std::optional<Decimal> shortestDigits(double x) {
    char buf[40];
    const char* end =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific).ptr;
    __int128 digits = 0;
    int count = 0;
    const char* c = buf;
    for (; c < end && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') {
            digits = digits * 10 + (*c - '0');
            ++count;
        }
    if (x < 0)
        digits = -digits;
    // to_chars writes no terminator: the exponent is read from the characters it wrote only.
    int exponent = 0;
    if (c < end) {
        const char* e = c + 1;
        if (e < end && *e == '+')
            ++e;
        std::from_chars(e, end, exponent);
    }
    const int scale = count - 1 - exponent;
    if (scale >= 0 && scale <= Decimal::kMaxScale)
        return Decimal::fromMantissa(digits, scale);
    if (scale < 0)
        if (const auto m = timesPow10(digits, -scale))
            return Decimal::fromMantissa(*m, 0);
    return std::nullopt;
}

} // namespace

bool hasThousandsGroups(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    int group = 0; // digits since the start or the last ","
    bool comma = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == u',') {
            // The first group has one to three digits, every later one exactly three.
            if (group == 0 || group > 3 || (comma && group != 3))
                return false;
            comma = true;
            group = 0;
        } else if (c >= u'0' && c <= u'9') {
            ++group;
        } else {
            break; // the point, an exponent or the end of the number
        }
    }
    return !comma || group == 3;
}

Decimal::Decimal(long long v) : m_(v), scale_(0) {}

Decimal Decimal::fromMantissa(__int128 mantissa, int scale) {
    Decimal d;
    if (scale < 0) {
        d.m_ = timesPow10(mantissa, -scale).value_or(0);
        d.scale_ = 0;
    } else if (scale > kMaxScale) {
        d.m_ = divPow10Round(mantissa, scale - kMaxScale);
        d.scale_ = kMaxScale;
    } else {
        d.m_ = mantissa;
        d.scale_ = scale;
    }
    return d;
}

bool Decimal::canHold(double d) {
    return std::isfinite(d) && std::fabs(d) < 1e38;
}

Decimal Decimal::fromDouble(double v) {
    if (!std::isfinite(v) || v == 0.0)
        return Decimal();
    // "%.14e" gives exactly 15 significant digits: d.dddddddddddddde±x.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    const char* p = buf;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    __int128 mant = 0;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            mant = mant * 10 + (*p - '0');
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    if (negative)
        mant = -mant;
    const int shift = exponent - 14; // value = mant * 10^shift
    if (shift >= 0) {
        const auto m = timesPow10(mant, shift);
        if (!m)
            return Decimal(); // beyond 10^38: not a money amount
        return fromMantissa(*m, 0);
    }
    return fromMantissa(mant, -shift).normalized();
}

std::optional<Decimal> Decimal::parse(const QString& text, Thousands rule) {
    const QString s = text.trimmed();
    if (rule == Thousands::Grouped && !hasThousandsGroups(s))
        return std::nullopt;
    int i = 0;
    const int n = s.size();
    bool negative = false;
    if (i < n && (s[i] == u'-' || s[i] == u'+')) {
        negative = s[i] == u'-';
        ++i;
    }
    u128 mag = 0;
    int scale = 0;
    int digits = 0;
    int fracDigits = 0;
    bool inFraction = false;
    bool lastWasDigit = false;
    bool roundUp = false;
    bool pastScale = false;
    constexpr u128 kLimit = (u128(1) << 127) / 10;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            const int digit = c.unicode() - '0';
            ++digits;
            lastWasDigit = true;
            if (inFraction) {
                ++fracDigits;
                if (fracDigits > kMaxScale) {
                    // Digits beyond the widest scale round the last kept one.
                    if (!pastScale)
                        roundUp = digit >= 5;
                    pastScale = true;
                    continue;
                }
                ++scale;
            }
            if (mag > kLimit)
                return std::nullopt;
            mag = mag * 10 + u128(digit);
        } else if (c == u',' && !inFraction && lastWasDigit) {
            lastWasDigit = false; // a separator must sit between digits
        } else if (c == u'.' && !inFraction && (lastWasDigit || digits == 0)) {
            inFraction = true;
            lastWasDigit = false;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (!lastWasDigit && !inFraction)
        return std::nullopt; // trailing ","
    if (roundUp)
        ++mag;
    const auto m = fromMagnitude(mag, negative);
    if (!m)
        return std::nullopt;
    Decimal d;
    d.m_ = *m;
    d.scale_ = scale;
    return d;
}

std::optional<Decimal> Decimal::add(const Decimal& o) const {
    const int scale = std::max(scale_, o.scale_);
    const auto a = timesPow10(m_, scale - scale_);
    const auto b = timesPow10(o.m_, scale - o.scale_);
    if (!a || !b)
        return std::nullopt;
    __int128 r;
    if (__builtin_add_overflow(*a, *b, &r))
        return std::nullopt;
    return fromMantissa(r, scale);
}

std::optional<Decimal> Decimal::sub(const Decimal& o) const {
    const int scale = std::max(scale_, o.scale_);
    const auto a = timesPow10(m_, scale - scale_);
    const auto b = timesPow10(o.m_, scale - o.scale_);
    if (!a || !b)
        return std::nullopt;
    __int128 r;
    if (__builtin_sub_overflow(*a, *b, &r))
        return std::nullopt;
    return fromMantissa(r, scale);
}

std::optional<Decimal> Decimal::mul(const Decimal& o) const {
    __int128 r;
    if (!__builtin_mul_overflow(m_, o.m_, &r))
        return fromMantissa(r, scale_ + o.scale_);
    // Trailing zeros of the fractions may be what makes the product too wide.
    const Decimal a = normalized();
    const Decimal b = o.normalized();
    if (__builtin_mul_overflow(a.m_, b.m_, &r))
        return std::nullopt;
    return fromMantissa(r, a.scale_ + b.scale_);
}

std::optional<Decimal> Decimal::div(const Decimal& o, int scale) const {
    if (o.m_ == 0)
        return std::nullopt;
    scale = std::clamp(scale, 0, kMaxScale);
    // this / o = (m_ / o.m_) * 10^(o.scale_ - scale_); the result mantissa carries `scale`.
    const int e = o.scale_ - scale_ + scale;
    const bool negative = (m_ < 0) != (o.m_ < 0);
    u128 num = magnitude(m_);
    u128 den = magnitude(o.m_);
    if (e < 0) {
        const auto d = timesPow10(__int128(den), -e);
        if (!d)
            return fromMantissa(0, scale); // divisor beyond 10^38 times the dividend
        den = u128(*d);
    }
    u128 q = num / den;
    u128 r = num % den;
    constexpr u128 kMax = (u128(1) << 127);
    for (int i = 0; i < e; ++i) {
        // Next digit of r * 10 / den without forming r * 10 (den may be near 2^127).
        u128 acc = 0;
        int digit = 0;
        for (int k = 0; k < 10; ++k) {
            acc += r;
            if (acc >= den) {
                acc -= den;
                ++digit;
            }
        }
        r = acc;
        if (q > (kMax - u128(digit)) / 10)
            return std::nullopt;
        q = q * 10 + u128(digit);
    }
    if (r >= den - r)
        ++q;
    const auto m = fromMagnitude(q, negative);
    if (!m)
        return std::nullopt;
    return fromMantissa(*m, scale);
}

Decimal Decimal::operator-() const {
    Decimal d = *this;
    d.m_ = -m_;
    return d;
}

Decimal Decimal::abs() const {
    return m_ < 0 ? -*this : *this;
}

Decimal Decimal::round(int digits) const {
    if (digits >= scale_)
        return *this;
    if (digits >= 0)
        return fromMantissa(divPow10Round(m_, scale_ - digits), digits);
    // Round(1234, -2) = 1200: round to tens, hundreds ... and keep no fraction.
    const __int128 r = divPow10Round(m_, scale_ - digits);
    return fromMantissa(timesPow10(r, -digits).value_or(0), 0);
}

std::optional<Decimal> Decimal::roundChecked(int digits) const {
    if (digits >= 0)
        return round(digits);
    const __int128 r = divPow10Round(m_, scale_ - digits);
    const auto m = timesPow10(r, -digits);
    if (!m)
        return std::nullopt;
    return fromMantissa(*m, 0);
}

Decimal Decimal::truncate(int digits) const {
    if (digits >= scale_)
        return *this;
    if (digits >= 0)
        return fromMantissa(divPow10Trunc(m_, scale_ - digits), digits);
    const __int128 r = divPow10Trunc(m_, scale_ - digits);
    return fromMantissa(timesPow10(r, -digits).value_or(0), 0);
}

std::optional<Decimal> Decimal::rescaled(int scale) const {
    if (scale < 0 || scale > kMaxScale)
        return std::nullopt;
    if (scale <= scale_)
        return round(scale);
    const auto m = timesPow10(m_, scale - scale_);
    if (!m)
        return std::nullopt;
    return fromMantissa(*m, scale);
}

Decimal Decimal::normalized() const {
    Decimal d = *this;
    if (d.m_ == 0) {
        d.scale_ = 0;
        return d;
    }
    while (d.scale_ > 0 && d.m_ % 10 == 0) {
        d.m_ /= 10;
        --d.scale_;
    }
    return d;
}

int Decimal::compare(const Decimal& o) const {
    if (scale_ == o.scale_)
        return m_ < o.m_ ? -1 : (m_ > o.m_ ? 1 : 0);
    const int scale = std::max(scale_, o.scale_);
    const auto a = timesPow10(m_, scale - scale_);
    const auto b = timesPow10(o.m_, scale - o.scale_);
    // Widening that overflows means that side is beyond any value of the other.
    if (!a)
        return m_ < 0 ? -1 : 1;
    if (!b)
        return o.m_ < 0 ? 1 : -1;
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

int Decimal::compare(double x) const {
    const int sx = x > 0 ? 1 : (x < 0 ? -1 : 0);
    if (sign() != sx)
        return sign() < sx ? -1 : 1;
    if (sx == 0)
        return 0;
    if (std::isinf(x))
        return -sx;
    if (const auto shown = shortestDigits(x))
        return compare(*shown);
    // Beyond the decimals' range or finer than their scale: the double's exact binary value.
    // |x| = M * 2^e exactly, M an integer below 2^53; |this| = |m_| / 10^scale_. Compare
    // |m_| with M * 5^scale_ * 2^(scale_ + e), which needs at most 95 bits before the shift.
    int e2 = 0;
    const double fraction = std::frexp(std::fabs(x), &e2);
    const u128 p = u128(std::ldexp(fraction, 53)) * u128(pow10(scale_) >> scale_);
    const int shift = scale_ + e2 - 53;
    const u128 mag = magnitude(m_);
    int c = 0;
    if (shift >= 0) {
        if (shift >= 128 || (shift > 0 && (p >> (128 - shift)) != 0))
            c = -1; // |x| scaled is beyond 128 bits
        else {
            const u128 r = p << shift;
            c = mag < r ? -1 : (mag > r ? 1 : 0);
        }
    } else {
        const int q = -shift;
        const u128 whole = q >= 128 ? 0 : p >> q;
        const bool rest = q >= 128 ? p != 0 : (p & ((u128(1) << q) - 1)) != 0;
        c = mag < whole ? -1 : (mag > whole ? 1 : (rest ? -1 : 0));
    }
    return sx > 0 ? c : -c;
}

double Decimal::toDouble() const {
    // Both operands exact in a double: one division is correctly rounded.
    constexpr __int128 kExact = __int128(1) << 53;
    if (m_ > -kExact && m_ < kExact && scale_ <= 22) {
        static constexpr double kPow[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        return double(static_cast<long long>(m_)) / kPow[scale_];
    }
    return std::strtod(toString().toLatin1().constData(), nullptr);
}

std::optional<long long> Decimal::toLongLong() const {
    const __int128 v = divPow10Trunc(m_, scale_);
    if (v > std::numeric_limits<long long>::max() || v < std::numeric_limits<long long>::min())
        return std::nullopt;
    return static_cast<long long>(v);
}

QString Decimal::toString() const {
    QString digits = magnitudeDigits(magnitude(m_));
    if (scale_ > 0) {
        if (digits.size() <= scale_)
            digits = QString(scale_ - digits.size() + 1, u'0') + digits;
        digits.insert(digits.size() - scale_, u'.');
    }
    return m_ < 0 ? u'-' + digits : digits;
}

QString Decimal::format(const QString& mask) const {
    if (mask.isEmpty() || mask.compare(QLatin1String("[General]"), Qt::CaseInsensitive) == 0 ||
        mask.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return toString();
    // Sections: positive;negative;zero. A negative section shows the magnitude, its own
    // literals telling the sign, as in "#,##0.00;(#,##0.00)".
    const QStringList sections = mask.split(u';');
    QString section = sections[0];
    Decimal value = *this;
    bool showMinus = true;
    if (sign() < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        section = sections[1];
        value = abs();
        showMinus = false;
    }
    // The section follows the value as shown: -0.001 through "0.00;(0.00)" is a zero, not
    // "(0.00)", and takes the zero section where there is one.
    if (isZero() || shownAsZero(value, section)) {
        if (sections.size() > 2 && !sections[2].isEmpty()) {
            section = sections[2];
            value = Decimal();
        } else {
            section = sections[0];
            value = abs();
        }
        showMinus = true;
    }

    NumberMask m = splitMask(section);
    if (m.body.isEmpty())
        return m.prefix; // a section of literals only
    if (hasPercent(m))
        value = value.mul(Decimal(100)).value_or(value);

    if (m.literal) {
        const Decimal whole = value.round(0);
        QString digits = magnitudeDigits(magnitude(divPow10Trunc(whole.m_, whole.scale_)));
        if (digits == QLatin1String("0"))
            digits.clear();
        QString out = formatLiteralMask(digits, m.body);
        if (whole.sign() < 0 && showMinus)
            out.prepend(u'-');
        return m.prefix + out + m.suffix;
    }

    const int fracPositions = fractionPositions(m);
    const Decimal rounded = value.round(fracPositions);
    const u128 mag = magnitude(rounded.m_);
    const u128 unit = u128(pow10(rounded.scale_));
    QString intDigits = magnitudeDigits(mag / unit);
    QString fracDigits;
    if (rounded.scale_ > 0) {
        fracDigits = magnitudeDigits(mag % unit);
        fracDigits = QString(rounded.scale_ - fracDigits.size(), u'0') + fracDigits;
    }
    fracDigits = fracDigits.leftJustified(fracPositions, u'0');

    // Integer part: "0" positions are forced digits counted from the point leftwards.
    const int forced = int(m.intPart.count(u'0'));
    if (intDigits == QLatin1String("0"))
        intDigits.clear();
    if (intDigits.size() < forced)
        intDigits = QString(forced - intDigits.size(), u'0') + intDigits;
    // Fraction: "0" forced, trailing "#" only when significant.
    int keep = fracDigits.size();
    for (int i = fracPositions - 1; i >= 0; --i) {
        int pos = -1;
        int seen = 0;
        for (int k = 0; k < m.fracPart.size(); ++k) {
            if (isPlaceholder(m.fracPart[k])) {
                if (seen == i)
                    pos = k;
                ++seen;
            }
        }
        if (m.fracPart[pos] == u'#' && fracDigits[i] == u'0')
            keep = i;
        else
            break;
    }
    fracDigits.truncate(keep);
    if (intDigits.isEmpty() && fracDigits.isEmpty())
        intDigits = QStringLiteral("0");

    QString out = m.intPart.contains(u',') ? groupDigits(intDigits) : intDigits;
    if (!fracDigits.isEmpty())
        out += u'.' + fracDigits;
    if (rounded.sign() < 0 && showMinus)
        out.prepend(u'-');
    return m.prefix + out + m.suffix;
}

} // namespace rt
