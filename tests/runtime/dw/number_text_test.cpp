/*
 * Checks what numeric columns accept, starting from one row that holds 7 in a decimal, a long and
 * a double column. Typed text goes in through setItemFromText and doubles through setItem; each
 * test then reads the cell back to see that it took the new value or, after a refusal, kept the
 * old one.
 */
#include <limits>

#include <gtest/gtest.h>

#include "runtime/dw/datastore.h"
#include "tests/runtime/dw/dw_support.h"

namespace rt {
namespace {

// One column of each numeric kind, rows put in by code.
class NumberColumns : public ::testing::Test {
protected:
    // The 7 in each column is the known value a refused entry must leave behind; in the decimal(2)
    // column it reads back as "7.00".
    void SetUp() override {
        QString err;
        ASSERT_EQ(ds.create("columns:\n"
                            "  - {name: importe, type: decimal(2)}\n"
                            "  - {name: cantidad, type: long}\n"
                            "  - {name: tasa, type: number}\n",
                            &err),
                  1)
            << err.toStdString();
        ASSERT_EQ(ds.insertRow(0), 1);
        ASSERT_EQ(ds.setItem(1, "importe", Value(Decimal(7))), 1);
        ASSERT_EQ(ds.setItem(1, "cantidad", Value(7)), 1);
        ASSERT_EQ(ds.setItem(1, "tasa", Value(7.0)), 1);
    }
    DataStore ds;
};

struct TextCase {
    const char* name;
    const char* column;
    const char* text;
    const char* stored; // nullptr: refused, the cell keeps 7
};

class NumberFromText : public NumberColumns, public ::testing::WithParamInterface<TextCase> {};

// A decimal comma must never become a hundred times the amount: "," only between groups of
// three digits left of the point.
TEST_P(NumberFromText, CommaOnlyAsThousandsSeparator) {
    const TextCase& c = GetParam();
    const int col = ds.columnNumber(c.column);
    // Taken before the attempt, so a refusal can be compared with the cell's real earlier value,
    // whatever the column's type.
    const Value before = ds.getItem(1, col);
    QString err;
    const int rc = ds.setItemFromText(1, col, QString::fromLatin1(c.text), &err);
    if (!c.stored) {
        EXPECT_EQ(rc, -1);
        // The message must quote the rejected text.
        EXPECT_TRUE(err.contains(QString::fromLatin1(c.text))) << err.toStdString();
        EXPECT_EQ(ds.getItem(1, col), before);
        // With no stored text, going on would compare a string with a null pointer.
        return;
    }
    EXPECT_EQ(rc, 1) << err.toStdString();
    // Compared as text so that the scale counts too: the decimal column gives "1500.50" and the
    // double column "1500.5".
    EXPECT_EQ(ds.getItem(1, col).toString().toStdString(), c.stored);
}

// "2,50" has two digits after the comma and is refused instead of becoming 250. "1.000,50" has its
// comma right of the point, "1,0000" has a group of four, and ",100" has no digits before the
// comma.
INSTANTIATE_TEST_SUITE_P(
    Textos, NumberFromText,
    ::testing::Values(TextCase{"Miles", "importe", "1,500.50", "1500.50"},
                      TextCase{"Millones", "importe", "1,000,000.25", "1000000.25"},
                      TextCase{"ComaDecimal", "importe", "2,50", nullptr},
                      TextCase{"ComaDecimalConMiles", "importe", "1500,50", nullptr},
                      TextCase{"Europeo", "importe", "1.000,50", nullptr},
                      TextCase{"GruposDesiguales", "importe", "12,34.5", nullptr},
                      TextCase{"ComaFinal", "importe", "100,", nullptr},
                      TextCase{"EnteroConMiles", "cantidad", "12,345", "12345"},
                      TextCase{"EnteroComaDecimal", "cantidad", "1,5", nullptr},
                      TextCase{"DobleConMiles", "tasa", "1,500.5", "1500.5"},
                      TextCase{"DobleGrupoLargo", "tasa", "1,0000", nullptr},
                      TextCase{"DobleComaInicial", "tasa", ",100", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

struct DoubleCase {
    const char* name;
    double value;
};

class NoAmountForDouble : public NumberColumns, public ::testing::WithParamInterface<DoubleCase> {};

// A double that is no number or beyond any amount used to be stored as 0.00.
TEST_P(NoAmountForDouble, IsRefusedByADecimalColumn) {
    // The refusal happens in setItem itself, which answers -1 and leaves a message in lastError().
    EXPECT_EQ(ds.setItem(1, "importe", Value(GetParam().value)), -1);
    EXPECT_FALSE(ds.lastError().isEmpty());
    EXPECT_EQ(ds.getItem(1, "importe").toString(), "7.00");
}

// The 1e300 cases are finite, so a check for NaN and infinity alone would let them through.
INSTANTIATE_TEST_SUITE_P(
    Dobles, NoAmountForDouble,
    ::testing::Values(DoubleCase{"NaN", std::numeric_limits<double>::quiet_NaN()},
                      DoubleCase{"Infinito", std::numeric_limits<double>::infinity()},
                      DoubleCase{"MenosInfinito", -std::numeric_limits<double>::infinity()},
                      DoubleCase{"Enorme", 1e300}, DoubleCase{"EnormeNegativo", -1e300}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rt
