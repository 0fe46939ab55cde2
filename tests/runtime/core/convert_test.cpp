/*
 * Checks the conversions between text, numbers, dates and bytes through their results alone. Two
 * tables drive the wide cases: one sends the same text through the lenient readers, the other
 * turns a double into text and back. The plain tests after them cover typed nulls, display masks,
 * the reading of typed text through a mask, and blobs. Nothing is shared between tests, so a new
 * row or check can be added without regard to order.
 */
#include <gtest/gtest.h>

#include "runtime/core/convert.h"
#include "runtime/core/masks.h"
#include "tests/runtime/core/case_name.h"

using rt::Value;

namespace {

// One text with the answer expected from each reader. The integer columns part where the range
// does: 40000 is past the 16-bit limit of 32767, so asInteger is 0 while asLong keeps it.
struct LenientCase {
    std::string name;
    const char* text;
    int asLong;
    int asInteger;
    long long asLong64;
    // Compared as text, so the fraction that the integer columns cut off must survive here: "12.7"
    // stays "12.7" beside three 12s.
    const char* asDec;
    bool number;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failure would print the raw bytes of the row.
void PrintTo(const LenientCase& c, std::ostream* os) {
    *os << c.name;
}

class ConvLenient : public testing::TestWithParam<LenientCase> {};

TEST_P(ConvLenient, NumbersOrZero) {
    const auto& c = GetParam();
    const QString s = QString::fromLatin1(c.text);
    EXPECT_EQ(rt::toLong(s), c.asLong);
    EXPECT_EQ(rt::toInteger(s), c.asInteger);
    EXPECT_EQ(rt::toLong64(s), c.asLong64);
    EXPECT_EQ(rt::toDec(s).toString().toStdString(), c.asDec);
    // Tells a real zero from the zero of refused text. "3000000000" gives 0 as a long because it
    // does not fit, yet it still counts as a number.
    EXPECT_EQ(rt::isNumber(s), c.number);
}

INSTANTIATE_TEST_SUITE_P(
    Texto, ConvLenient,
    testing::Values(
        LenientCase{"MilesConComa", "20,450", 20450, 20450, 20450, "20450", true},
        LenientCase{"SinMiles", "20450", 20450, 20450, 20450, "20450", true},
        LenientCase{"Blancos", "  12 ", 12, 12, 12, "12", true},
        LenientCase{"FraccionTruncada", "12.7", 12, 12, 12, "12.7", true},
        LenientCase{"FraccionNegativaTruncada", "-12.7", -12, -12, -12, "-12.7", true},
        LenientCase{"CerosALaIzquierda", "000123", 123, 123, 123, "123", true},
        LenientCase{"Letras", "abc", 0, 0, 0, "0", false},
        LenientCase{"Vacio", "", 0, 0, 0, "0", false},
        LenientCase{"Exclamacion", "!", 0, 0, 0, "0", false},
        LenientCase{"NumeroConLetras", "12abc", 0, 0, 0, "0", false},
        LenientCase{"NoCabeEnInteger", "40000", 40000, 0, 40000, "40000", true},
        LenientCase{"NoCabeEnLong", "3000000000", 0, 0, 3000000000LL, "3000000000", true},
        LenientCase{"Exponente", "1.5e3", 1500, 1500, 1500, "1500", true},
        LenientCase{"MilesYDecimales", "-1,234.56", -1234, -1234, -1234, "-1234.56", true},
        // The lenient functions keep taking "," between any digits; typed values do not.
        LenientCase{"ComaNoDeMiles", "2,50", 250, 250, 250, "250", true},
        LenientCase{"GrupoLargo", "1,0000", 10000, 10000, 10000, "10000", true}),
    CaseName());

// Null stays null and takes the type of the target, even when it comes in as a null String. Text
// that is present but unreadable is another case: "abc" becomes a decimal 0, not a null.
TEST(ConvValue, NullGivesTypedNull) {
    EXPECT_TRUE(rt::toLongValue(Value()).isNull());
    EXPECT_EQ(rt::toLongValue(Value::null(Value::Type::String)).type(), Value::Type::Int32);
    EXPECT_EQ(rt::toIntegerValue(Value("20,450")), Value::fromInt16(20450));
    // The cut goes toward zero; rounding down would give -3.
    EXPECT_EQ(rt::toLongValue(Value(-2.7)), Value(-2));
    EXPECT_EQ(rt::toDecValue(Value("abc")).toString(), "0");
    EXPECT_TRUE(rt::toDoubleValue(Value::null(Value::Type::Decimal)).isNull());
}

struct NumberTextCase {
    std::string name;
    double value;
    const char* expected;
};
void PrintTo(const NumberTextCase& c, std::ostream* os) {
    *os << c.name;
}

class ConvNumberText : public testing::TestWithParam<NumberTextCase> {};

// The text must be short and still lossless, which is why the doubles are compared exactly. 0.1 +
// 0.2 needs all 17 digits, because "0.3" would read back as a different double.
TEST_P(ConvNumberText, ShortestRoundTrip) {
    const auto& c = GetParam();
    const QString s = rt::numberToString(c.value);
    EXPECT_EQ(s.toStdString(), c.expected);
    EXPECT_EQ(rt::toDouble(s), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Double, ConvNumberText,
    testing::Values(NumberTextCase{"Decimo", 0.1, "0.1"},
                    NumberTextCase{"ErrorBinario", 0.1 + 0.2, "0.30000000000000004"},
                    NumberTextCase{"EnteroGrande", 1234567.0, "1234567"},
                    NumberTextCase{"Negativo", -2.5, "-2.5"},
                    NumberTextCase{"Pequeno", 0.00001, "0.00001"},
                    NumberTextCase{"Enorme", 1e21, "1e+21"}, NumberTextCase{"Cero", 0.0, "0"}),
    CaseName());

TEST(ConvFormat, NumberMasksAndValues) {
    EXPECT_EQ(rt::formatNumber(1234.5, "###,###,##0.00"), "1,234.50");
    EXPECT_EQ(rt::formatNumber(1.005, "0.00"), "1.01"); // the double's 15 digits, not 1.00499...
    // Digits fill the groups from the right and the surplus stays in the leftmost one: 567, then
    // 34, then 12 where the mask has a single "#".
    EXPECT_EQ(rt::formatNumber(Value(1234567), "#-##-###"), "12-34-567");
    EXPECT_EQ(rt::formatNumber(Value::null(Value::Type::Decimal), "0.00"), "");
    EXPECT_EQ(rt::formatNumber(Value("1,234.5"), "#,##0.00"), "1,234.50");
    EXPECT_EQ(rt::formatValue(Value(QDate(2012, 12, 5)), "yymmdd"), "121205");
    EXPECT_EQ(rt::formatValue(Value(QDate(2012, 12, 5))), "05/12/2012");
    EXPECT_EQ(rt::formatValue(Value("12345"), "@@@-@@"), "123-45");
    EXPECT_EQ(rt::formatValue(Value(7), "00"), "07");
}

TEST(ConvNumberMask, TypedTextReadBack) {
    auto read = [](const char* text, const char* mask) {
        const auto d = rt::parseNumberWithMask(QString::fromUtf8(text), QString::fromUtf8(mask));
        // A refusal becomes a word that no number can print as, so accepted and refused texts go
        // through the same comparison.
        return d ? d->toString().toStdString() : std::string("rechazado");
    };
    EXPECT_EQ(read("1,234,567.89", "###,###,##0.00"), "1234567.89");
    EXPECT_EQ(read(" -12.5 ", "###,###,##0.00"), "-12.5");
    // The parentheses belong to the negative section of the mask, so they read back as a minus
    // sign.
    EXPECT_EQ(read("(1,234.50)", "#,##0.00;(#,##0.00)"), "-1234.50");
    EXPECT_EQ(read("Q 5.00", "Q #,##0.00"), "5.00");
    // The percent sign divides by a hundred, undoing what the mask does on display: 12.5 becomes
    // 0.125.
    EXPECT_EQ(read("12.5%", "0.0%"), "0.125");
    EXPECT_EQ(read("12a", "#,##0"), "rechazado");
    EXPECT_EQ(read("", "#,##0"), "rechazado");
}

TEST(ConvBlob, Utf16LittleEndian) {
    const QString text = QStringLiteral("Cañón");
    const QByteArray bytes = rt::blobFromString(text);
    // Five characters at two bytes each, with no byte order mark or terminator. It is an ASSERT
    // because the lines below index into the array.
    ASSERT_EQ(bytes.size(), 10);
    // Byte 4 starts the third character. The cast matters where char is signed: 0xf1 would
    // otherwise compare as -15.
    EXPECT_EQ(uchar(bytes[4]), 0xf1); // ñ low byte first
    EXPECT_EQ(uchar(bytes[5]), 0x00);
    EXPECT_EQ(rt::stringFromBlob(bytes), text);
    EXPECT_EQ(rt::stringFromBlob(text.toUtf8(), rt::TextEncoding::Utf8), text);
}

} // namespace
