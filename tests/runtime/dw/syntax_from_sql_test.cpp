/*
 * Checks the way from a SELECT to its data: the statement is turned into DataWindow syntax, a
 * DataStore is created from it, bound to the same transaction and retrieved, and names, types and
 * values are compared with what was inserted. SetUp builds the table tipos through run(), and
 * grid() does the create, bind and retrieve steps in that order. Statements that are no plain
 * SELECT must give an error text and run nothing. The last test uses no database and drives the
 * save dialog instead.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "runtime/db/transaction.h"
#include "runtime/dw/datawindow.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/syntax_from_sql.h"
#include "runtime/test/scripted_dialogs.h"
#include "runtime/test/temp_database.h"

namespace rt {
namespace {

class SyntaxFromSql : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        run("CREATE TABLE tipos (i SMALLINT, l INTEGER, b BIGINT, n NUMERIC(18,2), "
            "r NUMERIC(18,6), c CHAR(3), v VARCHAR(40), d DATE, h TIME, ts TIMESTAMP, "
            "f FLOAT, dp DOUBLE PRECISION, bo BOOLEAN, tx BLOB SUB_TYPE TEXT, "
            "bn BLOB SUB_TYPE BINARY, \"Año fiscal\" INTEGER)");
        // Firebird lets other statements use a new table once its creation is committed, hence the
        // commit between CREATE and INSERT.
        ASSERT_TRUE(t().commit());
        // The numbers sit at the edges of their types: -32768 and 2147483647 are the last values
        // SMALLINT and INTEGER hold. The row is not committed, which is enough because the tests
        // read it through the same transaction.
        run("INSERT INTO tipos VALUES (-32768, 2147483647, 9223372036854775807, "
            "-9999999999999999.99, 123456789012.123456, 'ab', 'Peña, \"x\"', '2024-02-29', "
            "'23:59:59.9999', '2024-12-31 12:30:00.1234', 1.5, 0.1, TRUE, 'línea 1' || "
            "ASCII_CHAR(13) || ASCII_CHAR(10) || 'línea 2', X'00FF10', 2024)");
    }
    Transaction& t() { return db.transaction(); }
    void run(const QString& sql) {
        ASSERT_EQ(t().execute(sql), 0) << qPrintable(sql) << ": " << qPrintable(t().sqlErrText());
    }
    // The grid made from `select`, retrieved.
    void grid(DataStore& ds, const QString& select) {
        // A failing ASSERT returns from this helper and not from the test that called it, which
        // then goes on with ds unfilled.
        QString err;
        const QString syntax = syntaxFromSql(t(), select, "Style(Type=Grid)", &err);
        ASSERT_TRUE(err.isEmpty()) << err.toStdString();
        ASSERT_EQ(ds.create(syntax, &err), 1) << err.toStdString() << "\n" << syntax.toStdString();
        ds.setTransObject(&t());
        ASSERT_GE(ds.retrieve(), 0) << ds.lastError().toStdString();
    }
    test::TempDatabase db;
};

TEST_F(SyntaxFromSql, CadaTipoSeLeeExactamente) {
    DataStore ds;
    grid(ds, "SELECT * FROM tipos");
    ASSERT_EQ(ds.rowCount(), 1);
    // Exact numbers become decimals with their scale, BIGINT decimal(0) and NUMERIC(18,2)
    // decimal(2); a double would round 9223372036854775807. CHAR(3) keeps its padding: 'ab' is
    // read as "ab ". The accent and the space of "Año fiscal" are replaced in the column name.
    const struct {
        const char* column;
        const char* type;
        const char* text;
    } cases[] = {{"I", "int", "-32768"},
                 {"L", "long", "2147483647"},
                 {"B", "decimal(0)", "9223372036854775807"},
                 {"N", "decimal(2)", "-9999999999999999.99"},
                 {"R", "decimal(6)", "123456789012.123456"},
                 {"C", "char(3)", "ab "},
                 {"V", "char(40)", "Peña, \"x\""},
                 {"F", "real", "1.5"},
                 {"DP", "number", "0.1"},
                 {"BO", "boolean", "true"},
                 {"TX", "char(0)", "línea 1\r\nlínea 2"},
                 {"Ano_fiscal", "long", "2024"}};
    for (const auto& c : cases) {
        const int col = ds.columnNumber(c.column);
        ASSERT_GT(col, 0) << c.column;
        EXPECT_EQ(ds.columnType(col).text(), c.type) << c.column;
        EXPECT_EQ(ds.getItem(1, col).toString(), c.text) << c.column;
    }
    EXPECT_EQ(ds.getItem(1, "d").toDate(), QDate(2024, 2, 29));
    // QTime ends at milliseconds, so the fourth decimal is kept apart: 23:59:59.9999 is 999 ms
    // plus 9 tenths, and 12:30:00.1234 below is 123 ms plus 4.
    EXPECT_EQ(ds.getItem(1, "h").tenthsOfMillisecond(), 9);
    EXPECT_EQ(ds.getItem(1, "h").toTime(), QTime(23, 59, 59, 999));
    EXPECT_EQ(ds.getItem(1, "ts").toDateTime(),
              QDateTime(QDate(2024, 12, 31), QTime(12, 30, 0, 123)));
    EXPECT_EQ(ds.getItem(1, "ts").tenthsOfMillisecond(), 4);
    EXPECT_EQ(ds.columnType(ds.columnNumber("bn")).text(), "blob");
    // The explicit length 3 is needed because the first byte is zero and a plain C string would
    // end there.
    EXPECT_EQ(ds.getItem(1, "bn").toBlob(), QByteArray("\x00\xFF\x10", 3));
    // In a CSV file bytes that are no text go as hexadecimal, nothing dropped.
    QTemporaryDir dir;
    ASSERT_EQ(ds.saveAs(dir.filePath("t.csv"), SaveAsType::CSV, false), 1);
    QFile f(dir.filePath("t.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(csv.contains(",true,\"línea 1\r\nlínea 2\",0x00FF10,2024\r\n"))
        << csv.toStdString();
    // Headed by the alias as written.
    EXPECT_EQ(
        ds.definition().objects[size_t(ds.definition().objectIndex("Ano_fiscal_t"))].props.value(
            "text"),
        "Año fiscal");
}

TEST_F(SyntaxFromSql, NombresUnicosValidosYExpresiones) {
    DataStore ds;
    // id is given twice and id_1 is also asked for outright: ID is taken first, the second becomes
    // ID_1, and the sixth, finding ID_1 in use, becomes ID_1_1. An alias starting with a digit
    // gets a prefix, and its space becomes an underscore.
    grid(ds, "SELECT l AS id, i AS id, l + 1, 'a' || v, l AS \"2 x\", l AS id_1 FROM tipos");
    QStringList names;
    for (int c = 1; c <= ds.columnCount(); ++c)
        names << ds.columnName(c);
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(names[0], "ID");
    EXPECT_EQ(names[1], "ID_1");
    EXPECT_EQ(names[4], "c_2_x");
    EXPECT_EQ(names[5], "ID_1_1");
    EXPECT_EQ(names.removeDuplicates(), 0);
    // 2147483647 + 1 no longer fits an INTEGER; the value must arrive unwrapped.
    EXPECT_EQ(ds.getItem(1, 3).toString(), "2147483648");
    EXPECT_EQ(ds.getItem(1, 2).toString(), "-32768");
    EXPECT_EQ(ds.getItem(1, 6).toString(), "2147483647");
}

TEST_F(SyntaxFromSql, DosPuntosEInterrogacionEnLiteralesNoSonArgumentos) {
    DataStore ds;
    grid(ds, "SELECT '12:30' AS hora, '¿qué?' AS q, ':x' AS x FROM tipos /* ? :y */");
    EXPECT_EQ(ds.getItem(1, "hora").toString(), "12:30");
    EXPECT_EQ(ds.getItem(1, "q").toString(), "¿qué?");
    EXPECT_EQ(ds.getItem(1, "x").toString(), ":x");
}

TEST_F(SyntaxFromSql, LoQueNoEsUnSelectSeRechazaConSuTexto) {
    // With database set, the error has to name the missing table, in either case because Firebird
    // folds unquoted names to upper case. The fourth statement is a SELECT with a real ? marker,
    // which is refused too.
    const struct {
        const char* sql;
        bool database; // the database's text, else ours
    } cases[] = {
        {"UPDATE tipos SET l = 1", false},        {"DELETE FROM tipos", false},
        {"CREATE TABLE otra (x INTEGER)", false}, {"SELECT l FROM tipos WHERE l = ?", false},
        {"SELECT nada FROM ninguna", true},       {"", false}};
    for (const auto& c : cases) {
        QString err;
        EXPECT_TRUE(syntaxFromSql(t(), c.sql, "Style(Type=Grid)", &err).isEmpty()) << c.sql;
        EXPECT_FALSE(err.isEmpty()) << c.sql;
        if (c.database)
            EXPECT_TRUE(err.contains("NINGUNA", Qt::CaseInsensitive)) << err.toStdString();
    }
    // Nothing was run: the update and the table were only prepared.
    Value n;
    t().selectInto("SELECT COUNT(*) FROM rdb$relations WHERE rdb$relation_name = 'OTRA'", {}, {&n});
    EXPECT_EQ(n.toInt(), 0);
    t().selectInto("SELECT l FROM tipos", {}, {&n});
    EXPECT_EQ(n.toInt(), 2147483647);
}

TEST_F(SyntaxFromSql, UnTextoMuyLargoLlegaEntero) {
    run("CREATE TABLE largo (t BLOB SUB_TYPE TEXT)");
    ASSERT_TRUE(t().commit());
    // 17 * 1024 * 1024 is 17825792 characters, 17825795 with the ending; the ending shows that the
    // tail was not cut.
    const QString texto = QString(17 * 1024 * 1024, QLatin1Char('x')) + QStringLiteral("fin");
    ASSERT_EQ(t().execute("INSERT INTO largo VALUES (?)", {Value(texto)}), 0);
    DataStore ds;
    grid(ds, "SELECT t FROM largo");
    EXPECT_EQ(ds.getItem(1, 1).toString().size(), texto.size());
    EXPECT_TRUE(ds.getItem(1, 1).toString().endsWith("fin"));
}

TEST(SaveAsDialog, EscribeDondeDiceElDialogoYCanceladoNoEscribe) {
    QTemporaryDir dir;
    DataWindow dw;
    QString err;
    ASSERT_EQ(dw.create("style: external\ncolumns:\n  - {name: a, type: char(10)}\n", &err), 1)
        << err.toStdString();
    dw.insertRow(0);
    dw.setItem(1, "a", Value(QStringLiteral("x,y")));
    test::ScriptedDialogs dialogs;
    const QString path = dir.filePath("r.csv");
    dialogs.answerFile("Guardar como", path);
    EXPECT_EQ(dw.saveAsDialog(), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "a\r\n\"x,y\"\r\n");
    // With 0 as its result the dialog counts as cancelled, so saveAsDialog returns 0 and must not
    // create the file.
    dialogs.answerFile("Guardar como", dir.filePath("otro.csv"), 0);
    EXPECT_EQ(dw.saveAsDialog(), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("otro.csv")));
}

} // namespace
} // namespace rt
