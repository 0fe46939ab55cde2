/*
 * Pins the 1-based string functions, the pattern matcher and the input masks of rt through tables
 * of named cases. Each row carries either a deferred call or plain arguments together with the
 * expected outcome, and a parameterized test runs once per row. CaseName turns the rows into test
 * names, and the PrintTo overloads label them in failure messages. Two plain tests at the side
 * cover long strings and the yes/no questions about masks, which don't fit the tables.
 */
#include <functional>

#include <gtest/gtest.h>

#include "runtime/core/masks.h"
#include "runtime/core/strings.h"
#include "tests/runtime/core/case_name.h"

namespace {

// The call is stored as a lambda so that it runs inside the test body, where a failure belongs to
// its own case, and not while the table is being built. Every result is text, which lets one table
// hold functions that return strings and functions that return numbers.
struct StrCase {
    std::string name;
    std::function<QString()> call;
    const char* expected;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of StrCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StrCase& c, std::ostream* os) {
    *os << c.name;
}

class StrFunctions : public testing::TestWithParam<StrCase> {};

TEST_P(StrFunctions, OneBased) {
    // The comparison is made on UTF-8 bytes, so the accented literals below match only while this
    // source file is saved as UTF-8.
    EXPECT_EQ(GetParam().call().toStdString(), GetParam().expected);
}

// Renders a position or length as decimal text so that it fits the QString result of a case:
// pos("abcabc", "c") is 3 and is compared as "3".
QString n(int v) {
    return QString::number(v);
}

// Out-of-range arguments give a defined result here, not an error. A start of 0 yields "" even for
// replace, whose input is then lost, while a replace start past the end appends: start 9 on "abc"
// with "d" gives "abcd". Lengths are clipped to what is left, and negative ones count as 0. A
// search returns 0 for no match, for an empty needle and for a start outside the text. Trimming
// removes spaces only, so tabs and line feeds stay. fill repeats its pattern and cuts the last
// copy: "ab" to 5 is "ababa".
INSTANTIATE_TEST_SUITE_P(
    Cadenas, StrFunctions,
    testing::Values(
        StrCase{"Mid", [] { return rt::mid("abcdef", 2, 3); }, "bcd"},
        StrCase{"MidHastaElFinal", [] { return rt::mid("abcdef", 4); }, "def"},
        StrCase{"MidInicioCero", [] { return rt::mid("abc", 0, 2); }, ""},
        StrCase{"MidDespuesDelFinal", [] { return rt::mid("abc", 4, 1); }, ""},
        StrCase{"MidLargoExcedido", [] { return rt::mid("abc", 2, 10); }, "bc"},
        StrCase{"MidLargoCero", [] { return rt::mid("abc", 2, 0); }, ""},
        StrCase{"LeftExcedido", [] { return rt::left("abc", 5); }, "abc"},
        StrCase{"LeftNegativo", [] { return rt::left("abc", -1); }, ""},
        StrCase{"Right", [] { return rt::right("abc", 2); }, "bc"},
        StrCase{"RightExcedido", [] { return rt::right("abc", 9); }, "abc"},
        StrCase{"Pos", [] { return n(rt::pos("abcabc", "c")); }, "3"},
        StrCase{"PosDesde", [] { return n(rt::pos("abcabc", "c", 4)); }, "6"},
        StrCase{"PosAusente", [] { return n(rt::pos("abc", "z")); }, "0"},
        StrCase{"PosInicioCero", [] { return n(rt::pos("abc", "a", 0)); }, "0"},
        StrCase{"PosInicioExcedido", [] { return n(rt::pos("abc", "a", 9)); }, "0"},
        StrCase{"PosVacio", [] { return n(rt::pos("abc", "")); }, "0"},
        StrCase{"LastPos", [] { return n(rt::lastPos("a-b-c", "-")); }, "4"},
        StrCase{"Len", [] { return n(rt::len("cañón")); }, "5"},
        StrCase{"TrimSoloBlancos", [] { return rt::trim("  a b  "); }, "a b"},
        StrCase{"TrimDejaTabuladores", [] { return rt::trim("\ta \n"); }, "\ta \n"},
        StrCase{"LeftTrim", [] { return rt::leftTrim("  a "); }, "a "},
        StrCase{"RightTrim", [] { return rt::rightTrim("  a "); }, "  a"},
        StrCase{"Upper", [] { return rt::upper("ñandú"); }, "ÑANDÚ"},
        StrCase{"Lower", [] { return rt::lower("ÁRBOL"); }, "árbol"},
        StrCase{"Replace", [] { return rt::replace("abcdef", 2, 3, "X"); }, "aXef"},
        StrCase{"ReplaceInserta", [] { return rt::replace("abc", 2, 0, "X"); }, "aXbc"},
        StrCase{"ReplaceAlFinal", [] { return rt::replace("abc", 4, 0, "d"); }, "abcd"},
        StrCase{"ReplaceMasAllaDelFinal", [] { return rt::replace("abc", 9, 1, "d"); }, "abcd"},
        StrCase{"ReplaceLargoExcedido", [] { return rt::replace("abc", 2, 10, "Z"); }, "aZ"},
        StrCase{"ReplaceInicioCero", [] { return rt::replace("abc", 0, 1, "Z"); }, ""},
        StrCase{"Fill", [] { return rt::fill("ab", 5); }, "ababa"},
        StrCase{"FillCero", [] { return rt::fill("ab", 0); }, ""},
        StrCase{"Space", [] { return rt::space(3); }, "   "},
        StrCase{"SpaceNegativo", [] { return rt::space(-3); }, ""}),
    CaseName());

// Positions and lengths must not pass through a signed 16-bit integer, whose limit is 32767. The
// text has 39998 + 3 = 40001 characters, so "xyz" starts at 39999.
TEST(StrLong, BeyondSixteenBits) {
    const QString s = QString(39998, u'a') + QStringLiteral("xyz");
    EXPECT_EQ(rt::len(s), 40001);
    EXPECT_EQ(rt::pos(s, "xyz"), 39999);
    EXPECT_EQ(rt::mid(s, 39999, 2), "xy");
    EXPECT_EQ(rt::right(s, 3), "xyz");
    // Three characters are replaced by one, so 40001 - 3 + 1 = 39999 remain.
    EXPECT_EQ(rt::replace(s, 39999, 3, "!").size(), 39999);
}

// Holds plain literals, not a lambda, because each row calls the same function and only the two
// texts differ.
struct MatchCase {
    std::string name;
    const char* text;
    const char* pattern;
    bool expected;
};
void PrintTo(const MatchCase& c, std::ostream* os) {
    *os << c.name;
}

class StrMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(StrMatch, FoundAnywhere) {
    const auto& c = GetParam();
    EXPECT_EQ(rt::match(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.expected);
}

// These rows fix the pattern dialect. Unescaped parentheses and the bar are ordinary characters,
// so "a|b" matches the text "a|b" but not "a". A backslash makes the next character literal, and a
// closing bracket placed first in a class belongs to the class. A search succeeds anywhere in the
// text unless ^ or $ anchors it. A malformed pattern such as "[" gives false and does not throw.
INSTANTIATE_TEST_SUITE_P(
    Patrones, StrMatch,
    testing::Values(MatchCase{"SoloDigitos", "1234", "^[0-9]+$", true},
                    MatchCase{"DigitosConLetra", "12a4", "^[0-9]+$", false},
                    MatchCase{"ClaseNegada", "12a4", "[^0-9]", true},
                    MatchCase{"GuionEntreParentesis", "a (  - ) b", "\\(\\ *\\-\\ *\\)", true},
                    MatchCase{"ParentesisSinGuion", "(x)", "\\(\\ *\\-\\ *\\)", false},
                    MatchCase{"EnCualquierParte", "abc", "b", true},
                    MatchCase{"PuntoEscapado", "a.c", "a\\.c", true},
                    MatchCase{"PuntoEscapadoNoEsComodin", "abc", "a\\.c", false},
                    MatchCase{"Comodin", "abc", "a.c", true},
                    MatchCase{"UnoOMas", "aab", "^a+b$", true},
                    MatchCase{"Opcional", "ac", "^ab?c$", true},
                    MatchCase{"ParentesisLiterales", "x(y)", "(y)", true},
                    MatchCase{"BarraLiteral", "a|b", "a|b", true},
                    MatchCase{"BarraNoEsAlternativa", "a", "a|b", false},
                    MatchCase{"MalFormado", "abc", "[", false},
                    MatchCase{"ClaseConCorchete", "a]", "[]]", true}),
    CaseName());

struct MaskCase {
    std::string name;
    std::function<QString()> call;
    const char* expected;
};
void PrintTo(const MaskCase& c, std::ostream* os) {
    *os << c.name;
}

class StrMask : public testing::TestWithParam<MaskCase> {};

TEST_P(StrMask, TypedCharactersOnly) {
    EXPECT_EQ(GetParam().call().toStdString(), GetParam().expected);
}

// A literal is written only when a typed character follows it: "12345" becomes "123-45" with no
// trailing dash, and empty input stays empty. Characters beyond the last position are appended,
// not dropped, so ten digits end in "67890". Stripping also accepts text that never had the
// literals, and it removes the blanks of unfilled positions.
INSTANTIATE_TEST_SUITE_P(
    Mascaras, StrMask,
    testing::Values(
        MaskCase{"Completa", [] { return rt::applyStringMask("123456789", "###-##-####"); },
                 "123-45-6789"},
        MaskCase{"Corta", [] { return rt::applyStringMask("12345", "###-##-####"); }, "123-45"},
        MaskCase{"Vacia", [] { return rt::applyStringMask("", "###-##-####"); }, ""},
        MaskCase{"Sobrante", [] { return rt::applyStringMask("1234567890", "###-##-####"); },
                 "123-45-67890"},
        MaskCase{"Mayusculas", [] { return rt::applyStringMask("abc", "!!!"); }, "ABC"},
        MaskCase{"QuitaLiterales", [] { return rt::stripStringMask("123-45-6789", "###-##-####"); },
                 "123456789"},
        MaskCase{"SinLiteralesEscritos",
                 [] { return rt::stripStringMask("123456789", "###-##-####"); }, "123456789"},
        MaskCase{"QuitaBlancos", [] { return rt::stripStringMask("123-45-    ", "###-##-####"); },
                 "12345"},
        MaskCase{"FormatoArroba", [] { return rt::formatString("12345", "@@@-@@"); }, "123-45"}),
    CaseName());

// A fit is judged against the input positions, not the length of the mask: "###-##-####" is 11
// characters long but has 9 positions. Fewer characters still fit, so a half-typed value passes,
// while 12 digits do not. "#" refuses a letter, and "a" takes a letter or a digit.
TEST(StrMaskFit, PositionsAllowCharacters) {
    EXPECT_TRUE(rt::fitsStringMask("123456789", "###-##-####"));
    EXPECT_TRUE(rt::fitsStringMask("12", "###-##-####"));
    EXPECT_FALSE(rt::fitsStringMask("12a", "###"));
    EXPECT_FALSE(rt::fitsStringMask("123456789012", "###-##-####"));
    EXPECT_TRUE(rt::fitsStringMask("a1", "aa"));
    EXPECT_EQ(rt::stringMaskPositions("###-##-####"), 9);
}

} // namespace
