/*
 * Checks a decimal type that stores a whole number and a scale of at most 18 decimals, and that
 * refuses a result it cannot hold instead of wrapping. Rows carry their operands as text, which a
 * helper parses, so no double blurs an expected digit. Results are mostly compared as text too,
 * because equality goes by value and would miss a wrong scale. The tables go through parsing,
 * commas, masks, rounding, arithmetic and comparison with doubles; single tests then cover
 * ordering and conversion.
 */
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "runtime/core/decimal.h"
#include "tests/runtime/core/case_name.h"

using rt::Decimal;

namespace {

// Parses an operand that the test takes for granted. The check is an EXPECT because an ASSERT
// cannot be used in a function that returns a value; on bad text it records the failure and goes
// on with zero.
Decimal dec(const char* text) {
    const auto d = Decimal::parse(QString::fromLatin1(text));
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

// The plain text of a checked result, or "overflow" when there is none.
testing::AssertionResult textIs(const std::optional<Decimal>& d, const char* expected) {
    // An empty optional prints as "overflow" whatever the cause, so rows also use that word for
    // division by zero and for text that was refused.
    const QString got = d ? d->toString() : QStringLiteral("overflow");
    if (got == QLatin1String(expected))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << got.toStdString() << ", expected " << expected;
}

// Tests the helper itself, since the tables below are worth nothing if it cannot fail. 12 against
// "12.0" must differ although the values are equal, and a missing result must not pass for "0".
TEST(DecimalHelper, TextIsFailsOnUnequalInput) {
    EXPECT_FALSE(textIs(Decimal(12), "12.0"));
    EXPECT_FALSE(textIs(std::nullopt, "0"));
    EXPECT_TRUE(textIs(std::nullopt, "overflow"));
}

struct ParseCase {
    std::string name;
    const char* text;
    const char* expected; // nullptr: not a number
};
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class DecimalParse : public testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, ReadsPlainText) {
    const auto& c = GetParam();
    const auto d = Decimal::parse(QString::fromLatin1(c.text));
    // Refused texts leave here, because the helper below needs a real string to compare with.
    if (!c.expected) {
        // The message is built only when the check fails, that is, when there is a value, so an
        // empty optional is not dereferenced. The refused commas further down rely on the same
        // thing.
        EXPECT_FALSE(d.has_value()) << d->toString().toStdString();
        return;
    }
    EXPECT_TRUE(textIs(d, c.expected));
}

// The scale is kept as typed, so "1.50" does not become "1.5". Decimals past the 18th are rounded
// half away from zero: ...6785 ends in ...679. Whole digits are not rounded to fit: 2^127 - 1 is
// the largest number taken, and one more is refused. Exponents are refused here, although the
// lenient conversions accept "1.5e3".
INSTANTIATE_TEST_SUITE_P(
    Texto, DecimalParse,
    testing::Values(
        ParseCase{"Entero", "123", "123"}, ParseCase{"MilesYSigno", "-1,234.56", "-1234.56"},
        ParseCase{"Blancos", " 0.125 ", "0.125"}, ParseCase{"Mas", "+5", "5"},
        ParseCase{"SoloFraccion", ".5", "0.5"}, ParseCase{"PuntoFinal", "5.", "5"},
        ParseCase{"CerosDeEscala", "1.50", "1.50"},
        ParseCase{"MaximoNumeric18", "9999999999999999.99", "9999999999999999.99"},
        ParseCase{"MaximoMantisa", "170141183460469231731687303715884105727",
                  "170141183460469231731687303715884105727"},
        ParseCase{"MasDe18DecimalesRedondea", "0.1234567890123456785", "0.123456789012345679"},
        ParseCase{"MasDe18DecimalesNegativo", "-0.0000000000000000015", "-0.000000000000000002"},
        ParseCase{"DesbordaMantisa", "170141183460469231731687303715884105728", nullptr},
        ParseCase{"Letras", "abc", nullptr}, ParseCase{"Vacio", "", nullptr},
        ParseCase{"SoloSigno", "-", nullptr}, ParseCase{"SoloPunto", ".", nullptr},
        ParseCase{"DosPuntos", "1.2.3", nullptr}, ParseCase{"ComaInicial", ",5", nullptr},
        ParseCase{"ComaFinal", "5,", nullptr}, ParseCase{"DosComas", "1,,2", nullptr},
        ParseCase{"ComaEnFraccion", "1.2,3", nullptr}, ParseCase{"Exponente", "1.5e3", nullptr},
        ParseCase{"BlancoInterno", "- 5", nullptr}),
    CaseName());

struct CommaCase {
    std::string name;
    const char* text;
    // Typed reading takes a comma only before a full group of three digits and after a first group
    // of one to three, so "1234,567" is refused although its last group is right.
    const char* typed; // as a typed or imported value reads it; nullptr: refused
    // "overflow" here means that the loose reading refused the text as well.
    const char* loose; // as the lenient conversions read it
};
void PrintTo(const CommaCase& c, std::ostream* os) {
    *os << c.name;
}

class DecimalComma : public testing::TestWithParam<CommaCase> {};

// A decimal comma typed by a user must never become a hundred times the amount.
TEST_P(DecimalComma, OnlyBetweenGroupsOfThreeInTypedValues) {
    const auto& c = GetParam();
    const QString text = QString::fromLatin1(c.text);
    const auto typed = Decimal::parse(text);
    if (c.typed) {
        EXPECT_TRUE(textIs(typed, c.typed));
    } else {
        EXPECT_FALSE(typed.has_value()) << typed->toString().toStdString();
    }
    // Loose reading drops commas that stand between digits, which turns "2,50" into 250. A comma
    // at either end, a doubled one, or one after the decimal point is refused even so.
    EXPECT_TRUE(textIs(Decimal::parse(text, rt::Thousands::Loose), c.loose));
}

INSTANTIATE_TEST_SUITE_P(
    Comas, DecimalComma,
    testing::Values(CommaCase{"Miles", "1,500.50", "1500.50", "1500.50"},
                    CommaCase{"Millones", "1,000,000.25", "1000000.25", "1000000.25"},
                    CommaCase{"MilesNegativo", "-12,345", "-12345", "-12345"},
                    CommaCase{"ComaDecimal", "2,50", nullptr, "250"},
                    CommaCase{"ComaDecimalCorta", "1,5", nullptr, "15"},
                    CommaCase{"ComaDecimalMiles", "1500,50", nullptr, "150050"},
                    CommaCase{"GrupoCorto", "12,34.5", nullptr, "1234.5"},
                    CommaCase{"GrupoLargo", "1,0000", nullptr, "10000"},
                    CommaCase{"PrimerGrupoLargo", "1234,567", nullptr, "1234567"},
                    CommaCase{"ComaInicial", ",100", nullptr, "overflow"},
                    CommaCase{"ComaFinal", "100,", nullptr, "overflow"},
                    CommaCase{"DosComas", "1,,000", nullptr, "overflow"},
                    CommaCase{"PuntoDeMilesEuropeo", "1.000,50", nullptr, "overflow"}),
    CaseName());

struct FormatCase {
    std::string name;
    const char* value;
    const char* mask;
    const char* expected;
};
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

class DecimalFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(DecimalFormat, ShowsThroughMask) {
    const auto& c = GetParam();
    // The expected text goes through toStdString, so a row fails on one stray separator, sign or
    // zero.
    EXPECT_EQ(dec(c.value).format(QString::fromLatin1(c.mask)).toStdString(), c.expected);
}

// Digit places in a mask are a minimum, not a limit, so a wide value keeps its digits and goes on
// being grouped. Where "-" separates the groups, digits fill from the right: "#-##-###" shows
// 12345 as 12-345, dropping the separator that has nothing before it, while "000-000" pads 45 to
// 000-045. "0.0#" shows its second decimal only if it is not zero. A value that rounds to zero
// loses its minus sign, but -0.005 rounds to 0.01 and so takes the negative section.
INSTANTIATE_TEST_SUITE_P(
    Mascaras, DecimalFormat,
    testing::Values(
        FormatCase{"Dinero", "1234567.891", "###,###,##0.00", "1,234,567.89"},
        FormatCase{"DineroCero", "0", "###,###,##0.00", "0.00"},
        FormatCase{"DineroNegativo", "-1234.5", "###,###,##0.00", "-1,234.50"},
        FormatCase{"NegativoQueRedondeaACero", "-0.004", "###,###,##0.00", "0.00"},
        FormatCase{"MasAnchoQueLaMascara", "9999999999999999.99", "###,###,##0.00",
                   "9,999,999,999,999,999.99"},
        FormatCase{"MitadPositiva", "2.345", "0.00", "2.35"},
        FormatCase{"MitadNegativa", "-2.345", "0.00", "-2.35"},
        FormatCase{"MilesSinDecimales", "1234.5", "#,##0", "1,235"},
        FormatCase{"MilesPequeno", "12", "#,##0", "12"}, FormatCase{"DosCifras", "7", "00", "07"},
        FormatCase{"DosCifrasExcedidas", "123", "00", "123"},
        FormatCase{"CuatroCifras", "42", "0000", "0042"},
        FormatCase{"Almohadillas", "123456", "############0", "123456"},
        FormatCase{"AlmohadillasCero", "0", "############0", "0"},
        FormatCase{"AlmohadillasDecimales", "1.5", "############0.00", "1.50"},
        FormatCase{"DecimalOpcional", "1.50", "0.0#", "1.5"},
        FormatCase{"DecimalOpcionalUsado", "1.567", "0.0#", "1.57"},
        FormatCase{"SeccionNegativa", "-1234.5", "#,##0.00;(#,##0.00)", "(1,234.50)"},
        FormatCase{"SeccionNegativaConPositivo", "1234.5", "#,##0.00;(#,##0.00)", "1,234.50"},
        FormatCase{"SeccionCero", "0", "#,##0.00;-#,##0.00;Cero", "Cero"},
        FormatCase{"Porcentaje", "0.125", "0.0%", "12.5%"},
        FormatCase{"Prefijo", "5", "Q #,##0.00", "Q 5.00"},
        FormatCase{"CuentaCompleta", "123456", "#-##-###", "1-23-456"},
        FormatCase{"CuentaCorta", "12345", "#-##-###", "12-345"},
        FormatCase{"CuentaLarga", "1234567", "#-##-###", "12-34-567"},
        FormatCase{"CuentaCeros", "45", "000-000", "000-045"},
        FormatCase{"SinMascara", "1.50", "", "1.50"},
        // The section follows the value as shown, not as stored.
        FormatCase{"NegativoQueRedondeaACeroEnParentesis", "-0.001", "0.00;(0.00)", "0.00"},
        FormatCase{"NegativoACeroConSeccionCero", "-0.004", "#,##0.00;(#,##0.00);Cero", "Cero"},
        FormatCase{"PositivoACeroConSeccionCero", "0.001", "#,##0.00;(#,##0.00);Cero", "Cero"},
        FormatCase{"PorcentajeACero", "0.00001", "0.0%;(0.0%);-", "-"},
        FormatCase{"NegativoQueNoRedondeaACero", "-0.005", "0.00;(0.00);Cero", "(0.01)"}),
    CaseName());

struct RoundCase {
    std::string name;
    const char* value;
    // Negative counts round to the left of the point: -2 means hundreds, so 1250 is 12.5 hundreds
    // and becomes 1300, or 1200 when truncated.
    int digits;
    const char* rounded;
    const char* truncated;
};
void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.name;
}

class DecimalRound : public testing::TestWithParam<RoundCase> {};

TEST_P(DecimalRound, HalfAwayFromZero) {
    const auto& c = GetParam();
    EXPECT_TRUE(textIs(dec(c.value).round(c.digits), c.rounded));
    EXPECT_TRUE(textIs(dec(c.value).truncate(c.digits), c.truncated));
}

// Halves move away from zero on both sides, so 2.5 gives 3 where rounding to even would give 2.
// Truncation moves toward zero, and -0.5 becomes a plain "0" without a sign. Asking for more
// digits than the value has leaves it alone: 12.3 at four digits is not padded.
INSTANTIATE_TEST_SUITE_P(
    Redondeo, DecimalRound,
    testing::Values(RoundCase{"MitadPositiva", "2.345", 2, "2.35", "2.34"},
                    RoundCase{"MitadNegativa", "-2.345", 2, "-2.35", "-2.34"},
                    RoundCase{"BajoLaMitad", "2.344", 2, "2.34", "2.34"},
                    RoundCase{"MedioAUno", "0.5", 0, "1", "0"},
                    RoundCase{"MenosMedioAMenosUno", "-0.5", 0, "-1", "0"},
                    RoundCase{"DosYMedioNoBancario", "2.5", 0, "3", "2"},
                    RoundCase{"UnoCeroCeroCinco", "1.005", 2, "1.01", "1.00"},
                    RoundCase{"MenosUnOctavo", "-0.125", 2, "-0.13", "-0.12"},
                    RoundCase{"Centenas", "1250", -2, "1300", "1200"},
                    RoundCase{"CentenasNegativas", "-1250.7", -2, "-1300", "-1200"},
                    RoundCase{"MasDigitosQueEscala", "12.3", 4, "12.3", "12.3"}),
    CaseName());

struct ArithCase {
    std::string name;
    char op;
    const char* a;
    const char* b;
    const char* expected;           // "overflow" when the checked operation refuses
    // Last in the struct so that rows for the other operations, and divisions to full scale, can
    // leave it out.
    int scale = Decimal::kMaxScale; // for '/'
};
void PrintTo(const ArithCase& c, std::ostream* os) {
    *os << c.name;
}

class DecimalArith : public testing::TestWithParam<ArithCase> {};

TEST_P(DecimalArith, ExactOrRefused) {
    const auto& c = GetParam();
    const Decimal a = dec(c.a);
    const Decimal b = dec(c.b);
    std::optional<Decimal> r;
    switch (c.op) {
    case '+':
        r = a.add(b);
        break;
    case '-':
        r = a.sub(b);
        break;
    case '*':
        r = a.mul(b);
        break;
    // The remaining operator is division. A row with a mistyped operator would also end up here
    // and be divided.
    default:
        r = a.div(b, c.scale);
    }
    EXPECT_TRUE(textIs(r, c.expected));
}

// The limits of a signed 128-bit integer, 2^127 - 1 and -2^127. The negative one reaches one unit
// further, so its magnitude does not fit as a positive value.
#define MAXM "170141183460469231731687303715884105727"
#define MINM "-170141183460469231731687303715884105728"

// Sums take the larger scale, so adding 0.1 to the maximum overflows as soon as that maximum has
// to be multiplied by ten. The product with long zero tails multiplies 10^37 by 10^37 at scale 36;
// it fits only because trailing zeros are dropped, which leaves 10^38 with no decimals. Quotients
// are rounded at the requested scale and keep it: 2/3 gives 0.67, and 1 over the maximum gives
// 0.00.
INSTANTIATE_TEST_SUITE_P(
    Aritmetica, DecimalArith,
    testing::Values(
        ArithCase{"SumaSinErrorBinario", '+', "0.1", "0.2", "0.3"},
        ArithCase{"SumaAlineaEscalas", '+', "1.50", "2", "3.50"},
        ArithCase{"SumaDesborda", '+', MAXM, "1", "overflow"},
        ArithCase{"SumaEscalaDesborda", '+', MAXM, "0.1", "overflow"},
        ArithCase{"RestaDesborda", '-', MINM, "1", "overflow"},
        ArithCase{"RestaANegativo", '-', "0.10", "0.25", "-0.15"},
        ArithCase{"Producto", '*', "1.5", "1.5", "2.25"},
        ArithCase{"ProductoDeMontos", '*', "9999999999999999.99", "100", "999999999999999999.00"},
        ArithCase{"ProductoMasDe18Decimales", '*', "0.000000001", "0.0000000015",
                  "0.000000000000000002"},
        ArithCase{"ProductoDesborda", '*', MAXM, "2", "overflow"},
        ArithCase{"ProductoConCerosFinales", '*', "10000000000000000000.000000000000000000",
                  "10000000000000000000.000000000000000000",
                  "100000000000000000000000000000000000000"},
        ArithCase{"TercioDosDecimales", '/', "1", "3", "0.33", 2},
        ArithCase{"DosTercios", '/', "2", "3", "0.67", 2},
        ArithCase{"DosTerciosNegativo", '/', "-2", "3", "-0.67", 2},
        ArithCase{"MitadAlejaDeCero", '/', "10", "4", "3", 0},
        ArithCase{"MitadNegativaAlejaDeCero", '/', "-10", "4", "-3", 0},
        ArithCase{"DivisorConEscala", '/', "1", "0.001", "1000.00", 2},
        ArithCase{"DivisionDeMaximo", '/', "9999999999999999.99", "3",
                  "3333333333333333.330000000000000000"},
        ArithCase{"DivisionEntreCero", '/', "1", "0", "overflow"},
        ArithCase{"CocienteDesborda", '/', MAXM, "0.1", "overflow", 0},
        ArithCase{"DivisorEnorme", '/', "1", MAXM, "0.00", 2}),
    CaseName());

TEST(DecimalRoundChecked, OverflowIsRefusedNotZero) {
    // The last digit, 7, rounds up to the next ten and ends in 730, past the limit that ends in
    // 727. The result must be empty, because a zero would look like a valid amount.
    EXPECT_TRUE(textIs(dec(MAXM).roundChecked(-1), "overflow"));
    EXPECT_TRUE(textIs(dec(MINM).roundChecked(-18), "overflow"));
    EXPECT_TRUE(textIs(dec("1250").roundChecked(-2), "1300"));
    EXPECT_TRUE(textIs(dec("2.345").roundChecked(2), "2.35"));
}

struct DoubleCompareCase {
    std::string name;
    const char* decimal;
    double x;
    // The sign of the decimal against the double: -1 when the decimal is smaller, 0 when equal, 1
    // when larger.
    int expected;
};
void PrintTo(const DoubleCompareCase& c, std::ostream* os) {
    *os << c.name;
}

class DecimalAgainstDouble : public testing::TestWithParam<DoubleCompareCase> {};

TEST_P(DecimalAgainstDouble, ComparesWithTheDecimalTheDoubleStandsFor) {
    const auto& c = GetParam();
    EXPECT_EQ(dec(c.decimal).compare(c.x), c.expected);
}

// Neither side may be squeezed into the other's type. 9007199254740993 is 2^53 + 1, which no
// double holds, so converting it would report equality. Cutting the double to 15 digits fails as
// well: 90071992547409.94 would become .9 and fall below .93. Nor may 1e-30 be flattened to zero
// for being finer than 18 decimals. The double counts as its shortest text, so 0.1 equals "0.1",
// while 0.1 + 0.2 is 0.30000000000000004 and lies above 0.3.
INSTANTIATE_TEST_SUITE_P(
    Exacto, DecimalAgainstDouble,
    testing::Values(
        DoubleCompareCase{"PasadoDosALa53", "9007199254740993", 9007199254740992.0, 1},
        DoubleCompareCase{"PasadoDosALa53Negativo", "-9007199254740993", -9007199254740992.0, -1},
        DoubleCompareCase{"IgualGrande", "9007199254740992", 9007199254740992.0, 0},
        DoubleCompareCase{"DieciseisCifras", "90071992547409.93", 90071992547409.94, -1},
        DoubleCompareCase{"UnDecimoComoSeMuestra", "0.1", 0.1, 0},
        DoubleCompareCase{"SumaBinaria", "0.3", 0.1 + 0.2, -1},
        DoubleCompareCase{"Signos", "-0.01", 0.0, -1},
        DoubleCompareCase{"MasAllaDeLosDecimales", MAXM, 1e300, -1},
        DoubleCompareCase{"MasFinoQueLaEscala", "0", 1e-30, -1},
        DoubleCompareCase{"DiminutoContraCero", "0.000000000000000001", 1e-30, 1},
        DoubleCompareCase{"Infinito", MAXM, std::numeric_limits<double>::infinity(), -1},
        DoubleCompareCase{"MenosInfinito", MINM, -std::numeric_limits<double>::infinity(), 1}),
    CaseName());

// One comparison after another, as a find or filter makes them: the digits one comparison
// wrote must not count in the next (2.5 before 0.1 once read 0.1 as 1e-100; 100.25 before 3 read
// 3 as 3e+5).
TEST(DecimalAgainstDouble, PairsInSequenceEachReadOnItsOwn) {
    // The order of these rows is the test: long texts or exponents come just before short ones, so
    // that leftovers of the earlier number would show. Sorting them or splitting them into
    // separate cases would lose that.
    const DoubleCompareCase seguidos[] = {
        {"DosYMedio", "2.5", 2.5, 0},
        {"UnDecimoTrasDosYMedio", "0.1", 0.1, 0},
        {"CienConCuarto", "100.25", 100.25, 0},
        {"TresTrasCienConCuarto", "3", 3.0, 0},
        {"ExponenteDeTresCifras", "0.000001", 1.5e-300, 1},
        {"UnoTrasExponenteLargo", "1", 1.0, 0},
        {"NegativoLargo", "-123456.789", -123456.789, 0},
        {"SieteTrasNegativoLargo", "7", 7.0, 0},
        {"MenorTrasSiete", "6.99", 7.0, -1},
        {"MilTrasMenor", "1000", 1e3, 0},
        {"DosTrasMil", "2", 2.0, 0},
        {"MayorPorPoco", "0.30000000000000001", 0.3, 1},
    };
    for (const DoubleCompareCase& c : seguidos) {
        // The rows run in a loop, without a parameter name, so the trace is what tells which one
        // failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dec(c.decimal).compare(c.x), c.expected);
    }
}

TEST(DecimalCompare, ByValueAcrossScales) {
    // Equality ignores the scale, which is why tests that care about trailing zeros compare text
    // instead.
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_LT(dec("-0.01"), Decimal(0));
    EXPECT_GT(dec(MAXM), dec("0.000000000000000001")); // widening overflows on one side
    // The same widening problem on the negative side, where the order is reversed.
    EXPECT_LT(dec(MINM), dec("-0.000000000000000001"));
    EXPECT_EQ(dec("-0.125").abs(), dec("0.125"));
    EXPECT_EQ(dec("0.000").sign(), 0);
}

TEST(DecimalDouble, FifteenSignificantDigits) {
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(1.005).toString(), "1.005");
    EXPECT_EQ(Decimal::fromDouble(-0.125).toString(), "-0.125");
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(), "0.3");
    // Sixteen digits are one too many, so the last is rounded off. The same number kept as a
    // decimal still converts to the exact double, as checked a few lines below.
    EXPECT_EQ(Decimal::fromDouble(90071992547409.93).toString(), "90071992547409.9");
    EXPECT_EQ(Decimal::fromDouble(1e20).toString(), "100000000000000000000");
    // Smaller than the last of the 18 decimals, so it becomes zero.
    EXPECT_EQ(Decimal::fromDouble(1e-20).toString(), "0");
    EXPECT_EQ(dec("0.1").toDouble(), 0.1);
    EXPECT_EQ(dec("90071992547409.93").toDouble(), 90071992547409.93);
    EXPECT_EQ(dec("-12.99").toLongLong(), -12);
    // 2^63, one past the largest long long: the answer is empty, not wrapped to a negative number.
    EXPECT_FALSE(dec("9223372036854775808").toLongLong().has_value());
    EXPECT_EQ(dec("1.2300").normalized().toString(), "1.23");
    // Rescaling pads with zeros, which rounding to more digits does not do. The padding multiplies
    // the stored number by ten for each place, so the maximum has no room for even one.
    EXPECT_EQ(dec("1.5").rescaled(3)->toString(), "1.500");
    EXPECT_FALSE(dec(MAXM).rescaled(1).has_value());
}

} // namespace
