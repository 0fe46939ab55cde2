/*
 * Evaluates a parsed expression tree for one row and yields a value or a fault message. evaluate
 * and holds set up an Eval with the context and row; eval then walks the nodes recursively,
 * handing functions to call, case branches to caseOf and group totals to aggregate, which runs
 * eval again over the rows of the group. Null is an ordinary result under three-valued logic,
 * while a fault is recorded in Eval and makes later eval calls return at once. Integer arithmetic
 * that overflows moves to Decimal, and an operand of type double makes it double. Group totals and
 * literals' UTF-8 are kept in the nodes between rows, so evaluation writes to the tree.
 */
#include <cmath>
#include <limits>
#include <optional>

#include "runtime/core/convert.h"
#include "runtime/core/datetime.h"
#include "runtime/core/expression.h"
#include "runtime/core/expression_p.h"
#include "runtime/core/strings.h"

namespace rt {

using expr::CaseTest;
using expr::Fn;
using expr::Node;
using expr::Op;

namespace {

// State of one evaluation. Faults travel by the failed flag, not by exceptions: once it is set,
// the Value coming back up the tree means nothing, and the entry points drop it. The context is
// held by reference and must outlive this object.
struct Eval {
    Eval(const ExpressionContext& c, long r) : ctx(c), row(r) {}

    const ExpressionContext& ctx;
    long row;
    bool failed = false;
    QString message;

    // Keeps the first message, so a fault caused by an earlier one cannot hide it. The null Value
    // returned lets a caller write "return ev.fail(...)" in one step.
    Value fail(const QString& m) {
        if (!failed) {
            failed = true;
            message = m;
        }
        return Value();
    }
};

Value eval(const Node& n, Eval& ev);

// An operand: literals are read in place, anything else is built straight into `tmp` (no
// assignment of a finished value, which would walk the variant twice per node and row).
class Operand {
public:
    Operand(const Node& n, Eval& ev)
        : tmp_(n.op == Op::Literal ? Value() : eval(n, ev)),
          v_(n.op == Op::Literal ? &n.literal : &tmp_) {}
    // v_ may point at this object's own tmp_, so a copy would point into the source and dangle
    // once that was gone. For the same reason a reference taken with * is good only while the
    // Operand lives, which is why callers give each one a name.
    Operand(const Operand&) = delete;
    Operand& operator=(const Operand&) = delete;
    const Value& operator*() const { return *v_; }

private:
    Value tmp_;
    const Value* v_;
};

// The order matters: std::max of two kinds picks the one to calculate in, so Int with Dec works as
// Dec and anything with Dbl as Dbl. None is lowest and has to be ruled out before taking the
// maximum.
enum class Num { None, Int, Dec, Dbl };

// Booleans, texts and dates are None here: they take no part in arithmetic, although truth accepts
// a Boolean as a condition.
inline Num numKind(const Value& v) {
    switch (v.type()) {
    case Value::Type::Int16:
    case Value::Type::Int32:
    case Value::Type::Int64:
    case Value::Type::UInt32:
        return Num::Int;
    case Value::Type::Decimal:
        return Num::Dec;
    case Value::Type::Double:
        return Num::Dbl;
    default:
        return Num::None;
    }
}

bool isDateKind(Value::Type t) {
    return t == Value::Type::Date || t == Value::Type::DateTime || t == Value::Type::Time;
}

// The word for the value's type in a fault message. Numeric types share the default branch, so a
// new type that is not a number needs its own case.
QString typeName(const Value& v) {
    switch (v.type()) {
    case Value::Type::String:
        return QStringLiteral("texto");
    case Value::Type::Boolean:
        return QStringLiteral("lógico");
    case Value::Type::Date:
        return QStringLiteral("fecha");
    case Value::Type::DateTime:
        return QStringLiteral("fecha y hora");
    case Value::Type::Time:
        return QStringLiteral("hora");
    case Value::Type::Blob:
        return QStringLiteral("binario");
    case Value::Type::Null:
        return QStringLiteral("nulo");
    default:
        return QStringLiteral("número");
    }
}

// Turns the nullopt of Decimal's checked arithmetic into a fault, so an overflow reaches the user
// as a message and not as a null.
Value decimalResult(std::optional<Decimal> d, Eval& ev) {
    if (!d)
        return ev.fail(QStringLiteral("El resultado numérico no cabe"));
    return Value(*d);
}

// The operands are not null and k is the wider of their kinds. Integers stay integers only when
// the division is exact: 6 / 3 gives the integer 2, while 7 / 2 goes on to the decimal part and
// gives 3.5.
Value divide(const Value& a, const Value& b, Num k, Eval& ev) {
    if (k == Num::Dbl) {
        const double y = b.toDouble();
        if (y == 0.0)
            return ev.fail(QStringLiteral("División entre cero"));
        const double r = a.toDouble() / y;
        if (!std::isfinite(r))
            return ev.fail(QStringLiteral("El resultado numérico no cabe"));
        return Value(r);
    }
    if (k == Num::Int) {
        const long long x = a.toLongLong();
        const long long y = b.toLongLong();
        if (y == 0)
            return ev.fail(QStringLiteral("División entre cero"));
        // The lowest 64-bit integer divided by -1 does not fit, and even its % is undefined, so
        // this pair is excluded before % runs. It is then divided as Decimal and gives
        // 9223372036854775808.
        if (!(x == std::numeric_limits<long long>::min() && y == -1) && x % y == 0)
            return Value(x / y);
    }
    const Decimal y = b.toDecimal();
    if (y.isZero())
        return ev.fail(QStringLiteral("División entre cero"));
    const Decimal x = a.toDecimal();
    // Tries 18, 12, 6 and finally 0 fraction digits. A 128-bit mantissa holds about 1.7e38, so a
    // quotient above roughly 1.7e20 has no room for 18 digits but may fit with fewer. Normalizing
    // then drops the padding, leaving 3.5 rather than 3.500000000000000000.
    for (int scale = Decimal::kMaxScale; scale >= 0; scale -= 6) {
        if (auto q = x.div(y, scale))
            return Value(q->normalized());
    }
    return ev.fail(QStringLiteral("El resultado numérico no cabe"));
}

// Uses exact repeated multiplication when the base is not a double and the exponent is an integer
// from 0 to 1000; otherwise std::pow, so 2 ^ -1 gives the double 0.5. k covers both operands,
// hence k other than Dbl also says that the base is no double.
Value power(const Value& a, const Value& b, Num k, Eval& ev) {
    const Num kb = numKind(b);
    if (k != Num::Dbl && kb == Num::Int) {
        long long e = b.toLongLong();
        // The upper limit bounds the loop for bases such as 1, 0 and -1, whose product never
        // overflows and so never ends it early. Exponent 0 skips the loop and gives 1, for base 0
        // too.
        if (e >= 0 && e <= 1000) {
            Decimal base = a.toDecimal();
            Decimal r(1);
            for (long long i = 0; i < e; ++i) {
                auto m = r.mul(base);
                if (!m)
                    return ev.fail(QStringLiteral("El resultado numérico no cabe"));
                r = *m;
            }
            // Integer operands give an integer back while it fits: 2 ^ 10 is the integer 1024, but
            // 2 ^ 64 stays the Decimal 18446744073709551616.
            if (k == Num::Int)
                if (auto ll = r.toLongLong())
                    return Value(*ll);
            return Value(r);
        }
    }
    // The finite test also catches powers without a real result: 0 ^ -1 gives infinity and (-8) ^
    // 0.5 gives NaN, and both become faults.
    const double r = std::pow(a.toDouble(), b.toDouble());
    if (!std::isfinite(r))
        return ev.fail(QStringLiteral("El resultado numérico no es válido"));
    return Value(r);
}

// Null is tested before the types, so null + text is null and not a fault. Text is accepted only
// by + with text on both sides; a number is not turned into text to join it.
Value arith(Op op, const Value& a, const Value& b, Eval& ev) {
    if (a.isNull() || b.isNull())
        return Value();
    const Num ka = numKind(a);
    const Num kb = numKind(b);
    if (ka == Num::None || kb == Num::None) {
        if (op == Op::Add && a.isString() && b.isString())
            return Value(a.toString() + b.toString());
        return ev.fail(
            QStringLiteral("No se puede operar %1 con %2").arg(typeName(a), typeName(b)));
    }
    const Num k = std::max(ka, kb);
    if (op == Op::Div)
        return divide(a, b, k, ev);
    if (op == Op::Pow)
        return power(a, b, k, ev);
    if (k == Num::Dbl) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        const double r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        // Past the range of a double the result would be infinity, which no column holds.
        if (!std::isfinite(r))
            return ev.fail(QStringLiteral("El resultado numérico no cabe"));
        return Value(r);
    }
    // Integers are added, subtracted or multiplied with an overflow check. When the result does
    // not fit, r is ignored and the code below repeats the operation in Decimal:
    // 9223372036854775807 + 1 gives the Decimal 9223372036854775808.
    if (k == Num::Int) {
        const long long x = a.toLongLong();
        const long long y = b.toLongLong();
        long long r;
        bool overflow;
        switch (op) {
        case Op::Add:
            overflow = __builtin_add_overflow(x, y, &r);
            break;
        case Op::Sub:
            overflow = __builtin_sub_overflow(x, y, &r);
            break;
        default:
            overflow = __builtin_mul_overflow(x, y, &r);
            break;
        }
        if (!overflow)
            return Value(r);
    }
    const Decimal x = a.toDecimal();
    const Decimal y = b.toDecimal();
    switch (op) {
    case Op::Add:
        return decimalResult(x.add(y), ev);
    case Op::Sub:
        return decimalResult(x.sub(y), ev);
    default:
        return decimalResult(x.mul(y), ev);
    }
}

// A date counts as its midnight, which lets it be compared with a date and time: 1 May equals 1
// May 00:00 and comes before 1 May 08:30.
QDateTime asDateTime(const Value& v) {
    if (v.type() == Value::Type::Date)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v.toDateTime();
}

template <typename T> int cmp3(const T& x, const T& y) {
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Three-way comparison; nullopt when either side is null or the kinds do not compare (then
// `ev` carries the fault).
std::optional<int> compareValues(const Value& a, const Value& b, Eval& ev) {
    // This nullopt leaves ev untouched, while the one for kinds that do not compare comes with a
    // fault. Callers tell them apart by ev.failed.
    if (a.isNull() || b.isNull())
        return std::nullopt;
    const Num ka = numKind(a);
    const Num kb = numKind(b);
    if (ka != Num::None && kb != Num::None) {
        // Two integers are compared as 64-bit values, with no conversion. Any mix with a Decimal
        // or double goes to compareNumbers.
        if (ka == Num::Int && kb == Num::Int)
            return cmp3(a.toLongLong(), b.toLongLong());
        return compareNumbers(a, b);
    }
    const Value::Type ta = a.type();
    const Value::Type tb = b.type();
    // Stored CHAR values come padded with blanks: compared as the database compares them.
    if (ta == Value::Type::String && tb == Value::Type::String)
        return compareBlankPadded(a.toString(), b.toString());
    if (ta == Value::Type::Boolean && tb == Value::Type::Boolean)
        return cmp3(int(a.toBool()), int(b.toBool()));
    if (isDateKind(ta) && isDateKind(tb)) {
        // A time of day has no date, so it compares only with another time; against a date or a
        // date and time it is a fault.
        if (ta == Value::Type::Time || tb == Value::Type::Time) {
            if (ta != tb) {
                ev.fail(
                    QStringLiteral("No se puede comparar %1 con %2").arg(typeName(a), typeName(b)));
                return std::nullopt;
            }
            return cmp3(a.toTime(), b.toTime());
        }
        if (ta == Value::Type::Date && tb == Value::Type::Date)
            return cmp3(a.toDate(), b.toDate());
        return cmp3(asDateTime(a), asDateTime(b));
    }
    // A text against a number or a date: the text is read as one (a value typed by a user in a
    // filter). A text that is not one is a fault, never a silent "no match".
    if (ta == Value::Type::String || tb == Value::Type::String) {
        // The text is converted to the kind of the other side and the comparison starts again with
        // the converted value in the text's place. Keeping left and right matters because the sign
        // of the answer depends on it. The second call has no text left, so the recursion goes one
        // level deep.
        const bool textLeft = ta == Value::Type::String;
        const Value& text = textLeft ? a : b;
        const Value& other = textLeft ? b : a;
        Value converted;
        if (numKind(other) != Num::None) {
            if (auto d = parseDecimal(text.toString()))
                converted = Value(*d);
        } else if (other.type() == Value::Type::Date) {
            if (auto d = parseDate(text.toString()))
                converted = Value(*d);
        } else if (other.type() == Value::Type::DateTime) {
            if (auto d = parseDateTime(text.toString()))
                converted = Value(*d);
        } else if (other.type() == Value::Type::Time) {
            if (auto t = parseTime(text.toString()))
                converted = Value(*t);
        }
        if (!converted.isNull())
            return textLeft ? compareValues(converted, other, ev)
                            : compareValues(other, converted, ev);
        // Reached when the text could not be read as the kind needed. Text against a Boolean or
        // another kind with no conversion skips this and gets the general message below.
        if (numKind(other) != Num::None || isDateKind(other.type())) {
            ev.fail(QStringLiteral("El texto «%1» no es %2").arg(text.toString(), typeName(other)));
            return std::nullopt;
        }
    }
    ev.fail(QStringLiteral("No se puede comparar %1 con %2").arg(typeName(a), typeName(b)));
    return std::nullopt;
}

// Truth of a condition: nullopt for null. A number holds when it is not zero.
std::optional<bool> truth(const Value& v, Eval& ev) {
    if (v.isNull())
        return std::nullopt;
    if (v.type() == Value::Type::Boolean)
        return v.toBool();
    switch (numKind(v)) {
    case Num::Int:
        return v.toLongLong() != 0;
    case Num::Dec:
        return !v.toDecimal().isZero();
    case Num::Dbl:
        return v.toDouble() != 0.0;
    default:
        break;
    }
    // Text and dates are no conditions: they give a fault instead of counting as false, so a
    // filter that consists of a bare text column is reported.
    ev.fail(QStringLiteral("Se esperaba una condición y se obtuvo %1").arg(typeName(v)));
    return std::nullopt;
}

// Carries an undecided condition on as a null of type Boolean, so an outer and, or or not can
// still treat it as a condition.
Value boolValue(std::optional<bool> b) {
    return b ? Value(*b) : Value::null(Value::Type::Boolean);
}

// SQL-style pattern: % any run of characters, _ exactly one.
bool likeMatch(QStringView text, QStringView pattern) {
    // star is the position of the last % met and mark the text position where its run currently
    // ends. On a mismatch that % takes one more character and matching resumes after it; earlier
    // ones need no retry. With "aXbab" and "a%ab", the % takes "X", then "Xb", and "ab" matches
    // the rest. Case and trailing blanks count, and there is no escape character.
    qsizetype t = 0, p = 0, star = -1, mark = 0;
    while (t < text.size()) {
        // The % test comes before the comparison of characters, otherwise a % in the text would
        // use up the wildcard as a plain character.
        if (p < pattern.size() && pattern[p] == u'%') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && (pattern[p] == u'_' || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // The text is used up; what is left of the pattern matches only if it consists of %, each
    // standing for an empty run.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

QString asText(const Value& v) {
    return v.isString() ? v.toString() : formatValue(v);
}

// Integer argument of a function; nullopt for null (the caller answers null) or a fault.
std::optional<long long> intArg(const Value& v, Eval& ev) {
    if (v.isNull())
        return std::nullopt;
    if (numKind(v) != Num::None)
        return v.toLongLong();
    // Text is read as a Decimal and cut toward zero, so "12.7" gives 12. Text that is no number,
    // or whose integer part exceeds 64 bits, ends in the fault below.
    if (v.isString()) {
        if (auto d = parseDecimal(v.toString()))
            if (auto ll = d->toLongLong())
                return *ll;
    }
    ev.fail(QStringLiteral("Se esperaba un número entero y se obtuvo %1").arg(typeName(v)));
    return std::nullopt;
}

// Saturates instead of wrapping: a plain cast would turn a count of 4294967297 into 1, whereas
// this gives 2147483647.
int clampInt(long long v) {
    return int(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Sets no fault itself: nullopt stands for both unreadable text and a type without a date, and the
// caller words the message.
std::optional<QDate> dateArg(const Value& v) {
    switch (v.type()) {
    case Value::Type::Date:
        return v.toDate();
    case Value::Type::DateTime:
        return v.toDateTime().date();
    case Value::Type::String:
        return parseDate(v.toString());
    default:
        return std::nullopt;
    }
}

// Serves both round and truncate; the flag chooses. The result keeps the kind of x where it fits:
// integer for integer, Decimal for Decimal, double for double.
Value roundLike(const Value& x, const Value& digits, bool round, Eval& ev) {
    if (x.isNull() || digits.isNull())
        return Value();
    const auto nd = intArg(digits, ev);
    if (!nd)
        return Value();
    // Negative places count to the left of the point: round(1250, -2) is 1300. The limit of 18
    // matches the largest scale of a Decimal and also makes the narrowing to int exact.
    const int d = int(std::clamp<long long>(*nd, -18, 18));
    switch (numKind(x)) {
    // A whole number has no fraction to shorten, so it comes back as it is for 0 or more places.
    // With negative places it goes through the decimal code and becomes an integer again if it
    // fits.
    case Num::Int:
        if (d >= 0)
            return x;
        [[fallthrough]];
    case Num::Dec: {
        const Decimal v = x.toDecimal();
        // Rounding can carry a value beyond the range and is therefore checked; truncation moves
        // toward zero and is simply wrapped to share the test below.
        const auto r = round ? v.roundChecked(d) : std::optional<Decimal>(v.truncate(d));
        if (!r)
            return ev.fail(QStringLiteral("El resultado numérico no cabe"));
        if (numKind(x) == Num::Int)
            if (auto ll = r->toLongLong())
                return Value(*ll);
        return Value(*r);
    }
    case Num::Dbl: {
        const double v = x.toDouble();
        if (!Decimal::canHold(v))
            return x; // whole far beyond the places rounded (or not a number)
        // Rounding works on the decimal the double stands for, not on its binary value. The double
        // nearest 1.005 lies slightly below it, yet round(1.005, 2) gives 1.01.
        const Decimal dv = Decimal::fromDouble(v);
        const auto r = round ? dv.roundChecked(d) : std::optional<Decimal>(dv.truncate(d));
        if (!r)
            return ev.fail(QStringLiteral("El resultado numérico no cabe"));
        return Value(r->toDouble());
    }
    default:
        return ev.fail(QStringLiteral("Se esperaba un número y se obtuvo %1").arg(typeName(x)));
    }
}

// The remainder takes the sign of the dividend in all three kinds of number: mod(-7, 3) is -1. A
// zero divisor is a fault even when the operands are doubles.
Value modulo(const Value& a, const Value& b, Eval& ev) {
    if (a.isNull() || b.isNull())
        return Value();
    const Num ka = numKind(a);
    const Num kb = numKind(b);
    if (ka == Num::None || kb == Num::None)
        return ev.fail(QStringLiteral("«mod» espera números"));
    const Num k = std::max(ka, kb);
    if (k == Num::Int) {
        const long long y = b.toLongLong();
        if (y == 0)
            return ev.fail(QStringLiteral("División entre cero"));
        // Any integer leaves 0 when divided by -1. Answering here keeps the lowest 64-bit integer
        // away from %, where that pair is undefined.
        if (y == -1)
            return Value(0LL);
        return Value(a.toLongLong() % y);
    }
    if (k == Num::Dbl) {
        if (b.toDouble() == 0.0)
            return ev.fail(QStringLiteral("División entre cero"));
        return Value(std::fmod(a.toDouble(), b.toDouble()));
    }
    const Decimal x = a.toDecimal();
    const Decimal y = b.toDecimal();
    if (y.isZero())
        return ev.fail(QStringLiteral("División entre cero"));
    // Truncated quotient; the quotient is carried to as many digits as fit, and a quotient
    // rounded up to the next whole number is put right by the sign of the remainder.
    std::optional<Decimal> q;
    // Steps down through the scales as divide does, stopping at the first quotient that fits.
    // Fewer digits make rounding up to a whole number likelier, which the sign test below
    // corrects.
    for (int scale = Decimal::kMaxScale; scale >= 0 && !q; scale -= 6)
        q = x.div(y, scale);
    if (!q)
        return ev.fail(QStringLiteral("El resultado numérico no cabe"));
    auto prod = q->truncate(0).mul(y);
    auto rem = prod ? x.sub(*prod) : std::nullopt;
    if (!rem)
        return ev.fail(QStringLiteral("El resultado numérico no cabe"));
    // Example with Decimals: 1999999999999999999 / 2000000000000000000 is 0.9999999999999999995,
    // which rounds to 1 at 18 digits. The remainder becomes -1, its sign differs from the
    // dividend's, and adding the divisor gives the right 1999999999999999999.
    if (!rem->isZero() && !x.isZero() && rem->sign() != x.sign())
        rem = x.sign() > 0 ? rem->add(y.abs()) : rem->sub(y.abs());
    return decimalResult(rem, ev);
}

// UTF-16 length of valid UTF-8, which is what the text read into a Value would measure;
// nullopt for bytes that are not valid UTF-8 or start with a byte-order mark (the Value path
// then decides).
std::optional<long> utf16Length(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* e = p + s.size();
    if (s.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return std::nullopt;
    long n = 0;
    while (p < e) {
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            ++n;
            continue;
        }
        int extra;
        unsigned lo = 0x80, hi = 0xBF; // allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0)
                lo = 0xA0; // overlong
            else if (c == 0xED)
                hi = 0x9F; // surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            // After F0 a second byte below 90 would be an overlong form, and after F4 one above 8F
            // would lie beyond U+10FFFF, the last code point.
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return std::nullopt;
        }
        // The length is tested first, so a sequence cut off at the end of the cell is refused
        // before its missing bytes are read.
        if (e - p <= extra || p[1] < lo || p[1] > hi)
            return std::nullopt;
        for (int i = 2; i <= extra; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return std::nullopt;
        // A four-byte sequence is a code point above U+FFFF and takes a surrogate pair, two units;
        // shorter ones take one. The two bytes of "ñ" count 1, the four bytes of an emoji count 2.
        n += extra == 3 ? 2 : 1;
        p += extra + 1;
    }
    return n;
}

// "text column = 'literal'" (or <>) answered on the stored UTF-8: equal bytes are equal texts,
// and different bytes of valid UTF-8 are different texts. nullopt: read the values instead.
std::optional<bool> textEquals(const Node& n, Eval& ev) {
    // The column may stand on either side, so the two are swapped if the first is not an item. Two
    // columns, two literals or a null literal fail the test that follows and go the ordinary way.
    const Node* item = n.kids[0].get();
    const Node* lit = n.kids[1].get();
    if (item->op != Op::Item)
        std::swap(item, lit);
    if (item->op != Op::Item || lit->op != Op::Literal || !lit->literal.isString() ||
        lit->literal.isNull())
        return std::nullopt;
    // The literal is encoded on the first row and kept in the node for later ones, although the
    // node is const here. utf8Ok records whether it survives the round trip: a lone surrogate does
    // not, and its bytes would then stand for a different text.
    if (!lit->utf8Made) {
        lit->utf8 = lit->literal.toString().toUtf8();
        lit->utf8Ok = QString::fromUtf8(lit->utf8) == lit->literal.toString();
        lit->utf8Made = true;
    }
    std::string_view cell;
    if (!lit->utf8Ok || !ev.ctx.itemText(item->id, ev.row, &cell))
        return std::nullopt;
    // Trailing blanks do not count, as in compareValues.
    if (withoutTrailingBlanks(cell) ==
        withoutTrailingBlanks(std::string_view(lit->utf8.constData(), size_t(lit->utf8.size()))))
        return true;
    // Different bytes prove different texts only when the cell is valid UTF-8 without a byte-order
    // mark; otherwise decoding could still produce the literal's text, so the decision is left to
    // compareValues.
    if (!utf16Length(cell))
        return std::nullopt;
    return false;
}

Value aggregate(const Node& n, Eval& ev);

Value call(const Node& n, Eval& ev) {
    const auto& k = n.kids;
    // Arguments are evaluated when asked for, not beforehand. After a fault, further calls return
    // null at once, so most cases below need no test of ev.failed: whatever they return is dropped
    // at the top.
    auto arg = [&](size_t i) { return eval(*k[i], ev); };
    switch (n.fn) {
    case Fn::If: {
        // Only the chosen branch is evaluated, so if(x = 0, 0, 1 / x) gives no division fault for
        // x = 0. A null condition takes the third argument, as false does.
        const auto c = truth(arg(0), ev);
        if (ev.failed)
            return Value();
        return c.value_or(false) ? arg(1) : arg(2);
    }
    case Fn::IsNull:
        return Value(arg(0).isNull());
    case Fn::IsRowNew:
        return Value(ev.ctx.isRowNew(ev.row));
    case Fn::IsSelected:
        return Value(ev.ctx.isSelected(ev.row));
    case Fn::GetRow:
        return Value(int(ev.row));
    case Fn::CurrentRow:
        return Value(int(ev.ctx.currentRow()));
    case Fn::RowCount:
        return Value(int(ev.ctx.rowCount()));
    case Fn::Page:
        return Value(int(ev.ctx.page(ev.row)));
    case Fn::PageCount:
        // While the count is pending the result is text, not a number. It can be joined to other
        // text, but arithmetic with a number is a fault until the count is known.
        if (ev.ctx.pageCountPending())
            return Value(QStringLiteral("…"));
        return Value(int(ev.ctx.pageCount()));
    case Fn::Today:
        return Value(rt::today());
    case Fn::Mod:
        return modulo(arg(0), arg(1), ev);
    case Fn::Abs: {
        const Value v = arg(0);
        if (v.isNull())
            return Value();
        switch (numKind(v)) {
        case Num::Int:
            // The lowest 64-bit integer has no positive counterpart of that width, so its absolute
            // value is returned as a Decimal.
            if (v.toLongLong() != std::numeric_limits<long long>::min())
                return v.toLongLong() < 0 ? Value(-v.toLongLong()) : v;
            return Value(v.toDecimal().abs());
        case Num::Dec:
            return Value(v.toDecimal().abs());
        case Num::Dbl:
            return Value(std::fabs(v.toDouble()));
        default:
            return ev.fail(QStringLiteral("«abs» espera un número"));
        }
    }
    case Fn::Round:
        return roundLike(arg(0), arg(1), true, ev);
    case Fn::Truncate:
        return roundLike(arg(0), arg(1), false, ev);
    case Fn::Rgb: {
        const Value r = arg(0), g = arg(1), b = arg(2);
        const auto vr = intArg(r, ev), vg = intArg(g, ev), vb = intArg(b, ev);
        if (!vr || !vg || !vb)
            return Value();
        // Each component is held to 0..255 so that it cannot spill into the next byte. Red is the
        // lowest: rgb(255, 128, 0) is 255 + 256 * 128 = 33023.
        auto c = [](long long x) { return std::clamp<long long>(x, 0, 255); };
        return Value(int(c(*vr) + 256 * c(*vg) + 65536 * c(*vb)));
    }
    case Fn::Trim:
    case Fn::LeftTrim:
    case Fn::RightTrim:
    case Fn::Upper:
    case Fn::Lower:
    case Fn::Len: {
        std::string_view cell;
        // The length of a plain column is counted on its stored bytes, without building a Value.
        // If the context offers no text or the bytes are not plain valid UTF-8, the ordinary path
        // below answers.
        if (n.fn == Fn::Len && k[0]->op == Op::Item && ev.ctx.itemText(k[0]->id, ev.row, &cell))
            if (const auto len = utf16Length(cell))
                return Value(int(*len));
        const Value v = arg(0);
        if (v.isNull())
            return Value();
        const QString s = asText(v);
        switch (n.fn) {
        case Fn::Trim:
            return Value(rt::trim(s));
        case Fn::LeftTrim:
            return Value(rt::leftTrim(s));
        case Fn::RightTrim:
            return Value(rt::rightTrim(s));
        case Fn::Upper:
            return Value(rt::upper(s));
        case Fn::Lower:
            return Value(rt::lower(s));
        default:
            return Value(rt::len(s));
        }
    }
    case Fn::Left:
    case Fn::Right: {
        const Value v = arg(0), c = arg(1);
        // The count is converted before the null test, so an unusable count is a fault even in
        // rows where the text is null.
        const auto count = intArg(c, ev);
        if (v.isNull() || !count)
            return Value();
        const QString s = asText(v);
        const int cnt = clampInt(*count);
        return Value(n.fn == Fn::Left ? rt::left(s, cnt) : rt::right(s, cnt));
    }
    case Fn::Mid: {
        const Value v = arg(0), st = arg(1);
        const auto start = intArg(st, ev);
        if (v.isNull() || !start)
            return Value();
        // -1 marks a count that was not given. A negative count from the expression is raised to 0
        // below, which keeps it from being taken for the omitted one.
        int count = -1;
        if (k.size() > 2) {
            const Value c = arg(2);
            const auto cnt = intArg(c, ev);
            if (!cnt)
                return Value();
            count = clampInt(std::max(0LL, *cnt));
        }
        return Value(rt::mid(asText(v), clampInt(*start), count));
    }
    case Fn::Pos: {
        const Value v = arg(0), sub = arg(1);
        long long start = 1;
        if (k.size() > 2) {
            const auto st = intArg(arg(2), ev);
            if (!st)
                return Value();
            start = *st;
        }
        if (v.isNull() || sub.isNull())
            return Value();
        return Value(rt::pos(asText(v), asText(sub), clampInt(start)));
    }
    case Fn::String: {
        const Value v = arg(0);
        QString format;
        if (k.size() > 1) {
            const Value f = arg(1);
            if (f.isNull())
                return Value::null(Value::Type::String);
            format = asText(f);
        }
        if (v.isNull())
            return Value::null(Value::Type::String);
        return Value(formatValue(v, format));
    }
    case Fn::Number:
    case Fn::Dec: {
        const Value v = arg(0);
        if (v.isNull())
            return Value::null(Value::Type::Decimal);
        // The two functions differ only for numbers: Number returns the value with its own type,
        // Dec makes it a Decimal. Text goes through toDec in both.
        if (numKind(v) == Num::Dbl)
            return n.fn == Fn::Number ? v : Value(Decimal::fromDouble(v.toDouble()));
        if (numKind(v) != Num::None)
            return n.fn == Fn::Number ? v : Value(v.toDecimal());
        return Value(toDec(asText(v)));
    }
    case Fn::Long:
    case Fn::Integer: {
        // The script functions' contract: a value beyond the width gives 0.
        const auto convert = n.fn == Fn::Long ? toLongValue : toIntegerValue;
        const Value v = arg(0);
        if (v.isNull() || numKind(v) != Num::None)
            return convert(v);
        return convert(Value(asText(v)));
    }
    case Fn::Real: {
        const Value v = arg(0);
        if (v.isNull())
            return Value::null(Value::Type::Double);
        if (numKind(v) != Num::None)
            return Value(v.toDouble());
        return Value(rt::toDouble(asText(v)));
    }
    case Fn::Date: {
        // The three-argument form takes year, month and day in that order, and a null in any of
        // them gives a null date.
        if (k.size() == 3) {
            const Value y = arg(0), m = arg(1), d = arg(2);
            const auto vy = intArg(y, ev), vm = intArg(m, ev), vd = intArg(d, ev);
            if (!vy || !vm || !vd)
                return Value::null(Value::Type::Date);
            return Value(makeDate(clampInt(*vy), clampInt(*vm), clampInt(*vd)));
        }
        const Value v = arg(0);
        if (v.isNull())
            return Value::null(Value::Type::Date);
        if (v.type() == Value::Type::Date)
            return v;
        if (v.type() == Value::Type::DateTime)
            return Value(v.toDateTime().date());
        if (v.isString())
            return Value(dateFromText(v.toString()));
        return ev.fail(QStringLiteral("«date» no acepta %1").arg(typeName(v)));
    }
    case Fn::Year:
    case Fn::Month:
    case Fn::Day: {
        const Value v = arg(0);
        if (v.isNull())
            return Value::null(Value::Type::Int32);
        const auto d = dateArg(v);
        if (!d)
            return ev.fail(QStringLiteral("Se esperaba una fecha y se obtuvo %1").arg(typeName(v)));
        return Value(n.fn == Fn::Year ? d->year() : n.fn == Fn::Month ? d->month() : d->day());
    }
    case Fn::IsNumber: {
        const Value v = arg(0);
        if (v.isNull())
            return Value::null(Value::Type::Boolean);
        return Value(numKind(v) != Num::None || (v.isString() && rt::isNumber(v.toString())));
    }
    case Fn::IsDate: {
        const Value v = arg(0);
        if (v.isNull())
            return Value::null(Value::Type::Boolean);
        return Value(v.type() == Value::Type::Date || v.type() == Value::Type::DateTime ||
                     (v.isString() && rt::isDate(v.toString())));
    }
    case Fn::Fill: {
        const Value s = arg(0), c = arg(1);
        const auto count = intArg(c, ev);
        if (s.isNull() || !count)
            return Value::null(Value::Type::String);
        // The count is capped at 1000000 before it is narrowed, so one row cannot ask fill for
        // more than that.
        return Value(rt::fill(asText(s), clampInt(std::min(*count, 1000000LL))));
    }
    case Fn::Replace: {
        const Value s = arg(0), st = arg(1), c = arg(2), w = arg(3);
        const auto start = intArg(st, ev), count = intArg(c, ev);
        if (s.isNull() || w.isNull() || !start || !count)
            return Value::null(Value::Type::String);
        return Value(rt::replace(asText(s), clampInt(*start), clampInt(*count), asText(w)));
    }
    default:
        return ev.fail(QStringLiteral("Función no disponible"));
    }
}

// The subject is evaluated once and the arms are tried in order; the first test that matches
// decides, and later tests and results are not evaluated.
Value caseOf(const Node& n, Eval& ev) {
    const Value subject = eval(*n.kids[0], ev);
    if (ev.failed)
        return Value();
    // A null subject goes straight to the else branch, with no arm tried. A null in a test never
    // matches either, and without an else branch the answer is null.
    if (!subject.isNull()) {
        for (const auto& arm : n.arms) {
            for (const CaseTest& t : arm.tests) {
                const Operand o_a(*t.a, ev);
                const Value& a = *o_a;
                bool hit = false;
                // Both ends belong to the range: 5 matches 1 to 5. A null bound leaves one
                // comparison undecided, so the range does not match.
                if (t.kind == CaseTest::Range) {
                    const Operand o_b(*t.b, ev);
                    const Value& b = *o_b;
                    const auto lo = compareValues(subject, a, ev);
                    const auto hi = compareValues(subject, b, ev);
                    hit = lo && hi && *lo >= 0 && *hi <= 0;
                } else {
                    const auto c = compareValues(subject, a, ev);
                    if (c) {
                        // A plain value is treated as an equality test; other tests bring their
                        // own operator, with the default branch standing for "greater or equal".
                        switch (t.kind == CaseTest::Equal ? Op::Eq : t.compareOp) {
                        case Op::Eq:
                            hit = *c == 0;
                            break;
                        case Op::Ne:
                            hit = *c != 0;
                            break;
                        case Op::Lt:
                            hit = *c < 0;
                            break;
                        case Op::Le:
                            hit = *c <= 0;
                            break;
                        case Op::Gt:
                            hit = *c > 0;
                            break;
                        default:
                            hit = *c >= 0;
                            break;
                        }
                    }
                }
                if (ev.failed)
                    return Value();
                if (hit)
                    return eval(*arm.result, ev);
            }
        }
    }
    return n.elseBranch ? eval(*n.elseBranch, ev) : Value();
}

// The early return stops the walk after a fault. Callers still test ev.failed where a null would
// otherwise pass for a real answer.
Value eval(const Node& n, Eval& ev) {
    if (ev.failed)
        return Value();
    switch (n.op) {
    case Op::Literal:
        return n.literal;
    case Op::Item:
        return ev.ctx.value(n.id, ev.row);
    case Op::Name: {
        // Column ids start at 1; zero or less means that the name was not found.
        const int id = ev.ctx.resolveName(n.name);
        if (id <= 0)
            return ev.fail(QStringLiteral("Columna desconocida «%1»").arg(n.name));
        return ev.ctx.value(id, ev.row);
    }
    case Op::ColumnNumber: {
        const int id = ev.ctx.resolveColumnNumber(n.id);
        if (id <= 0)
            return ev.fail(QStringLiteral("No existe la columna #%1").arg(n.id));
        return ev.ctx.value(id, ev.row);
    }
    case Op::Neg: {
        const Value v = eval(*n.kids[0], ev);
        if (v.isNull())
            return Value();
        // Negation is done as 0 - v to reuse the rules of arith: the lowest 64-bit integer becomes
        // a Decimal instead of overflowing, and text or a date is a fault.
        return arith(Op::Sub, Value(0LL), v, ev);
    }
    case Op::Not: {
        const auto t = truth(eval(*n.kids[0], ev), ev);
        return boolValue(t ? std::optional<bool>(!*t) : std::nullopt);
    }
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div:
    case Op::Pow: {
        const Operand o_a(*n.kids[0], ev);
        const Value& a = *o_a;
        const Operand o_b(*n.kids[1], ev);
        const Value& b = *o_b;
        if (ev.failed)
            return Value();
        return arith(n.op, a, b, ev);
    }
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge: {
        // Tries the comparison on stored bytes first. The answer is turned round for <> by
        // comparing it with "is this an equality": equal texts give true for = and false for <>.
        // Ordering operators need the values themselves.
        if (n.op == Op::Eq || n.op == Op::Ne)
            if (const auto eq = textEquals(n, ev))
                return Value(*eq == (n.op == Op::Eq));
        const Operand o_a(*n.kids[0], ev);
        const Value& a = *o_a;
        const Operand o_b(*n.kids[1], ev);
        const Value& b = *o_b;
        if (ev.failed)
            return Value();
        const auto c = compareValues(a, b, ev);
        if (!c)
            return Value::null(Value::Type::Boolean);
        switch (n.op) {
        case Op::Eq:
            return Value(*c == 0);
        case Op::Ne:
            return Value(*c != 0);
        case Op::Lt:
            return Value(*c < 0);
        case Op::Le:
            return Value(*c <= 0);
        case Op::Gt:
            return Value(*c > 0);
        default:
            return Value(*c >= 0);
        }
    }
    case Op::And:
    case Op::Or: {
        // Every term of the chain in turn: false and …, true or … decide at once; a null term
        // leaves the answer null unless a later term decides it.
        const bool isAnd = n.op == Op::And;
        bool sawNull = false;
        for (const auto& k : n.kids) {
            // Null does not end the chain: "null and false" is false and "null or true" is true,
            // while "null and true" stays null. Terms after the deciding one are not evaluated, so
            // a fault in them does not show.
            const auto t = truth(eval(*k, ev), ev);
            if (ev.failed)
                return Value();
            if (!t)
                sawNull = true;
            else if (*t != isAnd)
                return Value(*t);
        }
        return sawNull ? Value::null(Value::Type::Boolean) : Value(isAnd);
    }
    case Op::Like: {
        const Operand o_a(*n.kids[0], ev);
        const Value& a = *o_a;
        const Operand o_b(*n.kids[1], ev);
        const Value& b = *o_b;
        if (ev.failed || a.isNull() || b.isNull())
            return Value::null(Value::Type::Boolean);
        bool m;
        if (a.isString() && b.isString())
            m = likeMatch(a.toString(), b.toString());
        else
            m = likeMatch(asText(a), asText(b));
        return Value(m != n.negated);
    }
    case Op::In: {
        const Operand o_a(*n.kids[0], ev);
        const Value& a = *o_a;
        if (ev.failed || a.isNull())
            return Value::null(Value::Type::Boolean);
        // A match wins even after a null element. Without a match, one null makes the answer
        // unknown: 2 in (1, null) is null, and so is 2 not in (1, null).
        bool sawNull = false;
        for (size_t i = 1; i < n.kids.size(); ++i) {
            const Operand o_b(*n.kids[i], ev);
            const Value& b = *o_b;
            const auto c = compareValues(a, b, ev);
            if (ev.failed)
                return Value();
            if (!c)
                sawNull = true;
            else if (*c == 0)
                return Value(!n.negated);
        }
        if (sawNull)
            return Value::null(Value::Type::Boolean);
        return Value(n.negated);
    }
    case Op::Between: {
        const Operand o_a(*n.kids[0], ev);
        const Value& a = *o_a;
        const Operand o_lo(*n.kids[1], ev);
        const Value& lo = *o_lo;
        const Operand o_hi(*n.kids[2], ev);
        const Value& hi = *o_hi;
        if (ev.failed)
            return Value();
        // Both bounds are inclusive and both are compared, so a null bound gives null even if the
        // other already rules the value out: 5 between 6 and null is null, not false.
        const auto c1 = compareValues(a, lo, ev);
        const auto c2 = compareValues(a, hi, ev);
        if (!c1 || !c2)
            return Value::null(Value::Type::Boolean);
        return Value((*c1 >= 0 && *c2 <= 0) != n.negated);
    }
    case Op::Call:
        return call(n, ev);
    case Op::Case:
        return caseOf(n, ev);
    case Op::Aggregate:
        return aggregate(n, ev);
    }
    return Value();
}

// Runs the argument over the rows of the range and skips nulls, which are not counted either: the
// average of 1, null and 2 is 3 / 2 = 1.5.
Value computeAggregate(const Node& n, ExpressionContext::RowRange range, Eval& ev) {
    const Node& argNode = *n.kids[0];
    Value acc;
    long long count = 0;
    // A range that starts at 0 or below ends the loop before its first pass and counts as empty.
    for (long r = range.first; r >= 1 && r <= range.last; ++r) {
        // The argument needs an Eval of its own because the row changes with each step; its fault
        // is then copied to the caller's.
        Eval sub{ev.ctx, r};
        const Value v = eval(argNode, sub);
        if (sub.failed)
            return ev.fail(sub.message);
        if (v.isNull())
            continue;
        ++count;
        // The first value becomes the start of the total and fixes its kind. The number test is
        // needed here because arith would happily join texts with +; later on, a number plus a
        // text is a fault anyway.
        if (count == 1) {
            if ((n.fn == Fn::Sum || n.fn == Fn::Avg) && numKind(v) == Num::None)
                return ev.fail(QStringLiteral("Solo se pueden sumar números"));
            acc = v;
            continue;
        }
        switch (n.fn) {
        case Fn::Sum:
        case Fn::Avg:
            acc = arith(Op::Add, acc, v, ev);
            if (ev.failed)
                return Value();
            break;
        case Fn::Max:
        case Fn::Min: {
            // A tie keeps the earlier value, so among equal values of different types the first
            // one met is returned.
            const auto c = compareValues(v, acc, ev);
            if (ev.failed)
                return Value();
            if (c && ((n.fn == Fn::Max && *c > 0) || (n.fn == Fn::Min && *c < 0)))
                acc = v;
            break;
        }
        default:
            break;
        }
    }
    switch (n.fn) {
    case Fn::Count:
        return Value(count);
    case Fn::Sum:
        return count ? acc : Value(0LL); // a total of nothing is 0
    case Fn::Avg:
        return count ? arith(Op::Div, acc, Value(count), ev) : Value();
    default:
        return acc;
    }
}

// Finds the rows that n.id stands for around the current row and reuses the last total if nothing
// has changed. A positive id without a range is a fault only when there are rows; with none, the
// total is that of an empty range.
Value aggregate(const Node& n, Eval& ev) {
    const ExpressionContext::RowRange range = ev.ctx.groupRange(n.id, ev.row);
    if (range.first <= 0 && n.id > 0 && ev.ctx.rowCount() > 0 && ev.row >= 1)
        return ev.fail(QStringLiteral("No existe el grupo %1").arg(n.id));
    // Version 0 means "do not keep": it applies to nodes not marked cacheable and to a context
    // that answers 0 itself.
    const quint64 version = n.cacheable ? ev.ctx.dataVersion() : 0;
    auto& c = n.cache;
    // The node holds one result, valid for the same context, data version and row range. Walking
    // 1000 rows of one group in order therefore adds them up once, not 1000 times; jumping between
    // groups recalculates at each change. Anything else the result depended on would have to join
    // this test.
    if (version != 0 && c.ctx == &ev.ctx && c.version == version && c.first == range.first &&
        c.last == range.last) {
        if (!c.error.isEmpty())
            return ev.fail(c.error);
        return c.value;
    }
    // A separate Eval gathers the fault, so that the message can be stored with the result and
    // repeated for the other rows of the group without another pass.
    Eval local{ev.ctx, ev.row};
    const Value v = computeAggregate(n, range, local);
    if (version != 0) {
        c.ctx = &ev.ctx;
        c.version = version;
        c.first = range.first;
        c.last = range.last;
        c.value = v;
        c.error = local.failed ? local.message : QString();
    }
    if (local.failed)
        return ev.fail(local.message);
    return v;
}

} // namespace

// An expression without a tree gives null and no error. The error text is written only on a fault,
// so a caller that reuses the string has to clear it beforehand.
Value Expression::evaluate(const ExpressionContext& ctx, long row, QString* error) const {
    if (!root_)
        return Value();
    Eval ev{ctx, row};
    Value v = eval(*root_, ev);
    if (ev.failed) {
        if (error)
            *error = ev.message;
        return Value();
    }
    return v;
}

// Answers whether a row passes: null, a fault and an empty expression all give false. False alone
// therefore does not mean that the opposite condition holds.
bool Expression::holds(const ExpressionContext& ctx, long row, QString* error) const {
    if (!root_)
        return false;
    Eval ev{ctx, row};
    const Value v = eval(*root_, ev);
    if (!ev.failed && !v.isNull()) {
        if (v.type() == Value::Type::Boolean)
            return v.toBool();
        // A number counts by being other than zero. truth may raise a fault of its own here, for a
        // text result for instance, so the error is reported after this step.
        if (auto t = truth(v, ev))
            return *t;
    }
    if (ev.failed && error)
        *error = ev.message;
    return false;
}

} // namespace rt
