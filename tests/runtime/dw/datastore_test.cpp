/*
 * Drives a DataStore through the life of its rows: insertion, item and row status, refused and
 * converted values, computed fields, selection and a change of definition. The fixture tests begin
 * with an empty store bound to d_prueba_lineas, so they insert a row before they set an item. Rows
 * and columns count from 1, insertRow(0) appends, and column 0 in the status calls means the row
 * as a whole. setItem, setItemStatus and setDataObject answer 1 when they succeed and -1 when they
 * refuse.
 */
#include <gtest/gtest.h>

#include "runtime/core/datetime.h"
#include "runtime/dw/datastore.h"
#include "tests/runtime/dw/dw_support.h"

namespace rt {
namespace {

// GoogleTest builds a new fixture for each test, so no rows or Modify changes carry over from one
// test to another.
class DataStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::useTestDataObjects();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // definition being set.
        ASSERT_EQ(ds.setDataObject("d_prueba_lineas"), 1) << ds.lastError().toStdString();
    }
    DataStore ds;
};

TEST_F(DataStoreTest, InsertTakesInitialValues) {
    ASSERT_EQ(ds.insertRow(0), 1);
    EXPECT_EQ(ds.getItemString(1, "descripcion").toString(), "sin descripción");
    EXPECT_EQ(ds.getItemDecimal(1, "debe").toDecimal().toString(), "0.00");
    EXPECT_EQ(ds.getItemDate(1, "fecha").toDate(), QDate(2024, 2, 1));
    // id_linea starts as null, unlike the columns above, which take a value from the definition.
    EXPECT_TRUE(ds.getItem(1, "id_linea").isNull());

    // Initial values set by Modify apply to rows inserted afterwards only.
    EXPECT_EQ(ds.modify("descripcion.initial='null' fecha.initial='15/03/2024' estado.initial=''"),
              "");
    ASSERT_EQ(ds.insertRow(0), 2);
    // The text 'null' given as an initial value produces a null item, not a string with that word.
    EXPECT_TRUE(ds.getItem(2, "descripcion").isNull());
    // Date text is read day first, so 15/03/2024 is 15 March.
    EXPECT_EQ(ds.getItemDate(2, "fecha").toDate(), QDate(2024, 3, 15));
    EXPECT_FALSE(ds.getItem(2, "estado").isNull());
    EXPECT_EQ(ds.getItemString(2, "estado").toString(), "");
    EXPECT_EQ(ds.getItemString(1, "descripcion").toString(), "sin descripción");

    EXPECT_EQ(ds.modify("debe.initial=EMPTY"), "");
    ds.insertRow(0);
    // For this decimal column EMPTY gives null, not 0.00.
    EXPECT_TRUE(ds.getItem(3, "debe").isNull());
}

TEST_F(DataStoreTest, InsertBeforeRowAndBeyondCount) {
    ds.insertRow(0);
    ds.setItem(1, "cuenta", Value("a"));
    ds.insertRow(0);
    ds.setItem(2, "cuenta", Value("c"));
    // A row number within the count inserts before that row: c moves from row 2 to row 3 and the
    // new row becomes row 2.
    EXPECT_EQ(ds.insertRow(2), 2);
    ds.setItem(2, "cuenta", Value("b"));
    // Row 99 is past the end, so the row is appended after the three existing ones and the answer
    // is its real number, 4.
    EXPECT_EQ(ds.insertRow(99), 4);
    ds.setItem(4, "cuenta", Value("d"));
    EXPECT_EQ(test::column(ds, "cuenta"), QStringList({"a", "b", "c", "d"}));
}

TEST_F(DataStoreTest, StatusOfInsertedRows) {
    ds.insertRow(0);
    EXPECT_EQ(ds.getItemStatus(1, 0), ItemStatus::New);
    // A New row holds nothing the user has set, so it does not count as modified, even though it
    // carries initial values.
    EXPECT_EQ(ds.modifiedCount(), 0);
    ASSERT_EQ(ds.setItem(1, "cuenta", Value("1101")), 1);
    EXPECT_EQ(ds.getItemStatus(1, 0), ItemStatus::NewModified);
    // Column 2 is cuenta, the one just set. Column 3 was not touched and stays NotModified.
    EXPECT_EQ(ds.getItemStatus(1, 2), ItemStatus::DataModified);
    EXPECT_EQ(ds.getItemStatus(1, 3), ItemStatus::NotModified);
    EXPECT_EQ(ds.modifiedCount(), 1);
    // A New row deleted just disappears: nothing to delete in the database.
    ds.insertRow(0);
    EXPECT_EQ(ds.deleteRow(2), 1);
    // This row is NewModified, not New, and it too leaves nothing in the delete buffer.
    EXPECT_EQ(ds.deleteRow(1), 1);
    EXPECT_EQ(ds.rowCount(), 0);
    EXPECT_EQ(ds.deletedCount(), 0);
}

TEST_F(DataStoreTest, SetItemStatusTransitions) {
    ds.insertRow(0);
    // New -> NotModified is not a transition the platform allows.
    EXPECT_EQ(ds.setItemStatus(1, 0, DwBuffer::Primary, ItemStatus::NotModified), -1);
    // The request is for DataModified but the row ends up NewModified, since it is still an
    // inserted row.
    EXPECT_EQ(ds.setItemStatus(1, 0, DwBuffer::Primary, ItemStatus::DataModified), 1);
    EXPECT_EQ(ds.getItemStatus(1, 0), ItemStatus::NewModified);
    // NotModified is accepted from NewModified, yet it only steps back to New; it takes
    // resetUpdate below to make the row count as stored.
    EXPECT_EQ(ds.setItemStatus(1, 0, DwBuffer::Primary, ItemStatus::NotModified), 1);
    EXPECT_EQ(ds.getItemStatus(1, 0), ItemStatus::New);
    ds.setItem(1, "cuenta", Value("x"));
    ds.resetUpdate();
    EXPECT_EQ(ds.getItemStatus(1, 0), ItemStatus::NotModified);
    EXPECT_EQ(ds.getItemStatus(1, 2), ItemStatus::NotModified);
    ds.setItem(1, "cuenta", Value("y"));
    EXPECT_EQ(ds.getItemStatus(1, 0), ItemStatus::DataModified);
    // The last argument asks for the original value. resetUpdate made "x" the original, so it is
    // still readable after "y" has been set.
    EXPECT_EQ(ds.getItem(1, 2, DwBuffer::Primary, true).toString(), "x");
    // Clearing the only changed column leaves the row unchanged.
    EXPECT_EQ(ds.setItemStatus(1, 2, DwBuffer::Primary, ItemStatus::NotModified), 1);
    EXPECT_EQ(ds.getItemStatus(1, 0), ItemStatus::NotModified);
    // A retrieved row forced to NewModified counts every column as changed.
    EXPECT_EQ(ds.setItemStatus(1, 0, DwBuffer::Primary, ItemStatus::NewModified), 1);
    // Column 5 was never set in this test, so its DataModified can only come from the forced row
    // status.
    EXPECT_EQ(ds.getItemStatus(1, 5), ItemStatus::DataModified);
    EXPECT_EQ(ds.modifiedCount(), 1);
    // A retrieved row deleted goes to the delete buffer and is not counted as modified.
    ds.resetUpdate();
    ds.setItem(1, "cuenta", Value("z"));
    EXPECT_EQ(ds.deleteRow(1), 1);
    EXPECT_EQ(ds.deletedCount(), 1);
    EXPECT_EQ(ds.modifiedCount(), 0);
    // The delete buffer numbers its own rows from 1 and keeps the last value set before the
    // deletion.
    EXPECT_EQ(ds.getItem(1, "cuenta", DwBuffer::Delete).toString(), "z");
    ds.resetUpdate();
    EXPECT_EQ(ds.deletedCount(), 0);
}

TEST_F(DataStoreTest, ResetDropsEverythingWithoutDeletions) {
    ds.insertRow(0);
    ds.insertRow(0);
    // Without this call the rows would still be New and the deleted one would vanish, leaving the
    // delete buffer empty before reset is even tried.
    ds.resetUpdate();
    ds.deleteRow(1);
    EXPECT_EQ(ds.reset(), 1);
    EXPECT_EQ(ds.rowCount(), 0);
    EXPECT_EQ(ds.deletedCount(), 0);
    EXPECT_EQ(ds.getRow(), 0);
}

// One setItem call that must be refused. The row or the column may be one that does not exist.
struct BadItem {
    const char* name;
    long row;
    const char* column;
    Value value;
};

class DataStoreBadItem : public DataStoreTest, public ::testing::WithParamInterface<BadItem> {};

// Bad input is refused with a message and leaves the cell and the status as they were.
TEST_P(DataStoreBadItem, RefusedAndUnchanged) {
    ds.insertRow(0);
    const BadItem& c = GetParam();
    // An unknown column name gives number 0, and then there is no cell to read before or after the
    // call.
    const int col = ds.columnNumber(QString::fromLatin1(c.column));
    const Value before = col ? ds.getItem(1, col) : Value();
    EXPECT_EQ(ds.setItem(c.row, QString::fromLatin1(c.column), c.value), -1);
    EXPECT_FALSE(ds.lastError().isEmpty());
    // Only a case that aims at row 1 and a real column has a cell to compare.
    if (col && c.row == 1) {
        EXPECT_EQ(ds.getItem(1, col), before);
    }
    EXPECT_EQ(ds.getItemStatus(1, 0), ItemStatus::New);
}

// ImpossibleDate is well formed but names a day that does not exist. LongOverflow uses 5000000000,
// which is above the 32-bit maximum of 2147483647 and must be refused, not wrapped.
INSTANTIATE_TEST_SUITE_P(
    Valores, DataStoreBadItem,
    ::testing::Values(BadItem{"TextIntoDate", 1, "fecha", Value("mañana")},
                      BadItem{"ImpossibleDate", 1, "fecha", Value("31/02/2024")},
                      BadItem{"TextIntoDecimal", 1, "debe", Value("12,3x")},
                      BadItem{"DateIntoNumber", 1, "debe", Value(QDate(2024, 1, 1))},
                      BadItem{"LongOverflow", 1, "correlativo", Value(5000000000LL)},
                      BadItem{"MissingRow", 7, "cuenta", Value("x")},
                      BadItem{"MissingColumn", 1, "no_hay", Value("x")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataStoreTest, ConversionsIntoColumns) {
    ds.insertRow(0);
    EXPECT_EQ(ds.setItem(1, "fecha", Value("05/06/2024")), 1);
    EXPECT_EQ(ds.getItemDate(1, "fecha").toDate(), QDate(2024, 6, 5));
    EXPECT_EQ(ds.setItem(1, "debe", Value(2.345)), 1);
    EXPECT_EQ(ds.getItemDecimal(1, "debe").toDecimal().toString(), "2.35"); // half away from zero
    EXPECT_EQ(ds.setItem(1, "correlativo", Value(-2.7)), 1);
    EXPECT_EQ(ds.getItemNumber(1, "correlativo").toDouble(), -2); // truncated toward zero
    // "#2" addresses cuenta by position, and the number becomes text because the column is char.
    // The next line reads it by name in upper case.
    EXPECT_EQ(ds.setItem(1, "#2", Value(1101)), 1);
    EXPECT_EQ(ds.getItemString(1, "CUENTA").toString(), "1101");
    EXPECT_EQ(ds.setItem(1, "debe", Value()), 1);
    EXPECT_TRUE(ds.getItemDecimal(1, "debe").isNull());
    // Missing rows and columns read as null, never a fault.
    EXPECT_TRUE(ds.getItemString(0, "cuenta").isNull());
    EXPECT_TRUE(ds.getItemString(2, "cuenta").isNull());
    EXPECT_TRUE(ds.getItemString(1, "nada").isNull());
}

TEST_F(DataStoreTest, TypedTextGoesThroughTypeAndValidation) {
    ds.insertRow(0);
    QString err;
    // This text fails at the conversion to a date, and the message quotes what was typed.
    EXPECT_EQ(ds.setItemFromText(1, ds.columnNumber("fecha"), "30/02/2024", &err), -1);
    EXPECT_TRUE(err.contains("30/02/2024")) << err.toStdString();
    // "-4" is a good number, so it is the validation rule that refuses it, with its own message.
    // setItem does not apply that rule: the conversion test stores -2.7 in this same column and
    // gets 1.
    EXPECT_EQ(ds.setItemFromText(1, ds.columnNumber("correlativo"), "-4", &err), -1);
    EXPECT_EQ(err, "El correlativo debe ser positivo");
    EXPECT_EQ(ds.setItemFromText(1, ds.columnNumber("correlativo"), "4", &err), 1);
    EXPECT_EQ(ds.getItemNumber(1, "correlativo").toDouble(), 4);
}

TEST_F(DataStoreTest, ComputedFieldsAndEvaluate) {
    for (const char* v : {"10.50", "2.25", "0.25"}) {
        const long r = ds.insertRow(0);
        // The parse result is dereferenced unchecked, so each text in the list must be a valid
        // decimal.
        ds.setItem(r, "debe", Value(*Decimal::parse(v)));
    }
    EXPECT_EQ(ds.getItem(1, "suma_debe").toDecimal().toString(), "13.00");
    EXPECT_EQ(ds.describe("Evaluate('sum(debe for all)', 1)"), "13.00");
    EXPECT_EQ(ds.describe("EVALUATE('max(debe)', 1)"), "10.50");
    // An expression that does not parse answers "!" and raises nothing.
    EXPECT_EQ(ds.describe("evaluate('debe +', 1)"), "!");
    // Replacing 2.25 with 1.00 makes the sum 10.50 + 1.00 + 0.25 = 11.75, read from row 3 although
    // row 2 changed.
    ds.setItem(2, "debe", Value(*Decimal::parse("1.00")));
    EXPECT_EQ(ds.getItem(3, "suma_debe").toDecimal().toString(), "11.75"); // follows the data
}

TEST_F(DataStoreTest, SelectionIsIndependentOfCurrentRow) {
    ds.insertRow(0);
    ds.insertRow(0);
    ds.insertRow(0);
    EXPECT_EQ(ds.getRow(), 0); // inserting does not move the current row
    ds.selectRow(2, true);
    EXPECT_TRUE(ds.isSelected(2));
    EXPECT_FALSE(ds.isSelected(1));
    // Starting from 0 searches from the top, so the first selected row is found.
    EXPECT_EQ(ds.getSelectedRow(0), 2);
    // The second argument of evaluate is the row that isselected() looks at, not the current row.
    EXPECT_EQ(ds.describe("evaluate('if(isselected(), 1, 0)', 2)"), "1");
    ds.selectRow(0, false);
    EXPECT_FALSE(ds.isSelected(2));
    // A row past the end is not an error: the store stops at the last of its three rows.
    EXPECT_EQ(ds.scrollToRow(9999999), 1);
    EXPECT_EQ(ds.getRow(), 3);
}

TEST_F(DataStoreTest, SwitchingDataObjectDropsRowsAndModify) {
    ds.insertRow(0);
    ds.modify("datawindow.color=255");
    // Setting the same name again still starts afresh, so the colour returns to that of the
    // definition.
    ASSERT_EQ(ds.setDataObject("d_prueba_lineas"), 1);
    EXPECT_EQ(ds.rowCount(), 0);
    EXPECT_EQ(ds.describe("datawindow.color"), "16777215");
    EXPECT_EQ(ds.setDataObject("d_no_existe"), -1);
    EXPECT_EQ(ds.setDataObject(""), 1);
    EXPECT_FALSE(ds.hasDefinition());
    // Without a definition there are no columns to build a row from, so the insert is refused.
    EXPECT_EQ(ds.insertRow(0), -1);
    EXPECT_EQ(ds.describe("cuenta.x"), "!");
}

// The same text given twice shares one parsed definition; what one store changes afterwards
// (Modify, initial values) stays its own, a changed text is read anew and a text that does not
// parse fails every time.
TEST(DataStoreCreate, SameTextSharedChangesKeptApart) {
    const QString texto =
        QStringLiteral("columns:\n  - {name: cuenta, type: char(10), initial: '1101'}\n"
                       "  - {name: debe, type: decimal(2)}\n");
    DataStore a, b;
    QString error;
    ASSERT_EQ(a.create(texto, &error), 1) << error.toStdString();
    ASSERT_EQ(b.create(texto, &error), 1) << error.toStdString();
    // The addresses are compared, so equal contents in two separate definitions would not be
    // enough.
    EXPECT_EQ(&a.definition(), &b.definition());

    ASSERT_EQ(a.modify(QStringLiteral("datawindow.color=255 cuenta.initial='2101'")), "");
    a.insertRow(0);
    b.insertRow(0);
    EXPECT_EQ(a.getItemString(1, "cuenta").toString(), "2101");
    EXPECT_EQ(b.getItemString(1, "cuenta").toString(), "1101");
    EXPECT_EQ(b.describe("datawindow.color"), "16777215");
    // This store is created after a was modified, so it shows that the change did not leak into
    // the shared definition.
    DataStore c;
    ASSERT_EQ(c.create(texto), 1);
    EXPECT_EQ(c.describe("datawindow.color"), "16777215");
    c.insertRow(0);
    EXPECT_EQ(c.getItemString(1, "cuenta").toString(), "1101");

    // The replaced initial value makes this a different text. The new create also drops the row c
    // already had, which is why row 1 below reads 3101.
    ASSERT_EQ(c.create(QString(texto).replace("'1101'", "'3101'")), 1);
    c.insertRow(0);
    EXPECT_EQ(c.getItemString(1, "cuenta").toString(), "3101");

    // The added line continues the column list of texto and leaves a bracket open, so the text as
    // a whole cannot be parsed.
    const QString mala = texto + QStringLiteral("  - {name: haber, type: [\n");
    for (int vez = 0; vez < 2; ++vez) {
        // Clearing first proves that the second failure writes its own message.
        error.clear();
        EXPECT_EQ(c.create(mala, &error), -1);
        EXPECT_FALSE(error.isEmpty());
        // A failed create leaves the store with its earlier definition and rows.
        EXPECT_EQ(c.getItemString(1, "cuenta").toString(), "3101");
    }
}

} // namespace
} // namespace rt
