/*
 * Loads the lines of one document into a DataStore, edits them, and checks both the SQL that
 * update() sends and what the table then holds. SetUp commits four lines, open() retrieves the
 * three of document 1, and one() reads the table past the store but through the same transaction,
 * so it sees changes not yet committed. The tests turn on row statuses and buffers, which decide
 * the statements sent, and on failure, where an update must leave the table and the statuses as
 * they were. Rows are addressed by position, which shifts after a delete.
 */
#include <gtest/gtest.h>

#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/test/temp_database.h"
#include "tests/runtime/dw/dw_support.h"
#include "tests/support/rutas.h"

namespace rt {
namespace {

// A database with prueba_lineas holding three lines of document 1 and one of document 2.
class LinesDb : public ::testing::Test {
protected:
    void SetUp() override {
        test::useTestDataObjects();
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        ASSERT_EQ(
            t().execute(QStringLiteral(
                "CREATE TABLE prueba_lineas (id_documento INTEGER, id_linea INTEGER NOT NULL "
                "PRIMARY KEY, cuenta VARCHAR(20), descripcion VARCHAR(100), debe NUMERIC(18,2),"
                " haber NUMERIC(18,2), fecha DATE, correlativo INTEGER, estado CHAR(1))")),
            0)
            << qPrintable(t().sqlErrText());
        ASSERT_TRUE(t().commit());
        Statement ins(
            t(), QStringLiteral("INSERT INTO prueba_lineas VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        auto line = [&](int doc, int id, const char* cuenta, const char* debe) {
            ASSERT_EQ(ins.execute({Value(doc), Value(id), Value(cuenta),
                                   Value(QStringLiteral("línea %1").arg(id)),
                                   Value(*Decimal::parse(debe)), Value(Decimal(0)),
                                   Value(QDate(2024, 1, id)), Value(id), Value("S")}),
                      0)
                << qPrintable(t().sqlErrText());
        };
        line(1, 1, "1101", "100.00");
        line(1, 2, "1102", "0.10");
        line(1, 3, "2101", "35.50");
        // A line of another document: retrieve({Value(1)}) must leave it out, yet it counts in a
        // COUNT(*) over the whole table.
        line(2, 4, "1101", "1.00");
        // Committed, so that a second connection sees the lines and a rollback in a test returns
        // to them.
        ASSERT_TRUE(t().commit());
    }

    Transaction& t() { return db.transaction(); }
    // A null gets a marker of its own, so it cannot pass for empty text.
    QString one(Transaction& tr, const QString& sql) {
        Value v;
        tr.selectInto(sql, {}, {&v});
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // Loads d_prueba_lineas with `where` as its where-clause kind, bound and retrieved.
    void open(DataStore& ds, const char* where = "key_and_modified") {
        QFile f(test_support::testDataDir() +
                QStringLiteral("/runtime/dw/dataobjects/d_prueba_lineas.yaml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString yaml = QString::fromUtf8(f.readAll());
        // A plain text replacement: the YAML file must contain exactly this text, or the requested
        // kind is silently ignored.
        yaml.replace("where: key_and_modified", QStringLiteral("where: %1").arg(where));
        QString err;
        ASSERT_EQ(ds.create(yaml, &err), 1) << err.toStdString();
        ds.setTransObject(&t());
        ASSERT_EQ(ds.retrieve({Value(1)}), 3) << ds.lastError().toStdString();
    }

    test::TempDatabase db;
};

TEST_F(LinesDb, RetrieveReplacesRowsAndMakesRowOneCurrent) {
    DataStore ds;
    std::vector<long> focus;
    int started = 0, ended = -1;
    // The handlers are set before open(), because open() already retrieves.
    ds.onRowFocusChanged = [&](long r) { focus.push_back(r); };
    ds.onRetrieveStart = [&] { return ++started, 0; };
    ds.onRetrieveEnd = [&](long n) { ended = int(n); };
    open(ds);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(focus, std::vector<long>{1});
    EXPECT_EQ(ds.getRow(), 1);
    EXPECT_EQ(ds.getItemString(2, "cuenta").toString(), "1102");
    EXPECT_EQ(ds.getItemDecimal(2, "debe").toDecimal().toString(), "0.10");
    EXPECT_EQ(ds.getItemDate(3, "fecha").toDate(), QDate(2024, 1, 3));
    EXPECT_EQ(ds.getItemStatus(1, 0), ItemStatus::NotModified);

    // Retrieve again: every buffer emptied, a filter set earlier stays in force.
    ds.deleteRow(1);
    // With the deletion above this leaves a deleted row and a new one, both of which the next
    // retrieve must drop.
    ds.insertRow(0);
    ds.setFilter("debe > 1");
    EXPECT_EQ(ds.retrieve({Value(1)}), 2);
    EXPECT_EQ(ds.filteredCount(), 1);
    EXPECT_EQ(ds.deletedCount(), 0);
    EXPECT_EQ(ds.modifiedCount(), 0);
}

// Each call removes one cause of failure and meets the next: no transaction, no argument, an
// argument of the wrong kind, and last a select the database itself refuses.
TEST_F(LinesDb, RetrieveFailuresAnswerMinusOne) {
    DataStore ds;
    ds.setDataObject("d_prueba_lineas");
    EXPECT_EQ(ds.retrieve({Value(1)}), -1); // unbound
    ds.setTransObject(&t());
    EXPECT_EQ(ds.retrieve({}), -1);             // argument missing
    EXPECT_EQ(ds.retrieve({Value("abc")}), -1); // does not fit a long argument
    ASSERT_EQ(ds.lastRetrieveArgs().size(), 1); // kept as asked, failed or not
    EXPECT_EQ(ds.lastRetrieveArgs()[0].toString(), "abc");
    int code = 0;
    QString text;
    ds.onDbError = [&](int c, const QString& m, const QString&, DwBuffer, long) {
        code = c;
        text = m;
        return 1;
    };
    ds.create("sql: select nada from prueba_lineas\ncolumns:\n  - {name: nada, type: long}\n");
    ds.setTransObject(&t());
    EXPECT_EQ(ds.retrieve(), -1);
    EXPECT_NE(code, 0);
    EXPECT_TRUE(text.contains("NADA", Qt::CaseInsensitive)) << text.toStdString();
}

struct WhereCase {
    const char* name;
    const char* kind;
    const char* updateSql;
    const char* deleteSql;
};

class LinesUpdate : public LinesDb, public ::testing::WithParamInterface<WhereCase> {};

// The statements of each where-clause kind, run against the database.
TEST_P(LinesUpdate, SendsDeletesUpdatesInsertsInOrder) {
    DataStore ds;
    open(ds, GetParam().kind);
    ds.setItem(2, "descripcion", Value("cambiada"));
    ds.deleteRow(1);
    const long r = ds.insertRow(0);
    // Setting one column makes the new row worth sending; the second inserted row stays unfilled
    // and gives no statement, hence three in all.
    ds.setItem(r, "id_linea", Value(10));
    ds.insertRow(0); // untouched: not sent
    ASSERT_EQ(ds.update(), 1) << ds.lastError().toStdString();
    const QStringList sql = ds.lastUpdateSql();
    ASSERT_EQ(sql.size(), 3);
    EXPECT_EQ(sql[0].toStdString(), GetParam().deleteSql);
    EXPECT_EQ(sql[1].toStdString(), GetParam().updateSql);
    EXPECT_EQ(sql[2].toStdString(),
              "INSERT INTO prueba_lineas (id_linea, cuenta, descripcion, debe, haber, fecha, "
              "correlativo, estado) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    EXPECT_EQ(one(t(), "SELECT COUNT(*) FROM prueba_lineas WHERE id_linea = 1"), "0");
    EXPECT_EQ(one(t(), "SELECT descripcion FROM prueba_lineas WHERE id_linea = 2"), "cambiada");
    // The inserted row carries its initial values.
    EXPECT_EQ(one(t(), "SELECT descripcion FROM prueba_lineas WHERE id_linea = 10"),
              "sin descripción");
    EXPECT_EQ(one(t(), "SELECT fecha FROM prueba_lineas WHERE id_linea = 10"), "01/02/2024");
    EXPECT_EQ(one(t(), "SELECT COUNT(*) FROM prueba_lineas"), "4");
    // resetFlags: statuses cleared, the delete buffer emptied.
    EXPECT_EQ(ds.deletedCount(), 0);
    EXPECT_EQ(ds.modifiedCount(), 0);
    EXPECT_EQ(ds.getItemStatus(1, 0), ItemStatus::NotModified);
}

INSTANTIATE_TEST_SUITE_P(
    Tipos, LinesUpdate,
    ::testing::Values(
        WhereCase{"Key", "key", "UPDATE prueba_lineas SET descripcion = ? WHERE id_linea = ?",
                  "DELETE FROM prueba_lineas WHERE id_linea = ?"},
        WhereCase{
            "KeyAndUpdatable", "key_and_updatable",
            "UPDATE prueba_lineas SET descripcion = ? WHERE id_linea = ? AND cuenta = ? AND "
            "descripcion = ? AND debe = ? AND haber = ? AND fecha = ? AND correlativo = ? AND "
            "estado = ?",
            "DELETE FROM prueba_lineas WHERE id_linea = ? AND cuenta = ? AND descripcion = ? "
            "AND debe = ? AND haber = ? AND fecha = ? AND correlativo = ? AND estado = ?"},
        WhereCase{"KeyAndModified", "key_and_modified",
                  "UPDATE prueba_lineas SET descripcion = ? WHERE id_linea = ? AND descripcion = ?",
                  "DELETE FROM prueba_lineas WHERE id_linea = ?"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinesDb, ConcurrentChangeFailsKeyAndModifiedWithNothingWritten) {
    DataStore ds;
    open(ds, "key_and_modified");
    t().commit(); // our next statements see what others commit
    {
        // A separate connection commits its change between our retrieve and our update.
        Transaction other;
        ASSERT_TRUE(other.connect(db.params())) << qPrintable(other.sqlErrText());
        ASSERT_EQ(other.execute("UPDATE prueba_lineas SET descripcion = 'otro' WHERE id_linea = 3"),
                  0);
        ASSERT_TRUE(other.commit());
        other.disconnect();
    }
    ds.deleteRow(1);                            // would succeed
    ds.setItem(1, "cuenta", Value("9999"));     // line 2: would succeed
    ds.setItem(2, "descripcion", Value("mía")); // line 3: changed by the other user
    int dbErrors = 0;
    long errorRow = 0;
    ds.onDbError = [&](int, const QString&, const QString&, DwBuffer, long row) {
        ++dbErrors;
        errorRow = row;
        return 1;
    };
    // The WHERE still carries 'línea 3' for descripcion; the table now has 'otro', so no row
    // matches and the update fails.
    EXPECT_EQ(ds.update(), -1);
    EXPECT_EQ(ds.dbStatus().sqlCode, -1);
    EXPECT_EQ(t().sqlCode(), -1);
    EXPECT_FALSE(ds.dbStatus().sqlErrText.isEmpty());
    EXPECT_EQ(dbErrors, 1);
    EXPECT_EQ(errorRow, 2);
    // Nothing half-written: the delete and the first update of this call are undone.
    EXPECT_EQ(one(t(), "SELECT COUNT(*) FROM prueba_lineas WHERE id_linea = 1"), "1");
    EXPECT_EQ(one(t(), "SELECT cuenta FROM prueba_lineas WHERE id_linea = 2"), "1102");
    EXPECT_EQ(one(t(), "SELECT descripcion FROM prueba_lineas WHERE id_linea = 3"), "otro");
    // Nothing reset either: a retry sends everything again.
    EXPECT_EQ(ds.deletedCount(), 1);
    EXPECT_EQ(ds.modifiedCount(), 2);

    // With key only the same change goes through (last writer wins).
    DataStore byKey;
    open(byKey, "key");
    byKey.setItem(3, "descripcion", Value("mía"));
    EXPECT_EQ(byKey.update(), 1);
    EXPECT_EQ(one(t(), "SELECT descripcion FROM prueba_lineas WHERE id_linea = 3"), "mía");
}

TEST_F(LinesDb, ForcedStatusesDecideWhatIsSent) {
    DataStore ds;
    open(ds);
    // A retrieved row forced to NewModified is inserted (here: a copy under a new key).
    ds.setItem(1, "id_linea", Value(20));
    ds.setItemStatus(1, 0, DwBuffer::Primary, ItemStatus::NewModified);
    // A changed row forced back to NotModified is not sent.
    ds.setItem(2, "descripcion", Value("solo pantalla"));
    ds.setItemStatus(2, 0, DwBuffer::Primary, ItemStatus::NotModified);
    // Rows in the filter buffer are sent too.
    ds.setItem(3, "cuenta", Value("7777"));
    ds.setFilter("id_linea <> 3");
    ds.filter();
    ASSERT_EQ(ds.update(false, false), 1) << ds.lastError().toStdString();
    EXPECT_EQ(one(t(), "SELECT COUNT(*) FROM prueba_lineas WHERE id_linea IN (1, 20)"), "2");
    EXPECT_EQ(one(t(), "SELECT descripcion FROM prueba_lineas WHERE id_linea = 2"), "línea 2");
    EXPECT_EQ(one(t(), "SELECT cuenta FROM prueba_lineas WHERE id_linea = 3"), "7777");
    // resetFlags false: the statuses stay until resetUpdate.
    EXPECT_EQ(ds.modifiedCount(), 2);
    ds.resetUpdate();
    EXPECT_EQ(ds.modifiedCount(), 0);
    // An update never commits: rolling back undoes it.
    t().rollback();
    // SetUp's commit is the last one, so the rollback returns to its '2101'.
    EXPECT_EQ(one(t(), "SELECT cuenta FROM prueba_lineas WHERE id_linea = 3"), "2101");
}

TEST_F(LinesDb, UpdateFailsOnDatabaseErrorAndKeepsStatuses) {
    DataStore ds;
    open(ds);
    const long r = ds.insertRow(0);
    ds.setItem(r, "id_linea", Value(2)); // duplicate key
    ds.onDbError = [](int, const QString&, const QString&, DwBuffer, long) { return 1; };
    EXPECT_EQ(ds.update(), -1);
    EXPECT_FALSE(ds.dbStatus().sqlErrText.isEmpty());
    // The status has to stay NewModified, or the next update() would not send the row as an INSERT
    // again.
    EXPECT_EQ(ds.getItemStatus(r, 0), ItemStatus::NewModified);
    // A free key is enough: the same row goes out again, with no rollback in between.
    ds.setItem(r, "id_linea", Value(30));
    EXPECT_EQ(ds.update(), 1);
    EXPECT_EQ(one(t(), "SELECT COUNT(*) FROM prueba_lineas"), "5");
}

} // namespace
} // namespace rt
