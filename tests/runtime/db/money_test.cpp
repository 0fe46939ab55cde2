/*
 * Sends decimal amounts to Firebird as bound parameters and checks that they are stored and read
 * back digit for digit, that amounts too large for their column are refused, and that a long sum
 * stays exact. Each test creates its own database with a table m. Amounts go from text to Decimal
 * to Value and never through a double, so a wrong digit comes from the binding, the column or the
 * reading.
 */
#include <gtest/gtest.h>

#include "runtime/core/decimal.h"
#include "runtime/core/value.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"

namespace {

using rt::Decimal;
using rt::Value;

// The parse result is dereferenced directly, so the text must be a valid decimal number.
Decimal dec(const char* text) {
    return *Decimal::parse(QString::fromLatin1(text));
}

struct MoneyCase {
    const char* name;
    const char* column; // column type
    const char* input;
    int roundTo;        // -1: stored as given
    // Used both as an SQL literal and as the text expected back, so it must carry all the decimals
    // of the column's scale.
    const char* stored; // what the database holds, as exact text
};

class MoneyRoundTrip : public ::testing::TestWithParam<MoneyCase> {};

// A double-based driver stores 1.005 as 1.00 and loses cents past 9e13; ours must not.
TEST_P(MoneyRoundTrip, StoredAndReadExactly) {
    const MoneyCase& c = GetParam();
    rt::test::TempDatabase db;
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    rt::Transaction& t = db.transaction();
    ASSERT_EQ(t.execute(QStringLiteral("CREATE TABLE m (id INTEGER, v %1)").arg(c.column)), 0)
        << qPrintable(t.sqlErrText());
    // Firebird lets other statements use a new table only once its creation is committed, so the
    // insert has to wait for this.
    ASSERT_TRUE(t.commit());

    Decimal in = dec(c.input);
    // Rounding is done on the decimal before binding: 1.005 to 2 places gives 1.01. With -1 the
    // input goes in with the decimals it was written with.
    if (c.roundTo >= 0)
        in = in.round(c.roundTo);
    ASSERT_EQ(
        t.execute(QStringLiteral("INSERT INTO m (id, v) VALUES (?, ?)"), {Value(1), Value(in)}), 0)
        << qPrintable(t.sqlErrText());
    ASSERT_TRUE(t.commit());

    // The database itself compares with the exact literal: no double anywhere in between.
    Value matches;
    ASSERT_EQ(t.selectInto(QStringLiteral("SELECT COUNT(*) FROM m WHERE v = %1").arg(c.stored), {},
                           {&matches}),
              0)
        << qPrintable(t.sqlErrText());
    EXPECT_EQ(matches.toLongLong(), 1);

    Value out;
    ASSERT_EQ(t.selectInto(QStringLiteral("SELECT v FROM m WHERE id = ?"), {Value(1)}, {&out}), 0);
    // The type is checked before the text because a double could print the same digits for the
    // easier cases.
    ASSERT_EQ(out.type(), Value::Type::Decimal);
    EXPECT_EQ(out.toDecimal().toString(), QString::fromLatin1(c.stored));
}

// The amounts sit on the edges of the storage. 90071992547409.93 is 9007199254740993 hundredths,
// which is 2^53 + 1, the first whole number a double cannot hold. 21474836.47 is 2147483647
// hundredths, the largest 32-bit integer, which is how NUMERIC(9,2) is stored. The two largest
// amounts fill all 18 digits.
INSTANTIATE_TEST_SUITE_P(
    Dinero, MoneyRoundTrip,
    ::testing::Values(MoneyCase{"RoundHalfUp", "NUMERIC(18,2)", "1.005", 2, "1.01"},
                      MoneyCase{"NegativeThreeDecimals", "NUMERIC(18,3)", "-0.125", -1, "-0.125"},
                      MoneyCase{"PastDoublePrecision", "NUMERIC(18,2)", "90071992547409.93", -1,
                                "90071992547409.93"},
                      MoneyCase{"LargestNumeric18", "NUMERIC(18,2)", "9999999999999999.99", -1,
                                "9999999999999999.99"},
                      MoneyCase{"LargestNegative", "NUMERIC(18,2)", "-9999999999999999.99", -1,
                                "-9999999999999999.99"},
                      MoneyCase{"RateSixDecimals", "NUMERIC(18,6)", "7.812345", -1, "7.812345"},
                      MoneyCase{"SmallNumericColumn", "NUMERIC(9,2)", "21474836.47", -1,
                                "21474836.47"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OverflowCase {
    const char* name;
    const char* column;
    const char* input;
};

class MoneyOverflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(MoneyOverflow, RefusedNeverTruncated) {
    const OverflowCase& c = GetParam();
    rt::test::TempDatabase db;
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    rt::Transaction& t = db.transaction();
    ASSERT_EQ(t.execute(QStringLiteral("CREATE TABLE m (v %1)").arg(c.column)), 0);
    ASSERT_TRUE(t.commit());

    // The value is out of range for the column, so the insert must return -1 and write nothing,
    // rather than store a shortened or wrapped amount.
    EXPECT_EQ(t.execute(QStringLiteral("INSERT INTO m (v) VALUES (?)"), {Value(dec(c.input))}), -1);
    EXPECT_TRUE(t.sqlErrText().contains(QLatin1String("overflow"), Qt::CaseInsensitive))
        << qPrintable(t.sqlErrText());
    // The commit still works after the refused insert, and the count of 0 is then read from
    // committed data.
    ASSERT_TRUE(t.commit());
    Value n;
    ASSERT_EQ(t.selectInto(QStringLiteral("SELECT COUNT(*) FROM m"), {}, {&n}), 0);
    EXPECT_EQ(n.toLongLong(), 0);
}

// 92233720368547758.08 is 2^63 hundredths, one more than a signed 64-bit integer holds, and
// 21474836.48 is one hundredth past the 32-bit limit. WideMantissa has 25 digits, so its mantissa
// does not fit 64 bits even before it is scaled to the column.
INSTANTIATE_TEST_SUITE_P(
    Dinero, MoneyOverflow,
    ::testing::Values(OverflowCase{"PastNumeric18", "NUMERIC(18,2)", "100000000000000000.00"},
                      OverflowCase{"PastInt64Mantissa", "NUMERIC(18,2)", "92233720368547758.08"},
                      OverflowCase{"PastIntegerStorage", "NUMERIC(9,2)", "21474836.48"},
                      OverflowCase{"WideMantissa", "NUMERIC(18,2)", "123456789012345678901234.5"}),
    [](const auto& info) { return std::string(info.param.name); });

// A sum over many lines stays exact (the engine adds scaled integers, we read them as such).
TEST(MoneySum, ExactOverManyLines) {
    rt::test::TempDatabase db;
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    rt::Transaction& t = db.transaction();
    ASSERT_EQ(t.execute(QStringLiteral("CREATE TABLE m (v NUMERIC(18,2))")), 0);
    ASSERT_TRUE(t.commit());
    // Prepared once and executed 1000 times with new parameters.
    rt::Statement ins(t, QStringLiteral("INSERT INTO m (v) VALUES (?)"));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(ins.execute({Value(dec("0.10"))}), 0) << qPrintable(t.sqlErrText());
    Value total;
    ASSERT_EQ(t.selectInto(QStringLiteral("SELECT SUM(v) FROM m"), {}, {&total}), 0);
    // 1000 times 0.10, read inside the transaction that inserted the rows. The two decimals in
    // "100.00" show that the sum keeps the column's scale.
    EXPECT_EQ(total.toDecimal().toString(), QStringLiteral("100.00"));
}

} // namespace
