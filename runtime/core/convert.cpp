/*
 * Converts text to numbers, and numbers, dates and blobs to and from text. The lenient functions
 * try the exact decimal grammar first and the double grammar second, then narrow to the integer
 * width through a range check that gives 0. The double scanner copies the characters it accepts
 * into a plain string without commas and leaves the arithmetic to Qt. Formatting runs through
 * Decimal masks, with the shortest double text where no mask applies. No function keeps state
 * between calls.
 */
#include "runtime/core/convert.h"

#include <cmath>
#include <limits>

#include "runtime/core/datetime.h"
#include "runtime/core/masks.h"

namespace rt {

namespace {

// The integer a lenient conversion gives, truncated toward zero; nullopt for non-numbers and
// numbers beyond 64 bits.
std::optional<long long> lenientInteger(const QString& s) {
    // The decimal goes first because a double holds every whole number exactly only up to 2^53;
    // longer ones would lose their last digits.
    if (const auto d = parseDecimal(s, Thousands::Loose))
        return d->toLongLong();
    if (const auto f = parseDouble(s, Thousands::Loose)) {
        const double t = std::trunc(*f);
        // The upper bound is exclusive: 2^63 is an exact double but one more than a long long
        // holds, and casting a value out of range is undefined behaviour.
        if (t >= -9223372036854775808.0 && t < 9223372036854775808.0)
            return static_cast<long long>(t);
    }
    return std::nullopt;
}

// The limits are compared as long long, so a signed value is never converted to unsigned first:
// "-1" gives 0 for uint32_t, not 4294967295, and "40000" gives 0 for int16_t.
template <typename T> T lenientOfWidth(const QString& s) {
    const auto v = lenientInteger(s);
    if (!v || *v < static_cast<long long>(std::numeric_limits<T>::min()) ||
        *v > static_cast<long long>(std::numeric_limits<T>::max()))
        return 0;
    return static_cast<T>(*v);
}

} // namespace

std::optional<Decimal> parseDecimal(const QString& s, Thousands rule) {
    return Decimal::parse(s, rule);
}

std::optional<double> parseDouble(const QString& text, Thousands rule) {
    const QString s = text.trimmed();
    // Grouped has its comma positions settled here, because the scan below only asks that a digit
    // stands before each comma: under Loose "1,2,3" reads as 123.
    if (rule == Thousands::Grouped && !hasThousandsGroups(s))
        return std::nullopt;
    QString plain;
    plain.reserve(s.size());
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == u'-' || s[i] == u'+'))
        plain += s[i++];
    int digits = 0;
    bool lastWasDigit = false;
    bool inFraction = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            plain += c;
            ++digits;
            lastWasDigit = true;
        } else if (c == u',' && !inFraction && lastWasDigit) {
            // The comma is dropped, and clearing the flag makes a second comma right after it stop
            // the scan.
            lastWasDigit = false;
        } else if (c == u'.' && !inFraction && (lastWasDigit || digits == 0)) {
            // A point may open the number (".5") or follow a digit, but not a comma; once it is
            // seen, commas are refused too.
            plain += c;
            inFraction = true;
            lastWasDigit = false;
        } else {
            break;
        }
    }
    // Refuses "", "." and "12," while "12." passes, since a point with no digits after it still
    // leaves a whole number.
    if (digits == 0 || (!lastWasDigit && !inFraction))
        return std::nullopt;
    // "1.5e3" gives 1500; a bare "1.5e" has no exponent digits and is refused as a whole, not read
    // as 1.5.
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        plain += u'e';
        ++i;
        if (i < n && (s[i] == u'-' || s[i] == u'+'))
            plain += s[i++];
        int expDigits = 0;
        for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i, ++expDigits)
            plain += s[i];
        if (expDigits == 0)
            return std::nullopt;
    }
    // The scan stopped before the end, so something other than a number follows, as in "12abc".
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double d = plain.toDouble(&ok); // C locale whatever the machine's
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

int toLong(const QString& s) {
    return lenientOfWidth<int32_t>(s);
}
int16_t toInteger(const QString& s) {
    return lenientOfWidth<int16_t>(s);
}
long long toLong64(const QString& s) {
    return lenientInteger(s).value_or(0);
}
uint32_t toULong(const QString& s) {
    return lenientOfWidth<uint32_t>(s);
}

Decimal toDec(const QString& s) {
    if (const auto d = parseDecimal(s, Thousands::Loose))
        return *d;
    if (const auto f = parseDouble(s, Thousands::Loose))
        return Decimal::fromDouble(*f);
    return Decimal();
}

double toDouble(const QString& s) {
    return parseDouble(s, Thousands::Loose).value_or(0.0);
}

// True does not promise that a narrower conversion keeps the value: "40000" is a number, yet
// toInteger gives 0 for it.
bool isNumber(const QString& s) {
    return parseDouble(s, Thousands::Loose).has_value();
}

namespace {

// A number converted to an integer width; non-numbers through the lenient text rule. A value
// that does not fit gives 0, as the text functions do.
template <typename T> T integerOf(const Value& v) {
    long long n = 0;
    if (v.isString()) {
        return lenientOfWidth<T>(v.toString());
    }
    n = v.toLongLong();
    if (n < static_cast<long long>(std::numeric_limits<T>::min()) ||
        n > static_cast<long long>(std::numeric_limits<T>::max()))
        return 0;
    return static_cast<T>(n);
}

} // namespace

Value toLongValue(const Value& v) {
    if (v.isNull())
        return Value::null(Value::Type::Int32);
    return Value(int(integerOf<int32_t>(v)));
}

Value toIntegerValue(const Value& v) {
    if (v.isNull())
        return Value::null(Value::Type::Int16);
    return Value::fromInt16(integerOf<int16_t>(v));
}

Value toLong64Value(const Value& v) {
    if (v.isNull())
        return Value::null(Value::Type::Int64);
    return Value(v.toLongLong());
}

Value toDecValue(const Value& v) {
    if (v.isNull())
        return Value::null(Value::Type::Decimal);
    return Value(v.toDecimal());
}

Value toDoubleValue(const Value& v) {
    if (v.isNull())
        return Value::null(Value::Type::Double);
    return Value(v.toDouble());
}

QString numberToString(double d) {
    if (std::isnan(d))
        return QStringLiteral("nan");
    if (std::isinf(d))
        return d < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    // Negative zero also compares equal to 0.0, so "-0" is never written.
    if (d == 0.0)
        return QStringLiteral("0");
    // Shortest digits that read back as the same double, written without an exponent in the
    // range people type numbers in.
    const QString e = QString::number(d, 'e', QLocale::FloatingPointShortest);
    // 123.45 arrives as "1.2345e+02": the exponent is 2 and, once sign and point are removed, the
    // digits are "12345".
    const int ePos = e.indexOf(u'e');
    const int exponent = e.mid(ePos + 1).toInt();
    QString digits = e.left(ePos);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    digits.remove(u'.');
    // 0.0000001 (exponent -7) is still written out, while 1e21 keeps its exponent form.
    if (exponent < -7 || exponent >= 21)
        return e;
    QString out;
    // The number of digits before the point. 123.45 has 3 and splits into "123" and "45"; 0.00123
    // has -2, giving "0." with two zeros before "123"; 1200 has digits "12" and 4 places, so two
    // zeros are added.
    const int intDigits = exponent + 1;
    if (intDigits <= 0) {
        out = QStringLiteral("0.") + QString(-intDigits, u'0') + digits;
    } else if (intDigits >= digits.size()) {
        out = digits + QString(intDigits - digits.size(), u'0');
    } else {
        out = digits.left(intDigits) + u'.' + digits.mid(intDigits);
    }
    return negative ? u'-' + out : out;
}

QString formatNumber(const Decimal& d, const QString& mask) {
    return d.format(mask);
}

QString formatNumber(double d, const QString& mask) {
    // Beyond 10^38 there is no decimal to show it through.
    if (mask.isEmpty() || !Decimal::canHold(d))
        return numberToString(d);
    return Decimal::fromDouble(d).format(mask);
}

QString formatNumber(const Value& v, const QString& mask) {
    if (v.isNull())
        return QString();
    if (v.type() == Value::Type::Double)
        return formatNumber(v.toDouble(), mask);
    if (v.isNumber())
        return v.toDecimal().format(mask);
    if (v.isString()) {
        // The default Grouped rule applies here, stricter than the Loose one of the conversions;
        // text it refuses is shown as it stands.
        if (const auto d = parseDecimal(v.toString()))
            return d->format(mask);
    }
    return v.toString();
}

QString formatValue(const Value& v, const QString& format) {
    if (v.isNull())
        return QString();
    switch (v.type()) {
    case Value::Type::Date:
        // An empty format has to take the one-argument call, whose default applies; passed on as
        // it is, it would print nothing.
        return format.isEmpty() ? formatDate(v.toDate()) : formatDate(v.toDate(), format);
    case Value::Type::DateTime:
        return format.isEmpty() ? formatDateTime(v.toDateTime())
                                : formatDateTime(v.toDateTime(), format);
    case Value::Type::Time:
        return format.isEmpty() ? formatTime(v.toTime()) : formatTime(v.toTime(), format);
    case Value::Type::String:
        // Without an "@" the format is not meant for text, so a number or date mask leaves a
        // string unchanged.
        return format.contains(u'@') ? formatString(v.toString(), format) : v.toString();
    default:
        if (v.isNumber() && !format.isEmpty())
            return formatNumber(v, format);
        return v.toString();
    }
}

QString stringFromBlob(const QByteArray& b, TextEncoding enc) {
    switch (enc) {
    case TextEncoding::Utf16LE: {
        QString out;
        out.reserve(b.size() / 2);
        // Low byte first. An odd last byte is dropped, and the uchar casts keep bytes from 0x80 up
        // from turning negative and filling the high bits where char is signed.
        for (qsizetype i = 0; i + 1 < b.size(); i += 2)
            out += QChar(char16_t(uchar(b[i]) | (uchar(b[i + 1]) << 8)));
        return out;
    }
    case TextEncoding::Utf8:
        return QString::fromUtf8(b);
    case TextEncoding::Ansi:
        return QString::fromLatin1(b);
    }
    return QString();
}

QByteArray blobFromString(const QString& s, TextEncoding enc) {
    switch (enc) {
    case TextEncoding::Utf16LE: {
        QByteArray out;
        out.reserve(s.size() * 2);
        // Surrogate pairs go out as two units. No byte-order mark is written, and stringFromBlob
        // does not strip one either.
        for (QChar c : s) {
            out += char(c.unicode() & 0xff);
            out += char(c.unicode() >> 8);
        }
        return out;
    }
    case TextEncoding::Utf8:
        return s.toUtf8();
    case TextEncoding::Ansi:
        // One byte per character, so characters beyond U+00FF do not survive a round trip.
        return s.toLatin1();
    }
    return QByteArray();
}

} // namespace rt
