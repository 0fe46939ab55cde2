/*
 * Pins how rt::Value computes, converts and compares: which kind a result takes, how null spreads,
 * and which inputs raise a script error. One table compares results through sameValue, a second
 * holds calls that must throw, and both defer their calls in lambdas. The plain tests that follow
 * cover comparison operators and the direct accessors, which fall back to defaults where convertTo
 * throws. Decimal operands are built from text by dec, so no binary rounding enters the expected
 * values.
 */
#include <functional>

#include <limits>

#include <gtest/gtest.h>

#include "runtime/core/script_error.h"
#include "runtime/core/value.h"
#include "tests/runtime/core/case_name.h"

using rt::Decimal;
using rt::Value;
using Type = Value::Type;

namespace {

// Dereferences the parse result without a check, so the text must be a valid decimal literal. The
// written scale is kept: "1.50" stays "1.50".
Value dec(const char* text) {
    return Value(*Decimal::parse(QString::fromLatin1(text)));
}

// Same kind and same text: what a script would see of a result.
testing::AssertionResult sameValue(const Value& got, const Value& expected) {
    // Operator == would be too loose here, since it takes 1.5 and 1.50 as equal and nulls of
    // different kinds as equal. Comparing kind, null flag and text makes a case fail on a wrong
    // scale too, such as 0.2 where 0.20 is expected.
    if (got.type() == expected.type() && got.isNull() == expected.isNull() &&
        got.toString() == expected.toString())
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "got " << rt::typeName(got.type()).toStdString() << (got.isNull() ? " null " : " ")
           << got.toString().toStdString() << ", expected "
           << rt::typeName(expected.type()).toStdString() << (expected.isNull() ? " null " : " ")
           << expected.toString().toStdString();
}

// Guards the helper itself, because a sameValue that accepted everything would make the whole
// table below pass. Each line differs in one respect: the text, then the kind (1 and 1LL print
// alike), then null against zero.
TEST(ValueHelper, SameValueFailsOnUnequalInput) {
    EXPECT_FALSE(sameValue(Value(1), Value(2)));
    EXPECT_FALSE(sameValue(Value(1), Value(1LL)));
    EXPECT_FALSE(sameValue(Value::null(Type::Int32), Value(0)));
}

// Only the operation is deferred. The expected Value is built while the table is registered,
// before any test runs.
struct OpCase {
    std::string name;
    std::function<Value()> op;
    Value expected;
};
void PrintTo(const OpCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueOps : public testing::TestWithParam<OpCase> {};

TEST_P(ValueOps, Result) {
    EXPECT_TRUE(sameValue(GetParam().op(), GetParam().expected));
}

// Integer results widen when they outgrow their kind: 30000 + 30000 passes the int16 limit of
// 32767 and gives 60000, and an int64 product past its range becomes a decimal. A null operand
// gives a null of the result's kind, so a decimal times a null integer is a null decimal. Inexact
// division keeps 18 decimals. Rounding a double goes by its decimal text value, giving 1.01 for
// 1.005 although the stored binary value lies slightly below it. The remainder takes the
// dividend's sign: -7 = -2 * 3 - 1.
INSTANTIATE_TEST_SUITE_P(
    Operaciones, ValueOps,
    testing::Values(
        OpCase{"SumaConNuloEsNulo", [] { return rt::add(Value::null(Type::Int32), 5); },
               Value::null(Type::Int32)},
        OpCase{"DecimalPorNuloEsNuloDecimal",
               [] { return rt::multiply(dec("1.5"), Value::null(Type::Int32)); },
               Value::null(Type::Decimal)},
        OpCase{"ConcatenarNuloEsNulo", [] { return rt::concat("a", Value::null(Type::String)); },
               Value::null(Type::String)},
        OpCase{"SumaDeTextosConcatena", [] { return rt::add("ab", "cd"); }, Value("abcd")},
        OpCase{"NegarNulo", [] { return rt::negate(Value::null(Type::Double)); },
               Value::null(Type::Double)},
        OpCase{"EnterosCortosSeEnsanchan",
               [] { return rt::add(Value::fromInt16(30000), Value::fromInt16(30000)); },
               Value(60000)},
        // An int32 sum past its range must widen, never wrap to a negative.
        OpCase{"LongNoDaLaVuelta", [] { return rt::add(2147483647, 1); }, Value(2147483648LL)},
        OpCase{"LongLongSePasaADecimal",
               [] { return rt::multiply(Value(9223372036854775807LL), 10); },
               dec("92233720368547758070")},
        OpCase{"DecimalMasEnteroExacto", [] { return rt::add(dec("0.1"), 2); }, dec("2.1")},
        OpCase{"DecimalMenosDecimal", [] { return rt::subtract(dec("0.30"), dec("0.1")); },
               dec("0.20")},
        OpCase{"DecimalConDoubleEsDouble", [] { return rt::add(dec("0.5"), 0.25); }, Value(0.75)},
        OpCase{"DivisionDeEnterosEsDecimal", [] { return rt::divide(10, 4); }, dec("2.5")},
        OpCase{"DivisionInexacta", [] { return rt::divide(2, 3); }, dec("0.666666666666666667")},
        OpCase{"RedondeoDeDouble", [] { return rt::roundNumber(1.005, 2); }, Value(1.01)},
        OpCase{"RedondeoDeDoubleEnorme", [] { return rt::roundNumber(1e40, 2); }, Value(1e40)},
        OpCase{"RedondeoDeDecimalNegativo", [] { return rt::roundNumber(dec("-2.345"), 2); },
               dec("-2.35")},
        OpCase{"TruncarHaciaCero", [] { return rt::truncateNumber(dec("-2.789"), 2); },
               dec("-2.78")},
        OpCase{"AbsDeDecimal", [] { return rt::absNumber(dec("-0.125")); }, dec("0.125")},
        OpCase{"SignoDeNuloEsNulo", [] { return rt::signNumber(Value::null(Type::Decimal)); },
               Value::null(Type::Int32)},
        OpCase{"SignoNegativo", [] { return rt::signNumber(dec("-0.01")); }, Value(-1)},
        OpCase{"ModConSignoDelDividendo", [] { return rt::modNumber(-7, 3); }, Value(-1)},
        OpCase{"ModDecimal", [] { return rt::modNumber(dec("5.5"), 2); }, dec("1.5")},
        OpCase{"DoubleAEnteroTrunca", [] { return rt::convertTo(2.7, Type::Int32); }, Value(2)},
        OpCase{"DoubleNegativoAEnteroTrunca", [] { return rt::convertTo(-2.7, Type::Int16); },
               Value::fromInt16(-2)},
        OpCase{"TextoAEntero", [] { return rt::convertTo(" 20,450 ", Type::Int32); }, Value(20450)},
        OpCase{"TextoAFecha", [] { return rt::convertTo("15/12/2012", Type::Date); },
               Value(QDate(2012, 12, 15))},
        OpCase{"NuloConvertidoSigueNulo", [] { return rt::convertTo(Value(), Type::Int16); },
               Value::null(Type::Int16)},
        OpCase{"EnteroADecimal", [] { return rt::convertTo(Value::fromUInt32(7), Type::Decimal); },
               dec("7")}),
    CaseName());

// There is no expected value, because a call that returns anything at all has failed its case.
struct ErrorCase {
    std::string name;
    std::function<Value()> op;
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueScriptError : public testing::TestWithParam<ErrorCase> {};

// Only rt::ScriptError or a type derived from it passes; another exception or a normal return
// fails the case.
TEST_P(ValueScriptError, Throws) {
    EXPECT_THROW(GetParam().op(), rt::ScriptError);
}

// The long literal is 2^127 - 1. Doubling it overflows, and so does rounding it to tens, since
// ...727 would have to become ...730. Text conversion checks the range as well as the syntax:
// "40000" is a number but exceeds the int16 limit of 32767. A comma is accepted as a thousands
// separator in " 20,450 ", yet "2,50" is refused and not read as 250. Comparing text with a number
// throws; it does not simply answer false.
INSTANTIATE_TEST_SUITE_P(
    Errores, ValueScriptError,
    testing::Values(
        ErrorCase{"TextoMasNumero", [] { return rt::add("a", 1); }},
        ErrorCase{"FechaPorNumero", [] { return rt::multiply(QDate(2020, 1, 1), 2); }},
        ErrorCase{"DivisionEntera", [] { return rt::divide(1, 0); }},
        ErrorCase{"DivisionDecimal", [] { return rt::divide(dec("1.5"), dec("0.00")); }},
        ErrorCase{"ModEntreCero", [] { return rt::modNumber(5, 0); }},
        ErrorCase{"DecimalDesborda",
                  [] { return rt::multiply(dec("170141183460469231731687303715884105727"), 2); }},
        ErrorCase{"TextoNoNumerico", [] { return rt::convertTo("abc", Type::Int32); }},
        ErrorCase{"NoCabeEnInteger", [] { return rt::convertTo("40000", Type::Int16); }},
        ErrorCase{"NegativoAUlong", [] { return rt::convertTo(-1, Type::UInt32); }},
        ErrorCase{"FechaInexistente", [] { return rt::convertTo("31/02/2020", Type::Date); }},
        ErrorCase{"CompararTextoConNumero",
                  [] { return Value(rt::compareHolds("1", rt::CompareOp::Eq, 1)); }},
        // Never a 0 in place of a number that does not exist or does not fit.
        ErrorCase{
            "RedondeoDesborda",
            [] { return rt::roundNumber(dec("170141183460469231731687303715884105727"), -1); }},
        ErrorCase{
            "NaNADecimal",
            [] { return rt::convertTo(std::numeric_limits<double>::quiet_NaN(), Type::Decimal); }},
        ErrorCase{"EnormeADecimal", [] { return rt::convertTo(1e300, Type::Decimal); }},
        ErrorCase{"ComaDecimalADecimal", [] { return rt::convertTo("2,50", Type::Decimal); }}),
    CaseName());

// A comparison with null on either side is false under all six operators, including Ne and
// including null against null. Code therefore can't detect null by comparing and has to ask
// isNull.
TEST(ValueCompare, NullNeverHolds) {
    using Op = rt::CompareOp;
    const Value null = Value::null(Type::Int32);
    for (Op op : {Op::Eq, Op::Ne, Op::Lt, Op::Le, Op::Gt, Op::Ge}) {
        EXPECT_FALSE(rt::compareHolds(null, op, 1));
        EXPECT_FALSE(rt::compareHolds(1, op, null));
        EXPECT_FALSE(rt::compareHolds(null, op, null));
    }
    // The three-way comparison reports the same situation as an empty optional, so callers must
    // test it before reading an order.
    EXPECT_FALSE(rt::valueCompare(Value(), Value()).has_value());
}

TEST(ValueCompare, AcrossKinds) {
    using Op = rt::CompareOp;
    EXPECT_TRUE(rt::compareHolds(dec("1.50"), Op::Eq, 1.5));
    EXPECT_TRUE(rt::compareHolds(Value::fromInt16(2), Op::Lt, dec("2.01")));
    // Mixed signedness must not wrap: -1 turned into an unsigned 32-bit number is 4294967295,
    // which would be the larger of the two.
    EXPECT_TRUE(rt::compareHolds(Value::fromUInt32(4000000000u), Op::Gt, Value(-1)));
    // A date can be compared with a date and time: the start of 2 January lies after 23:59 on the
    // 1st.
    EXPECT_TRUE(
        rt::compareHolds(QDate(2020, 1, 2), Op::Gt, QDateTime(QDate(2020, 1, 1), QTime(23, 59))));
    // Exact across kinds: 2^53 + 1 is no longer the double 2^53.
    EXPECT_TRUE(rt::compareHolds(dec("9007199254740993"), Op::Gt, 9007199254740992.0));
    // Converting the integer to double would round it to 2^53 and make both sides equal. The next
    // line swaps the operand order, so that neither side is the one being narrowed.
    EXPECT_TRUE(rt::compareHolds(Value(9007199254740993LL), Op::Ne, 9007199254740992.0));
    EXPECT_TRUE(rt::compareHolds(9007199254740992.0, Op::Lt, Value(9007199254740993LL)));
    EXPECT_TRUE(rt::compareHolds("B", Op::Lt, "a")); // case-sensitive
    EXPECT_TRUE(rt::compareHolds("", Op::Ne, "x"));
}

// The accessors are lenient where convertTo is strict. "31/02/2020" gives 1 January 1900 here but
// throws there, and a null string reads as "" although isNull still tells them apart.
TEST(ValueConversions, NullAndDefaults) {
    EXPECT_EQ(Value::null(Type::Date).toDate(), QDate(1900, 1, 1));
    EXPECT_EQ(Value("31/02/2020").toDate(), QDate(1900, 1, 1));
    EXPECT_EQ(Value::null(Type::String).toString(), "");
    EXPECT_TRUE(Value::null(Type::String).isNull());
    EXPECT_FALSE(Value("").isNull()); // null and "" are distinct
    EXPECT_NE(Value(""), Value::null(Type::String));
    // Two nulls are equal under == whatever their kinds, unlike under compareHolds, where null
    // equals nothing.
    EXPECT_EQ(Value::null(Type::String), Value::null(Type::Int32));
    EXPECT_EQ(dec("1.50").toString(), "1.50");
    EXPECT_EQ(Value(QDate(2012, 12, 15)).toString(), "15/12/2012");
    EXPECT_EQ(Value(QDateTime(QDate(2012, 12, 15), QTime(8, 5, 3))).toString(),
              "15/12/2012 08:05:03");
    // A double prints with enough digits to read back as the same value, so the sum shows its
    // binary error and not a rounded 0.3.
    EXPECT_EQ(Value(0.1 + 0.2).toString(), "0.30000000000000004");
    EXPECT_EQ(Value(-2.7).toLongLong(), -2);
    // A double outside the 64-bit range reads as 0, while in-range values are cut toward zero, as
    // -2.7 to -2.
    EXPECT_EQ(Value(1e300).toLongLong(), 0);
    EXPECT_EQ(Value("12.9").toInt(), 12);
    EXPECT_EQ(Value(2.5).toDecimal().toString(), "2.5");
    EXPECT_EQ(Value(QDateTime(QDate(2012, 12, 15), QTime(8, 5))).toDate(), QDate(2012, 12, 15));
    // Decimals are equal by numeric value, although their texts differ in scale.
    EXPECT_EQ(dec("1.5"), dec("1.50"));
    EXPECT_NE(Value(1), Value(1LL)); // kinds differ
    // int64_t may be long or long long depending on the platform; both must select the 64-bit
    // kind.
    EXPECT_EQ(Value(int64_t(5)).type(), Type::Int64);
    EXPECT_EQ(Value(uint32_t(5)).type(), Type::UInt32);
}

} // namespace
