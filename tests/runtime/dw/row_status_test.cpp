#include <gtest/gtest.h>

#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/test/temp_database.h"
#include "tests/runtime/core/case_name.h"
#include "tests/runtime/dw/dw_support.h"

namespace rt {
namespace {

// prueba_clave holds the row (1, 'uno'); the store reads it with `initial` as the key's initial
// value.
class SavedRows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        run("CREATE TABLE prueba_clave (id INTEGER NOT NULL PRIMARY KEY, nombre VARCHAR(10))");
        ASSERT_TRUE(t().commit());
        run("INSERT INTO prueba_clave VALUES (1, 'uno')");
        ASSERT_TRUE(t().commit());
    }
    Transaction& t() { return db.transaction(); }
    void run(const QString& sql) {
        ASSERT_EQ(t().execute(sql), 0) << qPrintable(sql) << ": " << qPrintable(t().sqlErrText());
    }
    void open(DataStore& ds, const char* initial = "null") {
        QString err;
        ASSERT_EQ(ds.create(QStringLiteral("sql: select id, nombre from prueba_clave order by id\n"
                                           "columns:\n  - {name: id, type: long, initial: \"%1\"}\n"
                                           "  - {name: nombre, type: char(10)}\n"
                                           "update: {table: prueba_clave, key: [id], columns: "
                                           "[id, nombre], where: key_and_modified}\n")
                                .arg(QLatin1String(initial)),
                            &err),
                  1)
            << err.toStdString();
        ds.setTransObject(&t());
        ASSERT_EQ(ds.retrieve(), 1) << ds.lastError().toStdString();
    }
    QString table() {
        QStringList rows;
        Statement st(t());
        std::vector<Value> row;
        EXPECT_TRUE(st.prepare("SELECT id, nombre FROM prueba_clave ORDER BY id"));
        EXPECT_EQ(st.open({}), 0);
        while (st.fetch(row) == 0)
            rows << row[0].toString() + QLatin1Char('=') + row[1].toString();
        st.close();
        return rows.join(QLatin1Char(' '));
    }
    test::TempDatabase db;
};

struct NeverWrittenCase {
    const char* name;
    bool byResetUpdate; // else by update()
    bool thenDelete;    // else filled and saved
};

class RowNeverWritten : public SavedRows, public ::testing::WithParamInterface<NeverWrittenCase> {};

// A row inserted and never filled turned NotModified on a save; filled later it sent
// "UPDATE … WHERE id IS NULL" (failing as a change by another user), deleted it blocked every
// later save. It stays New until it is written.
TEST_P(RowNeverWritten, StaysNewAndIsInsertedOnceFilled) {
    const NeverWrittenCase& c = GetParam();
    DataStore ds;
    open(ds);
    // Editable only while the row is new: follows what was saved.
    ASSERT_EQ(ds.modify("nombre.protect='1\tif(isrownew(),0,1)'"), "");
    const long r = ds.insertRow(0);
    ASSERT_EQ(r, 2);
    if (c.byResetUpdate) {
        ASSERT_EQ(ds.resetUpdate(), 1);
    } else {
        ASSERT_EQ(ds.update(), 1) << ds.lastError().toStdString();
        EXPECT_TRUE(ds.lastUpdateSql().isEmpty()) << ds.lastUpdateSql().join("; ").toStdString();
    }
    EXPECT_EQ(ds.getItemStatus(r, 0), ItemStatus::New);
    EXPECT_EQ(ds.objectProperty("nombre", "protect", r), "0");
    EXPECT_EQ(ds.objectProperty("nombre", "protect", 1), "1");
    if (c.thenDelete) {
        ASSERT_EQ(ds.deleteRow(r), 1);
        EXPECT_EQ(ds.deletedCount(), 0);
        ASSERT_EQ(ds.setItem(1, "nombre", Value("otro")), 1);
        ASSERT_EQ(ds.update(), 1) << ds.lastError().toStdString();
        ASSERT_TRUE(t().commit());
        EXPECT_EQ(table(), "1=otro");
        return;
    }
    ASSERT_EQ(ds.setItem(r, "id", Value(2)), 1);
    ASSERT_EQ(ds.setItem(r, "nombre", Value("dos")), 1);
    EXPECT_EQ(ds.getItemStatus(r, 0), ItemStatus::NewModified);
    ASSERT_EQ(ds.update(), 1) << ds.lastError().toStdString();
    ASSERT_EQ(ds.lastUpdateSql().size(), 1);
    EXPECT_TRUE(ds.lastUpdateSql()[0].startsWith("INSERT INTO prueba_clave"));
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(table(), "1=uno 2=dos");
    // Saved, the row is no longer new: the field turns protected.
    EXPECT_EQ(ds.getItemStatus(r, 0), ItemStatus::NotModified);
    EXPECT_EQ(ds.objectProperty("nombre", "protect", r), "1");
}

INSTANTIATE_TEST_SUITE_P(Caminos, RowNeverWritten,
                         ::testing::Values(NeverWrittenCase{"UpdateYLlenar", false, false},
                                           NeverWrittenCase{"ResetUpdateYLlenar", true, false},
                                           NeverWrittenCase{"UpdateYBorrar", false, true},
                                           NeverWrittenCase{"ResetUpdateYBorrar", true, true}),
                         CaseName());

// With an initial key equal to a saved row's, filling the unsaved row overwrote that row.
TEST_F(SavedRows, InitialKeyOfAnUnsavedRowNeverOverwritesASavedOne) {
    DataStore ds;
    open(ds, "1");
    const long r = ds.insertRow(0);
    ASSERT_EQ(ds.update(), 1);
    ASSERT_EQ(ds.setItem(r, "nombre", Value("pisado")), 1);
    ds.onDbError = [](int, const QString&, const QString&, DwBuffer, long) { return 1; };
    EXPECT_EQ(ds.update(), -1); // an INSERT the key refuses
    ASSERT_EQ(ds.lastUpdateSql().size(), 1);
    EXPECT_TRUE(ds.lastUpdateSql()[0].startsWith("INSERT INTO prueba_clave"));
    t().rollback();
    EXPECT_EQ(table(), "1=uno");
}

// New rows moved into the delete buffer sent a DELETE that touched no row, and the whole update
// failed, the real delete with it.
TEST_F(SavedRows, RowsNeverWrittenLeaveNoTraceInTheDeleteBuffer) {
    DataStore ds;
    open(ds);
    ds.insertRow(0); // New
    ASSERT_EQ(ds.setItem(ds.insertRow(0), "id", Value(7)), 1); // NewModified
    ASSERT_EQ(ds.rowsMove(1, 3, DwBuffer::Primary, &ds, 1, DwBuffer::Delete), 1);
    EXPECT_EQ(ds.rowCount(), 0);
    EXPECT_EQ(ds.deletedCount(), 1);
    ASSERT_EQ(ds.update(), 1) << ds.lastError().toStdString();
    EXPECT_EQ(ds.lastUpdateSql(), QStringList{"DELETE FROM prueba_clave WHERE id = ?"});
    ASSERT_TRUE(t().commit());
    EXPECT_EQ(table(), "");
}

// setItem took text longer than char(n) and the save then failed with the database's raw
// truncation message. Characters are counted as the database counts them.
struct TextFitCase {
    const char* name;
    const char* text;
    int answer;
};

class TextIntoChar : public ::testing::TestWithParam<TextFitCase> {};

TEST_P(TextIntoChar, SetItemRefusesWhatDoesNotFit) {
    test::useTestDataObjects();
    DataStore ds;
    ASSERT_EQ(ds.setDataObject("d_prueba_externo"), 1);
    ds.insertRow(0);
    ASSERT_EQ(ds.setItem(1, "codigo", Value("ab")), 1);
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(ds.setItem(1, "codigo", Value(text)), GetParam().answer);
    EXPECT_EQ(ds.getItem(1, "codigo").toString(), GetParam().answer == 1 ? text : "ab");
    if (GetParam().answer == -1) {
        EXPECT_TRUE(ds.lastError().contains("char(5)")) << ds.lastError().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Textos, TextIntoChar,
                         ::testing::Values(TextFitCase{"Cabe", "abcde", 1},
                                           TextFitCase{"SobraUno", "abcdef", -1},
                                           TextFitCase{"CincoEmoji", "😀😀😀😀😀", 1},
                                           TextFitCase{"SeisEmoji", "😀😀😀😀😀😀", -1},
                                           TextFitCase{"AcentosCaben", "ñáéíó", 1}),
                         CaseName());

// rowsCopy into columns of another scale or length took each value without checking it.
TEST(RowsCopyIntoOtherSizes, RoundsDecimalsAndRefusesTextThatDoesNotFit) {
    DataStore from, into;
    ASSERT_EQ(from.create("columns:\n  - {name: monto, type: decimal(4)}\n"
                          "  - {name: nombre, type: char(20)}\n"),
              1);
    ASSERT_EQ(into.create("columns:\n  - {name: monto, type: decimal(2)}\n"
                          "  - {name: nombre, type: char(5)}\n"),
              1);
    for (const char* m : {"12.3456", "-0.0050", "99999999999.9999"}) {
        const long r = from.insertRow(0);
        from.setItem(r, "monto", Value(*Decimal::parse(QString::fromLatin1(m))));
        from.setItem(r, "nombre", Value("abc"));
    }
    ASSERT_EQ(from.rowsCopy(1, 3, DwBuffer::Primary, &into, 0, DwBuffer::Primary), 1)
        << from.lastError().toStdString();
    EXPECT_EQ(test::column(into, "monto"), QStringList({"12.35", "-0.01", "100000000000.00"}));
    EXPECT_EQ(test::column(into, "nombre"), QStringList({"abc", "abc", "abc"}));
    // One text too long for char(5) refuses the whole copy.
    from.setItem(2, "nombre", Value("abcdefgh"));
    EXPECT_EQ(from.rowsCopy(1, 3, DwBuffer::Primary, &into, 0, DwBuffer::Primary), -1);
    EXPECT_TRUE(from.lastError().contains(QStringLiteral("Fila 2, columna «nombre»")))
        << from.lastError().toStdString();
    EXPECT_EQ(into.rowCount(), 3);
    EXPECT_EQ(from.rowsMove(1, 3, DwBuffer::Primary, &into, 0, DwBuffer::Primary), -1);
    EXPECT_EQ(from.rowCount(), 3); // a refused move keeps its rows
}

class StoreRows : public ::testing::Test {
protected:
    void SetUp() override {
        test::useTestDataObjects();
        for (DataStore* ds : {&a, &b})
            ASSERT_EQ(ds->setDataObject("d_prueba_externo"), 1) << ds->lastError().toStdString();
        test::fill(a, {{1, "1101", "1.00"}, {1, "1102", "2.00"}, {2, "2101", "3.00"}});
        test::fill(b, {{1, "1101", "10.00"}, {1, "1102", "20.00"}, {2, "2101", "30.00"}});
    }
    DataStore a, b;
};

// A view kept the total it had cached over its own rows after shareData gave it another store's
// rows (and after shareDataOff took them away).
TEST_F(StoreRows, TotalsFollowTheRowsAViewShows) {
    const QString total = QStringLiteral("sum(valor for all)");
    EXPECT_EQ(b.evaluate(total, 1)->toString(), "60.00");
    EXPECT_EQ(b.computeValue(0, 1).toString(), "30.00"); // total_nivel of group 1
    ASSERT_EQ(a.shareData(&b), 1);
    EXPECT_EQ(b.evaluate(total, 1)->toString(), "6.00");
    EXPECT_EQ(b.computeValue(0, 1).toString(), "3.00");
    ASSERT_EQ(b.shareDataOff(), 1);
    EXPECT_EQ(b.rowCount(), 0);
    EXPECT_EQ(b.evaluate(total, 0)->toString(), "0");
}

// Rows deleted through one view left the other's current row past its rows: deleteRow(0) there
// failed.
TEST_F(StoreRows, EveryViewKeepsAValidCurrentRow) {
    ASSERT_EQ(a.shareData(&b), 1);
    ASSERT_EQ(b.setRow(3), 1);
    ASSERT_EQ(a.deleteRow(3), 1);
    EXPECT_EQ(b.getRow(), 2);
    ASSERT_EQ(a.rowsDiscard(2, 2, DwBuffer::Primary), 1);
    EXPECT_EQ(b.getRow(), 1);
    EXPECT_EQ(b.deleteRow(0), 1);
    EXPECT_EQ(a.rowCount(), 0);
    EXPECT_EQ(b.getRow(), 0);
    EXPECT_EQ(a.getRow(), 0);
}

} // namespace
} // namespace rt
