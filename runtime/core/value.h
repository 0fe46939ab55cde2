#pragma once

#include <cstdint>
#include <optional>
#include <variant>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include "runtime/core/decimal.h"

namespace rt {

// The runtime's dynamically typed value: what a data window cell, a retrieval argument, an
// event argument or a host variable holds. Every kind has a typed null; any operation with a
// null operand gives null.
class Value {
public:
    enum class Type {
        Null, // untyped null ("Any" never assigned)
        String,
        Int16,
        Int32,
        Int64,
        UInt32,
        Decimal,
        Double,
        Boolean,
        Date,
        DateTime,
        Time,
        Blob,
    };

    Value() = default; // untyped null
    Value(const QString& s);
    Value(const char* s);
    Value(int v);          // Int32
    Value(long long v);    // Int64
    Value(long v);         // Int64 (a plain long would otherwise be ambiguous)
    Value(unsigned int v); // UInt32
    Value(const Decimal& d);
    Value(double d);
    Value(bool b);
    Value(const QDate& d);
    Value(const QDateTime& dt);
    Value(const QTime& t);
    static Value fromInt16(int16_t v);
    static Value fromUInt32(uint32_t v);
    static Value fromBlob(const QByteArray& b);
    static Value null(Type t = Type::Null); // a typed null
    // A datetime or time to the database's 1/10,000 s: `tenths` (0..9) tenths of a millisecond
    // beyond the milliseconds `dt` holds, so a value read can find its own row again.
    static Value fromDateTime(const QDateTime& dt, int tenths);
    static Value fromTime(const QTime& t, int tenths);

    Type type() const { return type_; }
    bool isNull() const { return null_; }
    bool isNumber() const; // Int16..Double
    bool isString() const { return type_ == Type::String; }

    // Conversions; a null gives the kind's zero value ("" / 0 / 1900-01-01 / false).
    QString toString() const;     // Decimal keeps its scale; Date as dd/mm/yyyy
    long long toLongLong() const; // truncates toward zero; text through Long()
    int toInt() const;
    double toDouble() const;
    Decimal toDecimal() const;
    bool toBool() const;
    QDate toDate() const;
    QDateTime toDateTime() const;
    QTime toTime() const;
    QByteArray toBlob() const;
    // The tenths of a millisecond of a datetime or time (fromDateTime, fromTime); else 0.
    int tenthsOfMillisecond() const { return tenths_; }

    // Same kind and same value (null equals null of any kind).
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    Type type_ = Type::Null;
    bool null_ = true;
    uint8_t tenths_ = 0;
    std::variant<std::monostate, QString, long long, Decimal, double, bool, QDate, QDateTime, QTime,
                 QByteArray>
        v_;
};

// Operators of scripts and expressions. Any null operand gives a null (typed as the result
// would be); operands that cannot meet (text + number, arithmetic on a date or a boolean,
// division by zero, a result too large) throw rt::ScriptError. Integers stay integers while the
// result fits the wider operand (at least Int32), widen to Int64 and then Decimal, never wrap;
// with a Decimal the result is exact; with a double it is a double. divide() of integers or
// decimals gives a Decimal of up to 18 fraction digits with trailing zeros dropped.
Value add(const Value& a, const Value& b); // also concatenates two strings
Value subtract(const Value& a, const Value& b);
Value multiply(const Value& a, const Value& b);
Value divide(const Value& a, const Value& b);
Value negate(const Value& a);
Value concat(const Value& a, const Value& b); // text of both; null when either is null

// Three-way comparison; nullopt when either side is null (so no comparison holds). Numbers compare
// by value across kinds, dates with datetimes, text case-sensitively; other mixes throw
// rt::ScriptError.
std::optional<int> valueCompare(const Value& a, const Value& b);
// Order of two non-null numbers of any kinds, exact across kinds: a decimal or an integer against
// a double compares with the double's exact value (never through a rounding to double).
int compareNumbers(const Value& a, const Value& b);
enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };
// false whenever a side is null, also for Ne.
bool compareHolds(const Value& a, CompareOp op, const Value& b);

// Round, Truncate, Abs, Sign and Mod of the scripts; null gives null, non-numbers throw.
Value roundNumber(const Value& x, int digits); // half away from zero
Value truncateNumber(const Value& x, int digits);
Value absNumber(const Value& x);
Value signNumber(const Value& x);                // Int32 -1 / 0 / 1
Value modNumber(const Value& a, const Value& b); // sign of a, as C's fmod; b = 0 throws

// Assignment of an Any to a typed variable: number to number converts (double to integer
// truncates toward zero), text to number or date must parse; a value that does not parse or
// does not fit the width throws rt::ScriptError. A null stays null, typed as `target`.
Value convertTo(const Value& v, Value::Type target);

// Name of a kind as scripts know it ("string", "integer", "long", "longlong", "ulong", ...).
QString typeName(Value::Type t);

} // namespace rt
