/*
 * Writes values to a temporary database, reads them back through a DataStore, and checks that a
 * cell holds what the database stored or that the whole retrieve fails. Each test creates and
 * commits its table, inserts rows, describes the columns in YAML, binds the store to the fixture's
 * transaction and retrieves. The inserts stay uncommitted, which works because store and inserts
 * share that one transaction. The parameterized suites vary the database type against the column
 * type; the others follow a timestamp through update() and compare padded CHAR text in find() and
 * filter().
 */
#include <gtest/gtest.h>

#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/test/temp_database.h"

namespace rt {
namespace {

// An empty database; each test makes the table it reads.
class ReadBack : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.isValid()) << qPrintable(db.error()); }
    Transaction& t() { return db.transaction(); }
    // A failed ASSERT_EQ leaves only this helper, not the test that called it, so the test goes on
    // and later checks may fail as well.
    void run(const QString& sql) {
        ASSERT_EQ(t().execute(sql), 0) << qPrintable(sql) << ": " << qPrintable(t().sqlErrText());
    }
    void open(DataStore& ds, const QString& yaml) {
        QString err;
        ASSERT_EQ(ds.create(yaml, &err), 1) << err.toStdString();
        ds.setTransObject(&t());
    }
    QString one(const QString& sql) {
        Value v;
        t().selectInto(sql, {}, {&v});
        return v.toString();
    }
    test::TempDatabase db;
};

// dbType and dbValue are spliced into SQL as they stand, and columnType into the YAML, so each
// must be valid text there. name becomes part of the test's name and may hold only letters, digits
// and underscores.
struct MisfitCase {
    const char* name;
    const char* dbType;
    const char* dbValue;
    const char* columnType;
};

class ValueThatDoesNotFit : public ReadBack, public ::testing::WithParamInterface<MisfitCase> {};

// A value read into a column too narrow for it was wrapped (5,000,000,000 read as 705,032,704)
// and a key-only update then wrote the wrapped value back.
TEST_P(ValueThatDoesNotFit, FailsTheRetrieveNamingColumnAndRow) {
    const MisfitCase& c = GetParam();
    run(QStringLiteral("CREATE TABLE prueba_ajuste (id INTEGER NOT NULL PRIMARY KEY, valor %1)")
            .arg(c.dbType));
    ASSERT_TRUE(t().commit());
    run("INSERT INTO prueba_ajuste VALUES (1, 1)");
    run(QStringLiteral("INSERT INTO prueba_ajuste VALUES (2, %1)").arg(c.dbValue));
    DataStore ds;
    // The argument picks how much is read: al_hasta 1 gives only row 1, whose value fits, and 2
    // adds row 2, whose value does not.
    open(ds, QStringLiteral("sql: select id, valor from prueba_ajuste where id <= :al_hasta order "
                            "by id\n"
                            "arguments:\n  - {name: al_hasta, type: long}\n"
                            "columns:\n  - {name: id, type: long}\n"
                            "  - {name: valor, type: %1}\n"
                            "update: {table: prueba_ajuste, key: [id], columns: [valor], where: "
                            "key}\n")
                 .arg(c.columnType));
    // This first read must succeed: it shows that the definition itself works, and it leaves a row
    // in the store, so the count of 0 at the end can come only from the failed read.
    ASSERT_EQ(ds.retrieve({Value(1)}), 1) << ds.lastError().toStdString();
    QStringList errors;
    ds.onDbError = [&](int code, const QString& text, const QString&, DwBuffer, long row) {
        errors << QStringLiteral("%1|%2|%3").arg(code).arg(row).arg(text);
        return 1;
    };
    EXPECT_EQ(ds.retrieve({Value(2)}), -1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("-1|2|")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("fila 2")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("«valor»"))) << errors[0].toStdString();
    EXPECT_EQ(ds.rowCount(), 0); // nothing of the failed read can be saved back
}

// 5000000000 exceeds the signed 32-bit limit of 2147483647. 10000000000000 with six decimals is
// 10^19 millionths, above the signed 64-bit limit of about 9.22 x 10^18. 1e300 is far beyond
// either, and -1 has no unsigned counterpart.
INSTANTIATE_TEST_SUITE_P(
    Columnas, ValueThatDoesNotFit,
    ::testing::Values(MisfitCase{"BigintEnLong", "BIGINT", "5000000000", "long"},
                      MisfitCase{"NumericEnDecimalDeSeis", "NUMERIC(18,0)", "10000000000000",
                                 "decimal(6)"},
                      MisfitCase{"DobleEnormeEnDecimal", "DOUBLE PRECISION", "1e300", "decimal(2)"},
                      MisfitCase{"NegativoEnUlong", "INTEGER", "-1", "ulong"}),
    [](const auto& info) { return std::string(info.param.name); });

// Read at milliseconds, a timestamp with 1/10,000 s no longer matched its own row.
TEST_F(ReadBack, TimestampKeepsTheDatabasePrecision) {
    run("CREATE TABLE prueba_hora (id INTEGER NOT NULL PRIMARY KEY, momento TIMESTAMP, nota "
        "VARCHAR(10))");
    ASSERT_TRUE(t().commit());
    // .3456 s is 345 ms plus 6 tenths of a millisecond; QTime stops at milliseconds, so the last
    // digit has to travel beside it.
    run("INSERT INTO prueba_hora VALUES (1, TIMESTAMP '2024-03-09 10:11:12.3456', 'a')");
    DataStore ds;
    // key_and_modified puts the value read for a changed column into the UPDATE's WHERE, so
    // momento must go back exactly as stored or no row matches.
    open(ds, "sql: select id, momento, nota from prueba_hora\n"
             "columns:\n  - {name: id, type: long}\n  - {name: momento, type: datetime}\n"
             "  - {name: nota, type: char(10)}\n"
             "update: {table: prueba_hora, key: [id], columns: [momento, nota], where: "
             "key_and_modified}\n");
    ASSERT_EQ(ds.retrieve(), 1) << ds.lastError().toStdString();
    EXPECT_EQ(ds.getItem(1, "momento").tenthsOfMillisecond(), 6);
    const QDateTime later(QDate(2024, 3, 10), QTime(8, 0, 0, 125));
    // 125 ms and 7 tenths make the .1257 expected below.
    ASSERT_EQ(ds.setItem(1, "momento", Value::fromDateTime(later, 7)), 1);
    ASSERT_EQ(ds.update(), 1) << ds.lastError().toStdString();
    EXPECT_EQ(one("SELECT CAST(momento AS VARCHAR(30)) FROM prueba_hora"),
              "2024-03-10 08:00:00.1257");
    // And once more from the value as read back.
    ASSERT_EQ(ds.retrieve(), 1);
    // No tenths are given this time, so .1250 is stored, while the WHERE has to match the .1257
    // just retrieved.
    ASSERT_EQ(ds.setItem(1, "momento", Value(later)), 1);
    ASSERT_EQ(ds.update(), 1) << ds.lastError().toStdString();
    EXPECT_EQ(one("SELECT CAST(momento AS VARCHAR(30)) FROM prueba_hora"),
              "2024-03-10 08:00:00.1250");
}

TEST_F(ReadBack, CharCountsCharactersAndComparesWithoutPadding) {
    run("CREATE TABLE prueba_char (id INTEGER NOT NULL PRIMARY KEY, ch CHAR(4), emo CHAR(3))");
    ASSERT_TRUE(t().commit());
    // Three emoji fill CHAR(3) exactly, so this cell has no padding; the 'x' of row 2 gets two
    // blanks, which getItem keeps.
    run(QStringLiteral("INSERT INTO prueba_char VALUES (1, 'ab', '%1')")
            .arg(QString::fromUtf8("😀😀😀")));
    run("INSERT INTO prueba_char VALUES (2, 'abcd', 'x')");
    DataStore ds;
    open(ds, "sql: select id, ch, emo from prueba_char order by id\n"
             "columns:\n  - {name: id, type: long}\n  - {name: ch, type: char(4)}\n"
             "  - {name: emo, type: char(3)}\n");
    ASSERT_EQ(ds.retrieve(), 2) << ds.lastError().toStdString();
    // Three characters outside the basic plane are six UTF-16 units, none of them cut.
    EXPECT_EQ(ds.getItem(1, "emo").toString(), QString::fromUtf8("😀😀😀"));
    EXPECT_EQ(ds.getItem(2, "emo").toString(), "x  ");
    // The database pads CHAR(4) 'ab' to 'ab  '; as in SQL the blanks do not count.
    for (const char* e : {"ch = 'ab'", "(ch = 'ab')", "ch + '' = 'ab'", "ch = 'ab  '"})
        EXPECT_EQ(ds.find(e, 1, 2), 1) << e;
    // Were the blanks counted, 'ab  ' would differ from 'ab' and row 1 would be found first.
    EXPECT_EQ(ds.find("ch <> 'ab'", 1, 2), 2);
    ASSERT_EQ(ds.setFilter("ch = 'ab'"), 1);
    ASSERT_EQ(ds.filter(), 1);
    EXPECT_EQ(ds.rowCount(), 1);
}

} // namespace
} // namespace rt

namespace rt {
namespace {

struct ReadCase {
    const char* name;
    const char* dbType;
    const char* dbValue;
    const char* columnType;
    // Type and text are both compared: 15 read into char(10) must arrive as a string, not as a
    // number that prints the same.
    Value expected;
};

class ReadIntoColumn : public ReadBack, public ::testing::WithParamInterface<ReadCase> {};

// Cells stored as they come from the database (text, whole numbers, decimals of the column's
// scale, dates) and cells made to fit read the same values; a null stays null in every kind.
TEST_P(ReadIntoColumn, KeepsTheValueAndTheNull) {
    const ReadCase& c = GetParam();
    run(QStringLiteral("CREATE TABLE prueba_lectura (id INTEGER NOT NULL PRIMARY KEY, valor %1)")
            .arg(QString::fromLatin1(c.dbType)));
    ASSERT_TRUE(t().commit());
    // dbValue is decoded as UTF-8 because one case holds accents and an emoji; Latin-1 would
    // garble them.
    run(QStringLiteral("INSERT INTO prueba_lectura VALUES (1, %1)")
            .arg(QString::fromUtf8(c.dbValue)));
    run("INSERT INTO prueba_lectura VALUES (2, NULL)");
    DataStore ds;
    open(ds, QStringLiteral("sql: select id, valor from prueba_lectura order by id\n"
                            "columns:\n  - {name: id, type: long}\n"
                            "  - {name: valor, type: %1}\n")
                 .arg(QString::fromLatin1(c.columnType)));
    ASSERT_EQ(ds.retrieve(), 2) << ds.lastError().toStdString();
    const Value v = ds.getItem(1, "valor");
    EXPECT_EQ(v.type(), c.expected.type());
    EXPECT_EQ(v.toString(), c.expected.toString());
    EXPECT_TRUE(ds.getItem(2, "valor").isNull());
    EXPECT_EQ(ds.getItem(2, "id").toLongLong(), 2);
}

// -90071992547409.93 is 9007199254740993 hundredths, 2^53 + 1, which a double cannot hold exactly,
// so a detour through floating point would show. The text 000000000042 must keep its zeros, and
// 12.30 moves from two decimals to four.
INSTANTIATE_TEST_SUITE_P(
    Columnas, ReadIntoColumn,
    ::testing::Values(
        ReadCase{"TextoConAcentos", "VARCHAR(40)", "'Señor Núñez 😀'", "char(40)",
                 Value(QString::fromUtf8("Señor Núñez 😀"))},
        ReadCase{"TextoAscii", "VARCHAR(20) CHARACTER SET ASCII", "'000000000042'", "char(20)",
                 Value(QStringLiteral("000000000042"))},
        ReadCase{"TextoVacio", "VARCHAR(20)", "''", "char(20)", Value(QString(""))},
        ReadCase{"EnteroCorto", "SMALLINT", "-7", "int", Value(-7)},
        ReadCase{"Entero", "INTEGER", "2000000000", "long", Value(2000000000)},
        ReadCase{"NumericDeLaEscala", "NUMERIC(18,2)", "-90071992547409.93", "decimal(2)",
                 Value(*Decimal::parse("-90071992547409.93"))},
        ReadCase{"NumericDeOtraEscala", "NUMERIC(18,2)", "12.30", "decimal(4)",
                 Value(*Decimal::parse("12.3000"))},
        ReadCase{"Fecha", "DATE", "DATE '2024-02-29'", "date", Value(QDate(2024, 2, 29))},
        ReadCase{"EnteroEnTexto", "INTEGER", "15", "char(10)", Value(QStringLiteral("15"))}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rt
