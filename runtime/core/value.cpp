/*
 * Carries out conversions, arithmetic, comparisons and rounding on values whose kind is known only
 * at run time. Each value pairs a kind tag with a variant payload, and a null has a tag but no
 * payload, so conversions test for null before they read the variant. The arithmetic operators
 * share one routine that checks the operand kinds, picks the result kind, returns a typed null if
 * a side is null, and only then computes. Conversions come in two sorts: the to... members fall
 * back to a zero value for a kind they cannot use, while convertTo throws a ScriptError.
 */
#include "runtime/core/value.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "runtime/core/convert.h"
#include "runtime/core/datetime.h"
#include "runtime/core/script_error.h"

namespace rt {

namespace {

bool isIntegerType(Value::Type t) {
    return t == Value::Type::Int16 || t == Value::Type::Int32 || t == Value::Type::Int64 ||
           t == Value::Type::UInt32;
}

// Int64 falls to the default, since a long long fits it by definition. Callers test this before
// integerOfType, whose casts would otherwise cut the value down: 40000 would not survive as Int16.
bool fitsType(long long v, Value::Type t) {
    switch (t) {
    case Value::Type::Int16:
        return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
    case Value::Type::Int32:
        return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
    case Value::Type::UInt32:
        return v >= 0 && v <= std::numeric_limits<uint32_t>::max();
    default:
        return true;
    }
}

// Requires that fitsType(v, t) held; nothing is checked here. Kinds other than Int16, Int32 and
// UInt32 give an Int64.
Value integerOfType(long long v, Value::Type t) {
    switch (t) {
    case Value::Type::Int16:
        return Value::fromInt16(int16_t(v));
    case Value::Type::Int32:
        return Value(int(v));
    case Value::Type::UInt32:
        return Value::fromUInt32(uint32_t(v));
    default:
        return Value(v);
    }
}

// Double to an integer of the given width: truncated toward zero, refused when out of range.
std::optional<long long> truncateDouble(double d) {
    // NaN has to go here, because it fails both range comparisons below and would reach the cast,
    // which is undefined for it.
    if (!std::isfinite(d))
        return std::nullopt;
    const double t = std::trunc(d);
    // The bounds are -2^63 and 2^63, both exact as doubles. The upper one is excluded because the
    // largest long long, 2^63 - 1, has no double of its own and would round up to 2^63.
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<long long>(t);
}

// Order of width, used to choose between Int32 and Int64 once UInt32 operands have been dealt
// with.
int integerRank(Value::Type t) {
    switch (t) {
    case Value::Type::Int16:
        return 1;
    case Value::Type::Int32:
        return 2;
    case Value::Type::UInt32:
        return 3;
    default:
        return 4;
    }
}

// Kind of an integer result: the wider operand, at least Int32; UInt32 with a signed operand
// goes to Int64.
Value::Type integerResultType(Value::Type a, Value::Type b) {
    // Two UInt32 keep their kind. One beside a signed operand needs Int64, the narrowest signed
    // kind that covers both ranges.
    if (a == Value::Type::UInt32 && b == Value::Type::UInt32)
        return Value::Type::UInt32;
    if (a == Value::Type::UInt32 || b == Value::Type::UInt32)
        return Value::Type::Int64;
    // Two Int16 give Int32, so 30000 + 30000 is 60000 with no further widening.
    return integerRank(a) >= 4 || integerRank(b) >= 4 ? Value::Type::Int64 : Value::Type::Int32;
}

// An integer result in its kind, or wider when it does not fit; never a wrap.
Value integerResult(__int128 r, Value::Type t) {
    // The 64-bit range is tested on the 128-bit value, before the narrowing cast could lose bits.
    if (r >= std::numeric_limits<long long>::min() && r <= std::numeric_limits<long long>::max()) {
        const long long v = static_cast<long long>(r);
        if (fitsType(v, t))
            return integerOfType(v, t);
        // Fits 64 bits but not the kind asked for: Int32 2147483647 + 1 comes back as Int64
        // 2147483648, and UInt32 3 - 5 as Int64 -2.
        return Value(v);
    }
    return Value(Decimal::fromMantissa(r, 0));
}

// Lets the four operators share arith() and its checks, and names the operator in the error text.
enum class Arith { Add, Sub, Mul, Div };

const char* arithName(Arith op) {
    switch (op) {
    case Arith::Add:
        return "+";
    case Arith::Sub:
        return "-";
    case Arith::Mul:
        return "*";
    default:
        return "/";
    }
}

// Being noreturn, this and the two helpers below can end a branch without a return statement after
// them.
[[noreturn]] void badOperands(Arith op, const Value& a, const Value& b) {
    throw ScriptError(
        QStringLiteral("Tipos incompatibles en la operación %1 (%2, %3)")
            .arg(QLatin1String(arithName(op)), typeName(a.type()), typeName(b.type())));
}

[[noreturn]] void overflow() {
    throw ScriptError(QStringLiteral("Desbordamiento numérico"));
}

[[noreturn]] void divisionByZero() {
    throw ScriptError(QStringLiteral("División entre cero"));
}

// Double outranks Decimal, which outranks the integers. The kinds of nulls count too, so a null
// result is typed like a real one. An untyped null takes the other side's kind and must be handled
// before integerResultType, whose ranking would count it as Int64; two untyped nulls stay untyped.
Value::Type arithResultType(const Value& a, const Value& b) {
    const Value::Type ta = a.type();
    const Value::Type tb = b.type();
    if (ta == Value::Type::Double || tb == Value::Type::Double)
        return Value::Type::Double;
    if (ta == Value::Type::Decimal || tb == Value::Type::Decimal)
        return Value::Type::Decimal;
    if (ta == Value::Type::Null)
        return tb;
    if (tb == Value::Type::Null)
        return ta;
    return integerResultType(ta, tb);
}

// Looks at the kind, so a typed null of a number kind passes while a null string or null date does
// not.
bool isNumberOrUntypedNull(const Value& v) {
    return v.isNumber() || v.type() == Value::Type::Null;
}

Value arith(Arith op, const Value& a, const Value& b) {
    // Comes before the null test: a null date times 2 is an error, not a null.
    if (!isNumberOrUntypedNull(a) || !isNumberOrUntypedNull(b))
        badOperands(op, a, b);
    Value::Type rt = arithResultType(a, b);
    // Integers divide as decimals, so 7 / 2 is 3.5 and not 3. Set before the null return, so a
    // null Int32 divided by 2 is a null Decimal.
    if (op == Arith::Div && isIntegerType(rt))
        rt = Value::Type::Decimal;
    // Comes before the zero tests below, so null / 0 is null and does not throw.
    if (a.isNull() || b.isNull())
        return Value::null(rt);

    if (rt == Value::Type::Double) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        switch (op) {
        case Arith::Add:
            return Value(x + y);
        case Arith::Sub:
            return Value(x - y);
        case Arith::Mul:
            return Value(x * y);
        case Arith::Div:
            // Without this test the floating point division would yield an infinity or NaN instead
            // of an error. Negative zero matches as well.
            if (y == 0.0)
                divisionByZero();
            return Value(x / y);
        }
    }
    if (rt == Value::Type::Decimal) {
        const Decimal x = a.toDecimal();
        const Decimal y = b.toDecimal();
        std::optional<Decimal> r;
        switch (op) {
        case Arith::Add:
            r = x.add(y);
            break;
        case Arith::Sub:
            r = x.sub(y);
            break;
        case Arith::Mul:
            r = x.mul(y);
            break;
        case Arith::Div:
            if (y.isZero())
                divisionByZero();
            r = x.div(y, Decimal::kMaxScale);
            // Only division drops trailing zeros: 1 / 4 worked out to the full scale becomes 0.25.
            // The other three operators keep the scale that Decimal gives them.
            if (r)
                r = r->normalized();
            break;
        }
        // An empty r is how the decimal operation reports a result it cannot hold.
        if (!r)
            overflow();
        return Value(*r);
    }
    // Widened before the operation, since adding or multiplying two long long values can overflow,
    // which is undefined for signed integers. Division never gets here: its integer result kind
    // was changed to Decimal above.
    const __int128 x = a.toLongLong();
    const __int128 y = b.toLongLong();
    switch (op) {
    case Arith::Add:
        return integerResult(x + y, rt);
    case Arith::Sub:
        return integerResult(x - y, rt);
    default:
        return integerResult(x * y, rt); // 64 x 64 bits always fits in 128
    }
}

QString defaultDateText(const QDate& d) {
    return formatDate(d);
}

} // namespace

Value::Value(const QString& s) : type_(Type::String), null_(false), v_(s) {}
// Needed as an overload of its own: without it a string literal would pick the bool constructor,
// as pointer to bool is a built-in conversion and beats the one to QString. The bytes are read as
// UTF-8.
Value::Value(const char* s) : type_(Type::String), null_(false), v_(QString::fromUtf8(s)) {}
// All integer kinds are stored as long long and type_ alone records the width, so one
// std::get<long long> serves the four of them.
Value::Value(int v) : type_(Type::Int32), null_(false), v_(static_cast<long long>(v)) {}
Value::Value(long long v) : type_(Type::Int64), null_(false), v_(v) {}
Value::Value(long v) : type_(Type::Int64), null_(false), v_(static_cast<long long>(v)) {}
Value::Value(unsigned int v) : type_(Type::UInt32), null_(false), v_(static_cast<long long>(v)) {}
Value::Value(const Decimal& d) : type_(Type::Decimal), null_(false), v_(d) {}
Value::Value(double d) : type_(Type::Double), null_(false), v_(d) {}
Value::Value(bool b) : type_(Type::Boolean), null_(false), v_(b) {}
Value::Value(const QDate& d) : type_(Type::Date), null_(false), v_(d) {}
Value::Value(const QDateTime& dt) : type_(Type::DateTime), null_(false), v_(dt) {}
Value::Value(const QTime& t) : type_(Type::Time), null_(false), v_(t) {}

// A named function because the constructors have no int16_t overload: Value(int16_t) would promote
// to int and become an Int32.
Value Value::fromInt16(int16_t v) {
    Value r;
    r.type_ = Type::Int16;
    r.null_ = false;
    r.v_ = static_cast<long long>(v);
    return r;
}

Value Value::fromUInt32(uint32_t v) {
    Value r;
    r.type_ = Type::UInt32;
    r.null_ = false;
    r.v_ = static_cast<long long>(v);
    return r;
}

Value Value::fromBlob(const QByteArray& b) {
    Value r;
    r.type_ = Type::Blob;
    r.null_ = false;
    r.v_ = b;
    return r;
}

// null_ stays true and v_ stays monostate, so a std::get for a typed payload would throw on the
// result. Code that reads v_ must test null_ first.
Value Value::null(Type t) {
    Value r;
    r.type_ = t;
    return r;
}

Value Value::fromDateTime(const QDateTime& dt, int tenths) {
    Value r(dt);
    // Out-of-range tenths are clamped, not carried into the milliseconds: 12 becomes 9 and -1
    // becomes 0.
    r.tenths_ = uint8_t(std::clamp(tenths, 0, 9));
    return r;
}

Value Value::fromTime(const QTime& t, int tenths) {
    Value r(t);
    r.tenths_ = uint8_t(std::clamp(tenths, 0, 9));
    return r;
}

// Tells the kind only; a typed null Int32 is a number too, so callers that need a payload test
// isNull() as well.
bool Value::isNumber() const {
    return isIntegerType(type_) || type_ == Type::Decimal || type_ == Type::Double;
}

// The tenths of a millisecond are not passed to the formatters, so two values that differ only in
// them give the same text. A blob is decoded as UTF-8.
QString Value::toString() const {
    if (null_)
        return QString();
    switch (type_) {
    case Type::String:
        return std::get<QString>(v_);
    case Type::Int16:
    case Type::Int32:
    case Type::Int64:
    case Type::UInt32:
        return QString::number(std::get<long long>(v_));
    case Type::Decimal:
        return std::get<Decimal>(v_).toString();
    case Type::Double:
        return numberToString(std::get<double>(v_));
    case Type::Boolean:
        return std::get<bool>(v_) ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Date:
        return defaultDateText(std::get<QDate>(v_));
    case Type::DateTime:
        return formatDateTime(std::get<QDateTime>(v_));
    case Type::Time:
        return formatTime(std::get<QTime>(v_));
    case Type::Blob:
        return QString::fromUtf8(std::get<QByteArray>(v_));
    case Type::Null:
        break;
    }
    return QString();
}

// Zero stands for anything without a 64-bit integer: a null, a date, a NaN, a decimal or double
// out of range. A caller that must tell these from a real 0 uses convertTo.
long long Value::toLongLong() const {
    if (null_)
        return 0;
    switch (type_) {
    case Type::String:
        return toLong64(std::get<QString>(v_));
    case Type::Int16:
    case Type::Int32:
    case Type::Int64:
    case Type::UInt32:
        return std::get<long long>(v_);
    case Type::Decimal:
        return std::get<Decimal>(v_).toLongLong().value_or(0);
    case Type::Double:
        return truncateDouble(std::get<double>(v_)).value_or(0);
    case Type::Boolean:
        return std::get<bool>(v_) ? 1 : 0;
    default:
        return 0;
    }
}

int Value::toInt() const {
    const long long v = toLongLong();
    // Outside the int range the answer is 0, not a wrapped number: 2147483648 gives 0.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(v);
}

double Value::toDouble() const {
    if (null_)
        return 0.0;
    switch (type_) {
    case Type::String:
        // The rt:: is required: inside the class the plain name finds this member, which hides the
        // namespace function.
        return rt::toDouble(std::get<QString>(v_));
    case Type::Int16:
    case Type::Int32:
    case Type::Int64:
    case Type::UInt32:
        return double(std::get<long long>(v_));
    case Type::Decimal:
        return std::get<Decimal>(v_).toDouble();
    case Type::Double:
        return std::get<double>(v_);
    case Type::Boolean:
        return std::get<bool>(v_) ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

Decimal Value::toDecimal() const {
    if (null_)
        return Decimal();
    switch (type_) {
    case Type::String:
        return toDec(std::get<QString>(v_));
    case Type::Int16:
    case Type::Int32:
    case Type::Int64:
    case Type::UInt32:
        return Decimal(std::get<long long>(v_));
    case Type::Decimal:
        return std::get<Decimal>(v_);
    case Type::Double:
        return Decimal::fromDouble(std::get<double>(v_));
    case Type::Boolean:
        return Decimal(std::get<bool>(v_) ? 1 : 0);
    default:
        return Decimal();
    }
}

bool Value::toBool() const {
    if (null_)
        return false;
    switch (type_) {
    case Type::Boolean:
        return std::get<bool>(v_);
    case Type::String: {
        const QString s = std::get<QString>(v_).trimmed();
        return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || toDouble() != 0.0;
    }
    case Type::Decimal:
        return !std::get<Decimal>(v_).isZero();
    case Type::Double:
        return std::get<double>(v_) != 0.0;
    case Type::Int16:
    case Type::Int32:
    case Type::Int64:
    case Type::UInt32:
        return std::get<long long>(v_) != 0;
    default:
        return false;
    }
}

// Kinds with no date in them, numbers and times included, give the default date just as a null
// does.
QDate Value::toDate() const {
    if (null_)
        return defaultDate();
    switch (type_) {
    case Type::Date:
        return std::get<QDate>(v_);
    case Type::DateTime:
        return std::get<QDateTime>(v_).date();
    case Type::String:
        return dateFromText(std::get<QString>(v_));
    default:
        return defaultDate();
    }
}

// The result is a plain QDateTime, so the tenths stay behind; valueCompare fetches them separately
// for that reason.
QDateTime Value::toDateTime() const {
    if (null_)
        return makeDateTime(defaultDate());
    switch (type_) {
    case Type::DateTime:
        return std::get<QDateTime>(v_);
    case Type::Date:
        return makeDateTime(std::get<QDate>(v_));
    case Type::String:
        return dateTimeFromText(std::get<QString>(v_));
    default:
        return makeDateTime(defaultDate());
    }
}

QTime Value::toTime() const {
    if (null_)
        return QTime(0, 0);
    switch (type_) {
    case Type::Time:
        return std::get<QTime>(v_);
    case Type::DateTime:
        return std::get<QDateTime>(v_).time();
    case Type::String:
        return timeFromText(std::get<QString>(v_));
    default:
        return QTime(0, 0);
    }
}

QByteArray Value::toBlob() const {
    if (null_)
        return QByteArray();
    if (type_ == Type::Blob)
        return std::get<QByteArray>(v_);
    // Other kinds give the UTF-8 bytes of their text, so the number 12 becomes the two bytes of
    // "12", not its binary form.
    return toString().toUtf8();
}

// Stricter than valueCompare on kinds and looser on nulls: Int32 1 and Int64 1 differ here but
// compare as 0 there, and two nulls are equal here but have no order there.
bool Value::operator==(const Value& o) const {
    if (null_ || o.null_)
        return null_ && o.null_;
    if (type_ != o.type_)
        return false;
    if (type_ == Type::Decimal)
        return std::get<Decimal>(v_) == std::get<Decimal>(o.v_);
    // The tenths count, so two datetimes alike to the millisecond can still differ.
    return v_ == o.v_ && tenths_ == o.tenths_;
}

Value add(const Value& a, const Value& b) {
    if (a.isString() || b.isString()) {
        // A string joins only with a string or an untyped null. "a" plus a null Int32 throws,
        // while "a" plus an untyped null passes and concat turns it into a null string.
        if (!(a.isString() || a.type() == Value::Type::Null) ||
            !(b.isString() || b.type() == Value::Type::Null))
            badOperands(Arith::Add, a, b);
        return concat(a, b);
    }
    return arith(Arith::Add, a, b);
}

Value subtract(const Value& a, const Value& b) {
    return arith(Arith::Sub, a, b);
}
Value multiply(const Value& a, const Value& b) {
    return arith(Arith::Mul, a, b);
}
Value divide(const Value& a, const Value& b) {
    return arith(Arith::Div, a, b);
}

Value negate(const Value& a) {
    // The operand is given twice because the message has room for two kinds.
    if (!isNumberOrUntypedNull(a))
        badOperands(Arith::Sub, a, a);
    if (a.isNull())
        return a;
    switch (a.type()) {
    case Value::Type::Decimal:
        return Value(-a.toDecimal());
    case Value::Type::Double:
        return Value(-a.toDouble());
    default:
        // Negated in 128 bits, as the lowest long long has no positive 64-bit counterpart. Pairing
        // with Int32 makes the kind signed: UInt32 5 gives Int64 -5, and Int32 -2147483648 widens
        // to Int64 2147483648.
        return integerResult(-__int128(a.toLongLong()),
                             integerResultType(a.type(), Value::Type::Int32));
    }
}

// Checks no kinds: a number or date is joined as its text. The refusal of text + number lives in
// add().
Value concat(const Value& a, const Value& b) {
    if (a.isNull() || b.isNull())
        return Value::null(Value::Type::String);
    return Value(a.toString() + b.toString());
}

int compareNumbers(const Value& a, const Value& b) {
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    const bool da = a.type() == Value::Type::Double, db = b.type() == Value::Type::Double;
    if (da && db)
        return sign(a.toDouble(), b.toDouble());
    if (da || db) {
        const double x = da ? a.toDouble() : b.toDouble();
        // NaN has no order, so 0 is returned; two doubles with a NaN among them also end at 0,
        // since both comparisons in sign fail.
        if (std::isnan(x))
            return 0;
        // The comparison runs from the non-double side, so its sign is turned when the double is
        // a. For a = 2.5 and b = 2 it compares 2 with 2.5, gets -1 and returns 1.
        const int c = (da ? b : a).toDecimal().compare(x);
        return da ? -c : c;
    }
    if (a.type() == Value::Type::Decimal || b.type() == Value::Type::Decimal)
        return a.toDecimal().compare(b.toDecimal());
    return sign(a.toLongLong(), b.toLongLong());
}

std::optional<int> valueCompare(const Value& a, const Value& b) {
    // Tested before the kinds, so a null beside an incompatible kind gives no order instead of an
    // error.
    if (a.isNull() || b.isNull())
        return std::nullopt;
    auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    if (a.isNumber() && b.isNumber())
        return compareNumbers(a, b);
    const Value::Type ta = a.type();
    const Value::Type tb = b.type();
    if (ta == Value::Type::String && tb == Value::Type::String) {
        // Trailing blanks count here, unlike in compareBlankPadded: "ab" and "ab " differ. The
        // result may be of any size, so it is reduced to -1, 0 or 1.
        const int c = a.toString().compare(b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    auto isDateLike = [](Value::Type t) {
        return t == Value::Type::Date || t == Value::Type::DateTime;
    };
    if (ta == Value::Type::Date && tb == Value::Type::Date)
        return sign(a.toDate(), b.toDate());
    if (isDateLike(ta) && isDateLike(tb)) {
        const int c = sign(a.toDateTime(), b.toDateTime());
        // The tenths decide only when the milliseconds tie; a plain date has 0 of them. With equal
        // milliseconds, 4 tenths come before 5.
        return c ? c : sign(a.tenthsOfMillisecond(), b.tenthsOfMillisecond());
    }
    if (ta == Value::Type::Time && tb == Value::Type::Time) {
        const int c = sign(a.toTime(), b.toTime());
        return c ? c : sign(a.tenthsOfMillisecond(), b.tenthsOfMillisecond());
    }
    if (ta == Value::Type::Boolean && tb == Value::Type::Boolean)
        return sign(int(a.toBool()), int(b.toBool()));
    if (ta == Value::Type::Blob && tb == Value::Type::Blob)
        return sign(a.toBlob(), b.toBlob());
    throw ScriptError(QStringLiteral("Tipos incompatibles en la comparación (%1, %2)")
                          .arg(typeName(ta), typeName(tb)));
}

// As nulls make every operator false, the negation of Eq is not the same as Ne: with a null side
// Eq is false and so is Ne.
bool compareHolds(const Value& a, CompareOp op, const Value& b) {
    const std::optional<int> c = valueCompare(a, b);
    if (!c)
        return false;
    switch (op) {
    case CompareOp::Eq:
        return *c == 0;
    case CompareOp::Ne:
        return *c != 0;
    case CompareOp::Lt:
        return *c < 0;
    case CompareOp::Le:
        return *c <= 0;
    case CompareOp::Gt:
        return *c > 0;
    case CompareOp::Ge:
        return *c >= 0;
    }
    return false;
}

namespace {

// 0 for a null and for a NaN as well as for zero. absNumber, signNumber and the divisor test of
// modNumber build on it.
int numberSign(const Value& x) {
    if (x.isNull())
        return 0;
    if (x.type() == Value::Type::Double) {
        const double d = x.toDouble();
        return d > 0 ? 1 : (d < 0 ? -1 : 0);
    }
    return x.toDecimal().sign();
}

void requireNumber(const Value& x, const char* function) {
    if (!isNumberOrUntypedNull(x))
        throw ScriptError(QStringLiteral("%1 espera un número, no %2")
                              .arg(QLatin1String(function), typeName(x.type())));
}

} // namespace

Value roundNumber(const Value& x, int digits) {
    requireNumber(x, "Round");
    // Mirrors the kinds of the non-null results below: a double stays a double, and anything else,
    // integers included, becomes a Decimal.
    if (x.isNull())
        return Value::null(x.type() == Value::Type::Double ? Value::Type::Double
                                                           : Value::Type::Decimal);
    if (x.type() == Value::Type::Double) {
        // Through the 15-digit decimal, so 1.005 (stored as 1.00499...) rounds as written;
        // a double too large to have a fraction is already whole.
        const double d = x.toDouble();
        // With negative digits a double of 1e17 or more still goes on if a Decimal can hold it,
        // because whole places may have to be rounded.
        if (!Decimal::canHold(d) || (std::fabs(d) >= 1e17 && digits >= 0))
            return x; // no fraction, and whole far beyond the places rounded
        const auto r = Decimal::fromDouble(d).roundChecked(digits);
        // Rounding can carry into a larger number than a Decimal holds, so the result is checked
        // even though the input fitted.
        if (!r)
            overflow();
        return Value(r->toDouble());
    }
    const auto r = x.toDecimal().roundChecked(digits);
    if (!r)
        overflow();
    return Value(*r);
}

Value truncateNumber(const Value& x, int digits) {
    requireNumber(x, "Truncate");
    if (x.isNull())
        return Value::null(x.type() == Value::Type::Double ? Value::Type::Double
                                                           : Value::Type::Decimal);
    if (x.type() == Value::Type::Double) {
        const double d = x.toDouble();
        // Guards as in roundNumber. No overflow test follows, since cutting digits off never makes
        // the magnitude larger.
        if (!Decimal::canHold(d) || (std::fabs(d) >= 1e17 && digits >= 0))
            return x;
        return Value(Decimal::fromDouble(d).truncate(digits).toDouble());
    }
    return Value(x.toDecimal().truncate(digits));
}

Value absNumber(const Value& x) {
    requireNumber(x, "Abs");
    if (x.isNull())
        return x;
    // Only negative values are rebuilt, and negate may widen them: Int16 -5 becomes Int32 5, while
    // Int16 5 is returned as it is.
    if (numberSign(x) < 0)
        return negate(x);
    return x;
}

Value signNumber(const Value& x) {
    requireNumber(x, "Sign");
    if (x.isNull())
        return Value::null(Value::Type::Int32);
    return Value(numberSign(x));
}

Value modNumber(const Value& a, const Value& b) {
    requireNumber(a, "Mod");
    requireNumber(b, "Mod");
    // Worked out before the null test so that a null remainder has the kind a real one would have.
    const Value::Type rt = arithResultType(a, b);
    if (a.isNull() || b.isNull())
        return Value::null(rt);
    // Has to come before the integer and decimal branches, where % by zero is undefined.
    if (numberSign(b) == 0)
        divisionByZero();
    if (rt == Value::Type::Double)
        return Value(std::fmod(a.toDouble(), b.toDouble()));
    if (rt == Value::Type::Decimal) {
        // Remainder of the mantissas at a common scale: exact, with the sign of a.
        const Decimal x = a.toDecimal();
        const Decimal y = b.toDecimal();
        const int scale = std::max(x.scale(), y.scale());
        // For 7.25 and 0.5 the common scale is 2, so the mantissas are 725 and 50, the remainder
        // is 25 and the result 0.25. Raising the scale makes a mantissa larger, which can fail for
        // big numbers.
        const auto xs = x.rescaled(scale);
        const auto ys = y.rescaled(scale);
        if (!xs || !ys)
            overflow();
        return Value(Decimal::fromMantissa(xs->mantissa() % ys->mantissa(), scale));
    }
    // In 128 bits even the lowest long long modulo -1 is defined and gives 0; in 64 bits it would
    // overflow.
    return integerResult(__int128(a.toLongLong()) % __int128(b.toLongLong()), rt);
}

// Nulls are retyped first and so never throw. A value already of the target kind is returned
// whole, tenths included.
Value convertTo(const Value& v, Value::Type target) {
    if (v.isNull())
        return Value::null(target);
    if (v.type() == target)
        return v;
    // Declared to return a Value, though it only throws, so that each case can end in a return
    // statement.
    auto cannot = [&]() -> Value {
        throw ScriptError(QStringLiteral("No se puede convertir %1 \"%2\" a %3")
                              .arg(typeName(v.type()), v.toString(), typeName(target)));
    };
    switch (target) {
    // An untyped target accepts any value, which keeps its own kind.
    case Value::Type::Null:
        return v;
    case Value::Type::String:
        return Value(v.toString());
    case Value::Type::Int16:
    case Value::Type::Int32:
    case Value::Type::Int64:
    case Value::Type::UInt32: {
        // Stays empty when the source has no integer to offer; that is how failure is told apart
        // from a real 0, which toLongLong() could not do.
        std::optional<long long> n;
        if (isIntegerType(v.type()) || v.type() == Value::Type::Boolean) {
            n = v.toLongLong();
        } else if (v.type() == Value::Type::Decimal) {
            n = v.toDecimal().toLongLong();
        } else if (v.type() == Value::Type::Double) {
            n = truncateDouble(v.toDouble());
        } else if (v.type() == Value::Type::String) {
            // Decimal is tried first because a double holds only 53 bits exactly, and a long whole
            // number would lose its last digits. Text that parses as a decimal but exceeds 64 bits
            // fails without trying the double.
            if (const auto d = parseDecimal(v.toString()))
                n = d->toLongLong();
            else if (const auto f = parseDouble(v.toString()))
                n = truncateDouble(*f);
        }
        // Refused, never cut: 40000 to Int16 and -1 to UInt32 both throw.
        if (!n || !fitsType(*n, target))
            return cannot();
        return integerOfType(*n, target);
    }
    case Value::Type::Decimal: {
        // Asked before converting, so a double beyond the decimal range ends in an error.
        if (v.type() == Value::Type::Double && !Decimal::canHold(v.toDouble()))
            return cannot();
        if (v.isNumber() || v.type() == Value::Type::Boolean)
            return Value(v.toDecimal());
        if (v.type() == Value::Type::String) {
            if (const auto d = parseDecimal(v.toString()))
                return Value(*d);
            if (const auto f = parseDouble(v.toString()))
                return Value(Decimal::fromDouble(*f));
        }
        return cannot();
    }
    case Value::Type::Double: {
        if (v.isNumber() || v.type() == Value::Type::Boolean)
            return Value(v.toDouble());
        if (v.type() == Value::Type::String) {
            if (const auto f = parseDouble(v.toString()))
                return Value(*f);
        }
        return cannot();
    }
    case Value::Type::Boolean:
        // Only numbers convert, with nonzero as true. Text is refused here although toBool() reads
        // it.
        if (v.isNumber())
            return Value(v.toBool());
        return cannot();
    case Value::Type::Date:
        // The time of day is dropped; a datetime is accepted, but a number or a time is not.
        if (v.type() == Value::Type::DateTime)
            return Value(v.toDate());
        if (v.type() == Value::Type::String) {
            if (const auto d = parseDate(v.toString()))
                return Value(*d);
        }
        return cannot();
    case Value::Type::DateTime:
        if (v.type() == Value::Type::Date)
            return Value(v.toDateTime());
        if (v.type() == Value::Type::String) {
            if (const auto d = parseDateTime(v.toString()))
                return Value(*d);
        }
        return cannot();
    case Value::Type::Time:
        if (v.type() == Value::Type::DateTime)
            return Value(v.toTime());
        if (v.type() == Value::Type::String) {
            if (const auto t = parseTime(v.toString()))
                return Value(*t);
        }
        return cannot();
    case Value::Type::Blob:
        // Narrower than toBlob(), which would take the text of any kind.
        if (v.type() == Value::Type::String)
            return Value::fromBlob(v.toBlob());
        return cannot();
    }
    return cannot();
}

// The script names differ from the C++ ones: Int16 is "integer" and Int32 is "long". They appear
// in the error messages above, so a new kind needs a case here as well as in the conversions.
QString typeName(Value::Type t) {
    switch (t) {
    case Value::Type::Null:
        return QStringLiteral("any");
    case Value::Type::String:
        return QStringLiteral("string");
    case Value::Type::Int16:
        return QStringLiteral("integer");
    case Value::Type::Int32:
        return QStringLiteral("long");
    case Value::Type::Int64:
        return QStringLiteral("longlong");
    case Value::Type::UInt32:
        return QStringLiteral("ulong");
    case Value::Type::Decimal:
        return QStringLiteral("decimal");
    case Value::Type::Double:
        return QStringLiteral("double");
    case Value::Type::Boolean:
        return QStringLiteral("boolean");
    case Value::Type::Date:
        return QStringLiteral("date");
    case Value::Type::DateTime:
        return QStringLiteral("datetime");
    case Value::Type::Time:
        return QStringLiteral("time");
    case Value::Type::Blob:
        return QStringLiteral("blob");
    }
    return QString();
}

} // namespace rt
