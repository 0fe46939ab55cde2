/*
 * Exercises the database layer against real temporary databases: result codes, error texts, what
 * other connections see, the life of cursors and prepared statements, column types, and readers
 * still holding a cursor. Statements and cursors are created on a Transaction and leave their
 * outcome there, so the tests read sqlCode() and sqlErrText() from it whichever object did the
 * work. Calls that run SQL return 0 for success, 100 when there is no row and -1 for an error.
 * Tests on DbFixture begin with the same three committed rows, and others build their own
 * database.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "runtime/core/decimal.h"
#include "runtime/core/value.h"
#include "runtime/db/pending_fetch.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/test/temp_database.h"

namespace {

using rt::Value;

// A database with table t (id, nombre, saldo) holding three rows, committed.
class DbFixture : public ::testing::Test {
protected:
    // A failed ASSERT here is a fatal failure in SetUp, so the test body is not run on a
    // half-built table.
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        ASSERT_EQ(t().execute(QStringLiteral(
                      "CREATE TABLE t (id INTEGER NOT NULL PRIMARY KEY, nombre VARCHAR(40), "
                      "saldo NUMERIC(18,2))")),
                  0)
            << qPrintable(t().sqlErrText());
        // Comes before the insert is prepared, because Firebird must have the new table committed
        // before other statements use it.
        ASSERT_TRUE(t().commit());
        rt::Statement ins(t(),
                          QStringLiteral("INSERT INTO t (id, nombre, saldo) VALUES (?, ?, ?)"));
        // Gives ids 1 to 3 with saldo 100, 200 and 300.
        for (int i = 1; i <= 3; ++i)
            ASSERT_EQ(ins.execute({Value(i), Value(QStringLiteral("cuenta %1").arg(i)),
                                   Value(rt::Decimal(i * 100))}),
                      0)
                << qPrintable(t().sqlErrText());
        ASSERT_TRUE(t().commit());
    }
    rt::Transaction& t() { return db.transaction(); }
    // The engine names the index itself and adds a number, so the name is looked up and not
    // written into the test. TRIM removes the padding of the system column.
    QString primaryIndex() {
        Value v;
        t().selectInto(QStringLiteral("SELECT TRIM(rdb$index_name) FROM rdb$indices "
                                      "WHERE rdb$relation_name = 'T' AND rdb$index_name "
                                      "STARTING WITH 'RDB$PRIMARY'"),
                       {}, {&v});
        return v.toString();
    }
    // Takes the transaction as an argument so that the same question can go to a second
    // connection. The condition is appended as SQL text, and -1 comes back if the select fails.
    long long count(rt::Transaction& tr, const QString& where = QStringLiteral("1=1")) {
        Value n((long long)-1);
        tr.selectInto(QStringLiteral("SELECT COUNT(*) FROM t WHERE ") + where, {}, {&n});
        return n.toLongLong();
    }

    rt::test::TempDatabase db;
};

TEST_F(DbFixture, SelectFindingNothingGives100AndKeepsOutputs) {
    // A marker value: finding it again afterwards proves that the output was not touched.
    Value nombre(QStringLiteral("previo"));
    EXPECT_EQ(
        t().selectInto(QStringLiteral("SELECT nombre FROM t WHERE id = ?"), {Value(99)}, {&nombre}),
        100);
    EXPECT_EQ(t().sqlCode(), 100);
    EXPECT_EQ(nombre.toString(), QStringLiteral("previo"));
}

TEST_F(DbFixture, ErrorKeepsOutputsAndNullColumnSetsNull) {
    Value v(QStringLiteral("previo"));
    // The unknown column makes the statement fail, and the output keeps its old value just as when
    // no row is found.
    EXPECT_EQ(t().selectInto(QStringLiteral("SELECT no_existe FROM t WHERE id = 1"), {}, {&v}), -1);
    EXPECT_EQ(v.toString(), QStringLiteral("previo"));

    ASSERT_EQ(t().execute(QStringLiteral("UPDATE t SET saldo = NULL WHERE id = 2")), 0);
    // Starts as 5 so that the null below can only come from the select. A null column is a
    // successful read and overwrites the output.
    Value saldo(rt::Decimal(5));
    ASSERT_EQ(t().selectInto(QStringLiteral("SELECT saldo FROM t WHERE id = 2"), {}, {&saldo}), 0);
    EXPECT_TRUE(saldo.isNull());
}

TEST_F(DbFixture, SingletonSelectOfManyRowsIsAnError) {
    Value v(QStringLiteral("previo"));
    // The table has three rows. The call must fail and leave the output alone rather than hand
    // over the first row.
    EXPECT_EQ(t().selectInto(QStringLiteral("SELECT nombre FROM t"), {}, {&v}), -1);
    EXPECT_TRUE(t().sqlErrText().contains(QLatin1String("multiple rows in singleton select")))
        << qPrintable(t().sqlErrText());
    EXPECT_EQ(v.toString(), QStringLiteral("previo"));
}

TEST_F(DbFixture, NRowsCountsUpdatedRows) {
    EXPECT_EQ(
        t().execute(QStringLiteral("UPDATE t SET saldo = saldo + 1 WHERE id >= ?"), {Value(2)}), 0);
    EXPECT_EQ(t().sqlNRows(), 2);
    // Matching no row is a success for a DELETE: the code is 0, not 100, and only the row count
    // tells that nothing happened.
    EXPECT_EQ(t().execute(QStringLiteral("DELETE FROM t WHERE id = ?"), {Value(42)}), 0);
    EXPECT_EQ(t().sqlNRows(), 0);
    EXPECT_EQ(t().execute(QStringLiteral("UPDATE t SET nombre = ?"), {Value(QStringLiteral("x"))}),
              0);
    EXPECT_EQ(t().sqlNRows(), 3);
}

TEST_F(DbFixture, MissingTableGivesTheDatabaseText) {
    EXPECT_EQ(t().execute(QStringLiteral("UPDATE no_hay SET a = 1")), -1);
    EXPECT_EQ(t().sqlCode(), -1);
    // sqlCode() has just -1 for a failure; the engine's own number, here -204, is kept separately.
    EXPECT_EQ(t().sqlDbCode(), -204);
    const QString text = t().sqlErrText();
    EXPECT_TRUE(text.startsWith(QLatin1String("Dynamic SQL Error"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QLatin1String("Table unknown"))) << qPrintable(text);
    // The name shows up in capitals because Firebird folds unquoted names.
    EXPECT_TRUE(text.contains(QLatin1String("NO_HAY"))) << qPrintable(text);
    // The next good statement clears the error.
    EXPECT_EQ(t().execute(QStringLiteral("UPDATE t SET nombre = nombre")), 0);
    EXPECT_EQ(t().sqlErrText(), QString());
}

TEST_F(DbFixture, CommitIsSeenByASecondConnectionRollbackIsNot) {
    rt::Transaction other;
    ASSERT_TRUE(other.connect(db.params())) << qPrintable(other.sqlErrText());

    ASSERT_EQ(t().execute(QStringLiteral("INSERT INTO t (id) VALUES (10)")), 0);
    // The second connection must not see the row until it is committed.
    EXPECT_EQ(count(other, QStringLiteral("id = 10")), 0);
    ASSERT_TRUE(t().commit());
    // Nothing here ends the second connection's transaction, yet its count goes from 0 to 1. It
    // must therefore see commits made after it began; under a snapshot the answer would stay 0.
    EXPECT_EQ(count(other, QStringLiteral("id = 10")), 1);

    ASSERT_EQ(t().execute(QStringLiteral("INSERT INTO t (id) VALUES (11)")), 0);
    ASSERT_TRUE(t().rollback());
    EXPECT_EQ(count(other, QStringLiteral("id = 11")), 0);
    EXPECT_EQ(count(t(), QStringLiteral("id = 11")), 0);

    // Retaining: visible to others, and the same transaction goes on.
    ASSERT_EQ(t().execute(QStringLiteral("INSERT INTO t (id) VALUES (12)")), 0);
    ASSERT_TRUE(t().commitRetaining());
    EXPECT_TRUE(t().inTransaction());
    EXPECT_EQ(count(other, QStringLiteral("id = 12")), 1);
    ASSERT_EQ(t().execute(QStringLiteral("INSERT INTO t (id) VALUES (13)")), 0);
    // Undoes row 13 only, because row 12 was made permanent by the retaining commit before it.
    ASSERT_TRUE(t().rollbackRetaining());
    EXPECT_EQ(count(t(), QStringLiteral("id = 13")), 0);
    EXPECT_TRUE(other.disconnect());
}

TEST_F(DbFixture, CursorWithInputsFetchesUntil100) {
    rt::Cursor c(t(), QStringLiteral("SELECT id, nombre FROM t WHERE id > ? ORDER BY id"));
    ASSERT_EQ(c.open({Value(1)}), 0) << qPrintable(t().sqlErrText());
    ASSERT_EQ(c.columns().size(), 2);
    // The alias defaults to the column's name as the database stores it, in capitals.
    EXPECT_EQ(c.columns()[1].alias, QStringLiteral("NOMBRE"));
    Value id, nombre;
    QList<int> ids;
    // Rows come while fetch() gives 0: ids 2 and 3, then 100, which ends the loop and leaves both
    // outputs at the last row.
    while (c.fetch({&id, &nombre}) == 0)
        ids.append(id.toInt());
    EXPECT_EQ(t().sqlCode(), 100);
    EXPECT_EQ(ids, (QList<int>{2, 3}));
    EXPECT_EQ(nombre.toString(), QStringLiteral("cuenta 3")); // kept at 100
    c.close();
    // Reopened with other inputs.
    ASSERT_EQ(c.open({Value(2)}), 0);
    EXPECT_EQ(c.fetch({&id, &nombre}), 0);
    EXPECT_EQ(id.toInt(), 3);
    c.close();
    EXPECT_EQ(c.fetch({&id}), -1); // closed
}

TEST_F(DbFixture, CommitClosesOpenCursorsCleanly) {
    rt::Cursor c(t(), QStringLiteral("SELECT id FROM t"));
    ASSERT_EQ(c.open(), 0);
    std::vector<Value> row;
    // One row of three is read, so the cursor is still open in mid-result when the commit comes.
    ASSERT_EQ(c.fetch(row), 0);
    ASSERT_TRUE(t().commit()) << qPrintable(t().sqlErrText());
    // The commit closed the cursor, so fetching is an error and not an end of data. The same
    // object can then be opened again, as the next two checks show.
    EXPECT_EQ(c.fetch(row), -1);
    ASSERT_EQ(c.open(), 0);
    EXPECT_EQ(c.fetch(row), 0);
}

TEST_F(DbFixture, ExecuteImmediateSendsTextAndCommitCommits) {
    rt::Transaction other;
    ASSERT_TRUE(other.connect(db.params()));
    // The semicolon inside the string must reach the database untouched; the text is sent as one
    // statement and not split.
    ASSERT_EQ(t().executeImmediate(QStringLiteral("INSERT INTO t (id, nombre) VALUES (20, 'a;b')")),
              0)
        << qPrintable(t().sqlErrText());
    EXPECT_EQ(t().sqlNRows(), 1);
    EXPECT_EQ(count(other, QStringLiteral("id = 20")), 0);
    // COMMIT given as text has to end the transaction as commit() does, which the second
    // connection confirms by seeing row 20.
    ASSERT_EQ(t().executeImmediate(QStringLiteral("COMMIT")), 0) << qPrintable(t().sqlErrText());
    EXPECT_EQ(count(other, QStringLiteral("id = 20")), 1);
    EXPECT_EQ(t().executeImmediate(QStringLiteral("DROP TABLE nada")), -1);
    EXPECT_TRUE(t().sqlErrText().contains(QLatin1String("NADA"))) << qPrintable(t().sqlErrText());
}

TEST_F(DbFixture, PreparedStatementReusedAcrossCommits) {
    rt::Statement ins(t(), QStringLiteral("INSERT INTO t (id, nombre) VALUES (?, ?)"));
    ASSERT_EQ(ins.paramCount(), 2);
    // A short text goes first so that the 35 characters later would not fit if the parameter had
    // been sized by its first value.
    EXPECT_EQ(ins.execute({Value(30), Value(QStringLiteral("corto"))}), 0);
    ASSERT_TRUE(t().commit());
    // Longer text and a null after the commit: same statement.
    EXPECT_EQ(ins.execute({Value(31), Value(QString(35, QLatin1Char('x')))}), 0)
        << qPrintable(t().sqlErrText());
    EXPECT_EQ(ins.execute({Value(32), Value::null(Value::Type::String)}), 0);
    EXPECT_EQ(ins.execute({Value(33)}), -1); // one parameter missing
    // 41 characters against VARCHAR(40): the value is refused, not cut to fit.
    EXPECT_EQ(ins.execute({Value(34), Value(QString(41, QLatin1Char('y')))}), -1); // too long
    EXPECT_TRUE(t().sqlErrText().contains(QLatin1String("truncation")))
        << qPrintable(t().sqlErrText());
    ASSERT_TRUE(t().commit());
    // Rows 30, 31 and 32. The two refused executions added nothing and did not undo the good ones
    // around them.
    EXPECT_EQ(count(t(), QStringLiteral("id BETWEEN 30 AND 34")), 3);
}

TEST_F(DbFixture, PlanShowsHowThePreparedStatementReadsItsTables) {
    rt::Statement porClave(t(), QStringLiteral("SELECT nombre FROM t WHERE id = ?"));
    // The search by primary key must use its index.
    EXPECT_EQ(porClave.plan(), QStringLiteral("PLAN (T INDEX (%1))").arg(primaryIndex()));
    // No index covers nombre, so the whole table is read, which the plan calls NATURAL.
    rt::Statement todo(t(), QStringLiteral("SELECT SUM(saldo) FROM t WHERE nombre > ?"));
    EXPECT_EQ(todo.plan(), QStringLiteral("PLAN (T NATURAL)"));
    // With true, plan() gives the detailed form, which words the same reading as a full scan.
    EXPECT_TRUE(todo.plan(true).contains(QStringLiteral("Full Scan")))
        << qPrintable(todo.plan(true));
    // Built without text and prepared afterwards. The failed prepare must leave no plan behind.
    rt::Statement mala(t());
    EXPECT_FALSE(mala.prepare(QStringLiteral("SELECT x FROM no_existe")));
    EXPECT_EQ(mala.plan(), QString());
}

TEST_F(DbFixture, DisconnectTwiceAndStatementsAfterwardsFail) {
    // Prepared while connected, so the disconnect below takes away the connection it was prepared
    // on.
    rt::Statement s(t(), QStringLiteral("SELECT COUNT(*) FROM t"));
    ASSERT_TRUE(t().disconnect());
    // The second call has nothing to close: it reports false and sets an error, but does no harm
    // to the object, which connects again below.
    EXPECT_FALSE(t().disconnect());
    EXPECT_EQ(t().sqlCode(), -1);
    EXPECT_FALSE(t().sqlErrText().isEmpty());
    EXPECT_EQ(s.execute(), -1);
    EXPECT_EQ(t().execute(QStringLiteral("DELETE FROM t")), -1);
    // Connected again, the statement prepares itself again from its text.
    ASSERT_TRUE(t().connect(db.params()));
    Value n;
    EXPECT_EQ(s.selectInto({}, {&n}), 0) << qPrintable(t().sqlErrText());
    // Still three rows, since the DELETE above was tried without a connection and never reached
    // the database.
    EXPECT_EQ(n.toLongLong(), 3);
}

TEST_F(DbFixture, DisconnectCommitsPendingWork) {
    ASSERT_EQ(t().execute(QStringLiteral("DELETE FROM t WHERE id = 1")), 0);
    // There is no commit before this, so the count of 2 after reconnecting shows that disconnect()
    // made the delete permanent.
    ASSERT_TRUE(t().disconnect());
    ASSERT_TRUE(t().connect(db.params()));
    EXPECT_EQ(count(t()), 2);
}

// Every kind a host variable or a column takes comes back as it went in.
TEST(DbTypes, RoundTripOfEveryKind) {
    rt::test::TempDatabase db;
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    rt::Transaction& t = db.transaction();
    ASSERT_EQ(
        t.execute(QStringLiteral(
            "CREATE TABLE k (s VARCHAR(20), c CHAR(5), i16 SMALLINT, i32 INTEGER, i64 BIGINT, "
            "d DATE, ts TIMESTAMP, tm TIME, b BOOLEAN, f DOUBLE PRECISION, "
            "tb BLOB SUB_TYPE TEXT, bb BLOB SUB_TYPE BINARY, n NUMERIC(18,2))")),
        0)
        << qPrintable(t.sqlErrText());
    ASSERT_TRUE(t.commit());
    const QString text = QStringLiteral("Año contable ñandú");
    // Each of these characters takes two bytes in UTF-8, so 70000 of them make 140000 bytes, while
    // a blob segment holds at most 65535.
    const QString longText = QString(70000, QChar(0x00e9)); // beyond one blob segment
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end: three bytes, a space and seven letters make 11.
    const QByteArray bytes("\x00\x01\xff binario", 11);
    const QDate date(2012, 12, 15);
    const QDateTime stamp(QDate(1999, 1, 31), QTime(23, 59, 58, 123));
    const QTime time(7, 5, 3);
    // The insert names no columns, so these values must stand in the order of the CREATE TABLE.
    // The last one is mantissa -12345 with two decimals, that is -123.45.
    const QList<Value> in{Value(text),
                          Value(QStringLiteral("ab")),
                          Value::fromInt16(-12),
                          Value(123456),
                          Value(9000000000000LL),
                          Value(date),
                          Value(stamp),
                          Value(time),
                          Value(true),
                          Value(2.5),
                          Value(longText),
                          Value::fromBlob(bytes),
                          Value(rt::Decimal::fromMantissa(-12345, 2))};
    ASSERT_EQ(t.execute(QStringLiteral("INSERT INTO k VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"), in), 0)
        << qPrintable(t.sqlErrText());
    ASSERT_TRUE(t.commit());

    rt::Statement sel(t, QStringLiteral("SELECT * FROM k"));
    ASSERT_EQ(sel.open(), 0) << qPrintable(t.sqlErrText());
    std::vector<Value> row;
    ASSERT_EQ(sel.fetch(row), 0) << qPrintable(t.sqlErrText());
    ASSERT_EQ(row.size(), 13u);
    EXPECT_EQ(row[0].toString(), text);
    EXPECT_EQ(row[1].toString(), QStringLiteral("ab   ")); // CHAR keeps its width, not 4x
    // The exact integer width is checked as well as the value: a SMALLINT must not come back
    // widened to 32 or 64 bits.
    EXPECT_EQ(row[2].type(), Value::Type::Int16);
    EXPECT_EQ(row[2].toInt(), -12);
    EXPECT_EQ(row[3].type(), Value::Type::Int32);
    EXPECT_EQ(row[3].toInt(), 123456);
    EXPECT_EQ(row[4].type(), Value::Type::Int64);
    EXPECT_EQ(row[4].toLongLong(), 9000000000000LL);
    EXPECT_EQ(row[5].toDate(), date);
    EXPECT_EQ(row[6].toDateTime(), stamp);
    EXPECT_EQ(row[7].toTime(), time);
    EXPECT_EQ(row[8].toBool(), true);
    EXPECT_EQ(row[9].toDouble(), 2.5);
    EXPECT_EQ(row[10].type(), Value::Type::String);
    EXPECT_EQ(row[10].toString(), longText);
    // Compares all 11 bytes, including the leading zero.
    EXPECT_EQ(row[11].toBlob(), bytes);
    EXPECT_EQ(row[12].toDecimal().toString(), QStringLiteral("-123.45"));
    EXPECT_EQ(sel.fetch(row), 100);
    sel.close();

    // The column descriptions can still be read after the cursor is closed.
    const QList<rt::ColumnInfo>& cols = sel.columns();
    // Counted in characters, not in the bytes the column may take in the connection's character
    // set.
    EXPECT_EQ(cols[0].charLength, 20);
    EXPECT_EQ(cols[12].type, Value::Type::Decimal);
    EXPECT_EQ(cols[12].scale, 2);
    EXPECT_EQ(cols[12].relation, QStringLiteral("K"));

    // A null of any kind binds, and reads back as a typed null.
    ASSERT_EQ(
        t.execute(QStringLiteral("UPDATE k SET d = ?, n = ?, s = ?"),
                  {Value::null(Value::Type::Date), Value(), Value::null(Value::Type::String)}),
        0)
        << qPrintable(t.sqlErrText());
    // Starts with a real date so that the null has to come from the row. Its type must remain
    // Date, while the null bound to n had no type of its own.
    Value d(QDate(2000, 1, 1)), n, s;
    ASSERT_EQ(t.selectInto(QStringLiteral("SELECT d, n, s FROM k"), {}, {&d, &n, &s}), 0);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(d.type(), Value::Type::Date);
    EXPECT_TRUE(n.isNull());
    EXPECT_TRUE(s.isNull());
}

TEST(DbTypes, AliasesAndExpressionsDescribeTheirColumns) {
    rt::test::TempDatabase db;
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    // The statement is prepared but never opened, so all the column details come from preparing
    // it. RDB$DATABASE is the system table used when a query needs no table of its own.
    rt::Statement s(db.transaction(),
                    QStringLiteral("SELECT CAST(1.5 AS NUMERIC(18,6)) AS tasa, 'x' AS letra, "
                                   "CURRENT_DATE FROM RDB$DATABASE"));
    ASSERT_TRUE(s.isPrepared()) << qPrintable(db.transaction().sqlErrText());
    EXPECT_TRUE(s.isSelect());
    ASSERT_EQ(s.columns().size(), 3);
    EXPECT_EQ(s.columns()[0].alias, QStringLiteral("TASA"));
    // The scale is that of the cast, 6, not the single decimal written in 1.5.
    EXPECT_EQ(s.columns()[0].scale, 6);
    EXPECT_EQ(s.columns()[1].alias, QStringLiteral("LETRA"));
    EXPECT_EQ(s.columns()[1].type, Value::Type::String);
    EXPECT_EQ(s.columns()[2].type, Value::Type::Date);
}

// A reader still holding a cursor of the transaction: what the transaction asked of it.
struct RecordingFetch : rt::PendingFetch {
    // Registers itself for as long as it lives. The transaction keeps the pointer, so the object
    // must be taken off its list before it goes, which the destructor does.
    explicit RecordingFetch(rt::Transaction& t) : t(&t) { t.addPendingFetch(this); }
    ~RecordingFetch() override {
        // Null after transactionGone(): the transaction no longer exists then and must not be
        // called. After readRest() the pointer is still set, so the removal is asked for a second
        // time and has to be harmless.
        if (t)
            t->removePendingFetch(this);
    }
    // Takes itself off the list once its rest counts as read, so a later commit or write has
    // nothing more to ask of it.
    void readRest() override {
        ++rest;
        t->removePendingFetch(this); // read to the end: no longer pending
    }
    // The last call the transaction makes on its readers. Forgetting the pointer here is what
    // keeps the destructor from using it.
    void transactionGone() override {
        ++gone;
        t = nullptr;
    }
    rt::Transaction* t;
    int rest = 0;
    int gone = 0;
};

// Every call that would close the cursor, or write where the cursor may still read, has the
// pending fetch read its rest first; reads do not.
TEST_F(DbFixture, PendingFetchReadsItsRestBeforeCommitRollbackAndWrites) {
    struct Case {
        const char* name;
        std::function<void(rt::Transaction&)> call;
        // How many times readRest() must be called: 1 for calls that end the transaction or go
        // through execute(), a savepoint included, and 0 for reads.
        int rest;
    };
    const std::vector<Case> cases = {
        {"commit", [](rt::Transaction& t) { t.commit(); }, 1},
        {"rollback", [](rt::Transaction& t) { t.rollback(); }, 1},
        {"commit retaining", [](rt::Transaction& t) { t.commitRetaining(); }, 1},
        {"COMMIT as text", [](rt::Transaction& t) { t.executeImmediate("COMMIT"); }, 1},
        {"insert",
         [](rt::Transaction& t) { t.execute("INSERT INTO t (id, nombre) VALUES (9, 'x')"); }, 1},
        {"savepoint", [](rt::Transaction& t) { t.execute("SAVEPOINT s1"); }, 1},
        {"select into",
         [](rt::Transaction& t) {
             Value v;
             t.selectInto("SELECT COUNT(*) FROM t", {}, {&v});
         },
         0},
        {"cursor",
         [](rt::Transaction& t) {
             rt::Statement c(t, "SELECT id FROM t");
             // Opening and closing another cursor on the same transaction must leave the pending
             // one alone.
             c.open();
             c.close();
         },
         0},
    };
    for (const Case& c : cases) {
        // A new reader for each case, so the counts start at 0 and a reader that has left the list
        // does not affect the next call.
        RecordingFetch f(t());
        c.call(t());
        EXPECT_EQ(f.rest, c.rest) << c.name;
        EXPECT_EQ(t().sqlCode(), 0) << c.name << ": " << qPrintable(t().sqlErrText());
        // Undoes the insert or savepoint of the case. After the two reading cases the reader is
        // still pending, so this rollback makes it read its rest; that is why the count is checked
        // before.
        t().rollback();
    }
}

TEST(PendingFetches, DisconnectReadsTheRestAndTheEndLetsGo) {
    rt::test::TempDatabase db;
    ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
    // Held by pointer so that the test can destroy the transaction while a reader still refers to
    // it.
    auto t = std::make_unique<rt::Transaction>();
    ASSERT_TRUE(t->connect(db.params()));
    {
        // Lives in its own block so that it is gone before the transaction connects again and the
        // next reader registers.
        RecordingFetch f(*t);
        EXPECT_TRUE(t->disconnect());
        // disconnect() ends the cursor as a commit does, so the reader gets its chance to read the
        // rest first.
        EXPECT_EQ(f.rest, 1);
    }
    ASSERT_TRUE(t->connect(db.params()));
    RecordingFetch f(*t);
    // Destroys the transaction while it is connected and has a pending reader. The reader is told
    // once that the transaction is gone and is not asked to read: gone is 1 and rest stays 0.
    t.reset();
    EXPECT_EQ(f.gone, 1);
    EXPECT_EQ(f.rest, 0);
}

} // namespace
