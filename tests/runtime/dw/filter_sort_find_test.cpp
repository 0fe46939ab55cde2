/*
 * Loads a few known rows into a DataStore and checks sorting, filtering, finding, grouping,
 * copying, sharing and drop-down children against answers worked out by hand. Setting an order or
 * a filter only records it; the rows move when sort() or filter() is called, so the tests pair the
 * two calls. Many tests start from the same five rows, and row numbers in the expectations refer
 * to that starting order until something reorders them. Other tests run one condition through two
 * evaluation routes and require equal answers. Where a null sort text opens a dialog, scripted
 * answers stand in for the user.
 */
#include <functional>

#include <gtest/gtest.h>

#include "runtime/core/expression.h"
#include "runtime/dw/datastore.h"
#include "runtime/test/scripted_dialogs.h"
#include "tests/runtime/dw/dw_support.h"

namespace rt {
namespace {

// The five rows are out of order on purpose: levels run 2, 1, 3, 1, 2, so a sort, a filter or a
// backward find gives an answer that differs from doing nothing. Changing a row here changes
// expected numbers in the tests built on this fixture.
class Rows : public ::testing::Test {
protected:
    void SetUp() override {
        test::useTestDataObjects();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // store without its definition.
        ASSERT_EQ(ds.setDataObject("d_prueba_externo"), 1) << ds.lastError().toStdString();
        test::fill(ds, {{2, "2101", "5.00"},
                        {1, "1102", "10.00"},
                        {3, "3101", "1.50"},
                        {1, "1101", "20.00"},
                        {2, "2102", "7.25"}});
    }
    DataStore ds;
};

TEST_F(Rows, SortByTwoColumnsAndDefinitionDefault) {
    ASSERT_EQ(ds.sort(), 1); // the definition's "nivel A, cuenta A"
    EXPECT_EQ(test::column(ds, "cuenta"), QStringList({"1101", "1102", "2101", "2102", "3101"}));
    // The second key decides within a level: level 2 gives 5.00 (2101) before 7.25 (2102), and
    // level 1 gives 10.00 (1102) before 20.00 (1101).
    ASSERT_EQ(ds.setSort("nivel D, valor A"), 1);
    ASSERT_EQ(ds.sort(), 1);
    EXPECT_EQ(test::column(ds, "cuenta"), QStringList({"3101", "2101", "2102", "1102", "1101"}));
    // A column can be named by position, here the third, valor, and the direction letter may be
    // lower case.
    ASSERT_EQ(ds.setSort("#3 d"), 1);
    ds.sort();
    EXPECT_EQ(test::column(ds, "valor"), QStringList({"20.00", "10.00", "7.25", "5.00", "1.50"}));
    EXPECT_EQ(ds.setSort("no_hay A"), -1);
    // Statuses travel with their rows.
    ds.resetUpdate();
    // The order by valor descending left 3101 in row 5. After resetUpdate() this edit is the one
    // change, and "x" sorts after the digits, so the modified row must be the last one.
    ds.setItem(5, "cuenta", Value("x"));
    ds.setSort("cuenta A");
    ds.sort();
    EXPECT_EQ(ds.getItemStatus(ds.rowCount(), 0), ItemStatus::DataModified);
}

TEST_F(Rows, NullSortCriteriaAskTheUserForTheColumns) {
    test::ScriptedDialogs dialogs;
    ASSERT_EQ(ds.setSort("cuenta A"), 1);
    // The answer has to be queued first, because the dialog is asked for and answered inside
    // setSort.
    dialogs.answerSort("valor D");
    ASSERT_EQ(ds.setSort(QString()), 1);
    ASSERT_EQ(dialogs.sortDialogs().size(), 1);
    EXPECT_TRUE(dialogs.sortDialogs()[0].contains("valor"));
    ds.sort();
    EXPECT_EQ(test::column(ds, "valor"), QStringList({"20.00", "10.00", "7.25", "5.00", "1.50"}));
    // Cancelled: 0 and the order in force stays.
    dialogs.answerSort("", 0);
    EXPECT_EQ(ds.setSort(QString()), 0);
    EXPECT_EQ(ds.sortText(), "valor D");
    // An empty string is no request: it clears the order without a dialog.
    EXPECT_EQ(ds.setSort(""), 1);
    // The count is still two, one for the accepted dialog and one for the cancelled one.
    EXPECT_EQ(dialogs.sortDialogs().size(), 2);
}

// The order in force given back to setSort puts it back as it was: with no order yet, or one
// cleared, that is an empty text and never the request for the dialog.
TEST(SortText, PuttingBackAnEmptyOrderAsksNothing) {
    test::useTestDataObjects();
    // Each case brings a fresh store, by a different route, to a state whose sort text must be
    // empty.
    struct Case {
        const char* name;
        std::function<void(DataStore&)> reach;
    };
    const Case cases[] = {
        {"NoDefinition", [](DataStore&) {}},
        {"NewDefinition", [](DataStore& ds) { ds.setDataObject("d_prueba_externo"); }},
        {"DefinitionAgainAfterAnOrder",
         [](DataStore& ds) {
             ds.setDataObject("d_prueba_externo");
             ds.setSort("valor D");
             // Setting the definition again must drop "valor D", or the sort text checked below
             // would not be empty.
             ds.setDataObject("d_prueba_externo");
         }},
        {"Cleared",
         [](DataStore& ds) {
             ds.setDataObject("d_prueba_externo");
             ds.setSort("valor D");
             ds.setSort("");
         }},
        {"Blank",
         [](DataStore& ds) {
             ds.setDataObject("d_prueba_externo");
             ds.setSort("   ");
         }},
        {"ChosenEmptyInTheDialog",
         [](DataStore& ds) {
             ds.setDataObject("d_prueba_externo");
             // These dialogs live only inside the lambda, so they are gone before the loop creates
             // its own, whose list must stay empty.
             test::ScriptedDialogs dialogs;
             dialogs.answerSort("");
             ds.setSort(QString());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataStore ds;
        c.reach(ds);
        test::ScriptedDialogs dialogs; // a sort dialog would fail the test
        // Checked apart from the next line because Qt treats a null QString as equal to "". A null
        // text would pass that comparison and then open the dialog when given back to setSort.
        EXPECT_FALSE(ds.sortText().isNull());
        EXPECT_EQ(ds.sortText(), "");
        EXPECT_EQ(ds.setSort(ds.sortText()), 1);
        EXPECT_TRUE(dialogs.sortDialogs().isEmpty());
    }
}

TEST_F(Rows, FilterMovesRowsBetweenBuffers) {
    // Only level 1 passes, so 1102 and 1101 stay. The leading space is there to be trimmed:
    // filterText() below answers without it but keeps the spacing inside the parentheses.
    ASSERT_EQ(ds.setFilter(" nivel not in (2 , 3)"), 1);
    ASSERT_EQ(ds.filter(), 1);
    EXPECT_EQ(ds.rowCount(), 2);
    EXPECT_EQ(ds.filteredCount(), 3);
    EXPECT_EQ(test::column(ds, "cuenta"), QStringList({"1102", "1101"}));
    EXPECT_EQ(test::column(ds, "cuenta", DwBuffer::Filter), QStringList({"2101", "3101", "2102"}));
    // Rows in the filter buffer can be read and changed there.
    EXPECT_EQ(ds.setItem(1, "valor", Value(9), DwBuffer::Filter), 1);
    // The rows were inserted and their statuses were not reset, so an edit in the filter buffer
    // leaves the row NewModified.
    EXPECT_EQ(ds.getItemStatus(1, 0, DwBuffer::Filter), ItemStatus::NewModified);
    // Filtered rows count as well: two in the primary buffer plus three in the filter buffer.
    EXPECT_EQ(ds.modifiedCount(), 5);
    // A bad filter is refused and the one in force stays.
    EXPECT_EQ(ds.setFilter("nivel ="), -1);
    EXPECT_EQ(ds.filterText(), "nivel not in (2 , 3)");
    // Clearing the text does not bring rows back by itself; the filter() call after it does.
    ASSERT_EQ(ds.setFilter(""), 1);
    ds.filter();
    EXPECT_EQ(ds.rowCount(), 5);
    EXPECT_EQ(ds.filteredCount(), 0);
    // Sorting first makes the comparison independent of the order in which filtered rows return.
    ds.sort();
    EXPECT_EQ(test::column(ds, "cuenta"), QStringList({"1101", "1102", "2101", "2102", "3101"}));
}

TEST_F(Rows, FilterOnNull) {
    ds.insertRow(0); // cuenta null
    ds.setFilter(" ISNULL(cuenta)");
    ds.filter();
    EXPECT_EQ(ds.rowCount(), 1);
    // The first filter left one row in view and five filtered. This one must give the opposite
    // split, so filter() has to reconsider the rows already filtered out and not just the visible
    // ones.
    ds.setFilter(" not ISNULL(cuenta)");
    ds.filter();
    EXPECT_EQ(ds.rowCount(), 5);
}

// A start greater than the end searches backward. The answer is a row number, 0 when no row
// matches, or -1 when the expression is refused.
struct FindCase {
    const char* name;
    const char* expr;
    long start, end, answer;
};

// Rows already derives from ::testing::Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RowsFind : public Rows, public ::testing::WithParamInterface<FindCase> {};

TEST_P(RowsFind, Answers) {
    const FindCase& c = GetParam();
    EXPECT_EQ(ds.find(QString::fromUtf8(c.expr), c.start, c.end), c.answer);
}

// Levels by row are 2, 1, 3, 1, 2. BackwardLimited looks at rows 4, 3 and 2, with levels 1, 3 and
// 1, and answers 0 although rows 1 and 5 match. BackwardFromPastTheEnd starts at 10, is cut to row
// 5 and meets level 1 at row 4. BackwardOutsideTheRows covers 10 down to 6, where no row exists.
// NullNeverHolds compares an unfilled column with itself: null equals nothing, so no row is found.
INSTANTIATE_TEST_SUITE_P(
    Busquedas, RowsFind,
    ::testing::Values(FindCase{"Forward", "nivel = 2", 1, 999999, 1},
                      FindCase{"ForwardFromThree", "nivel = 2", 2, 999999, 5},
                      FindCase{"ZeroStartCountsAsOne", "cuenta='1102'", 0, 9999, 2},
                      FindCase{"Backward", "nivel = 1", 5, 1, 4},
                      FindCase{"BackwardLimited", "nivel = 2", 4, 2, 0},
                      FindCase{"Compound", "nivel=1 and cuenta='1101'", 1, 99999999, 4},
                      FindCase{"NotFound", "cuenta='9999'", 1, 5, 0},
                      FindCase{"UnescapedQuote", "cuenta='O'Brien'", 1, 5, -1},
                      FindCase{"UnknownColumn", "no_hay = 1", 1, 5, -1},
                      FindCase{"NullNeverHolds", "fecha = fecha", 1, 5, 0},
                      // Only the rows of the range that exist count: a start past the last row
                      // finds nothing, so a "find next" loop ends.
                      FindCase{"PastTheEnd", "cuenta = '2102'", 6, 10, 0},
                      FindCase{"PastTheEndEvaluator", "cuenta + '' = '2102'", 6, 10, 0},
                      FindCase{"FromTheLast", "cuenta = '2102'", 5, 10, 5},
                      FindCase{"ToPastTheEnd", "nivel = 3", 1, 99, 3},
                      FindCase{"FromZero", "nivel = 1", 0, 5, 2},
                      FindCase{"BackwardFromPastTheEnd", "nivel = 1", 10, 1, 4},
                      FindCase{"BackwardOutsideTheRows", "nivel = 2", 10, 6, 0},
                      FindCase{"BeforeTheFirst", "nivel = 2", -5, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty list (nothing retrieved, or all filtered out) finds nothing from any start.
TEST_F(Rows, FindInAnEmptyListAnswersZero) {
    // No row has level 99, so all five move to the filter buffer and the primary one is empty.
    ASSERT_EQ(ds.setFilter("nivel = 99"), 1);
    ASSERT_EQ(ds.filter(), 1);
    ASSERT_EQ(ds.rowCount(), 0);
    // The first expression compares a bare column and the second needs the evaluator, so both
    // routes are tried with nothing to read.
    for (const char* expr : {"nivel = 2", "cuenta + '' = '2102'"}) {
        EXPECT_EQ(ds.find(QString::fromUtf8(expr), 0, 1), 0) << expr;
        EXPECT_EQ(ds.find(QString::fromUtf8(expr), 0, 0), 0) << expr;
        EXPECT_EQ(ds.find(QString::fromUtf8(expr), 1, 999), 0) << expr;
    }
}

TEST_F(Rows, FindWithEscapedValue) {
    ds.setItem(3, "cuenta", Value("O'Br\"n"));
    // Unescaped, the single quote inside the value would end the literal early and find would
    // answer -1, as in the UnescapedQuote case. The double quote checks that the other delimiter
    // survives too.
    const QString expr = "cuenta='" + escapeForExpression("O'Br\"n") + "'";
    EXPECT_EQ(ds.find(expr, 1, ds.rowCount()), 3);
}

// A `number` column (a double) compared with decimals in the evaluator, one row after another:
// each comparison reads its own digits (0.1 after 2.5 once compared as 1e-100).
TEST(NumberColumn, FindsTheDecimalItHoldsWhateverCameBefore) {
    DataStore ds;
    QString error;
    ASSERT_EQ(
        ds.create(QStringLiteral("style: grid\ncolumns:\n  - {name: d, type: number}\n"), &error),
        1)
        << error.toStdString();
    // insertRow(0) appends and answers the new row's number, so the values land in rows 1 to 4 in
    // this order and 0.1 is read straight after 2.5.
    for (const double v : {2.5, 0.1, 100.25, 3.0})
        ds.setItem(ds.insertRow(0), "d", Value(v));
    EXPECT_EQ(ds.find("(d = 0.1)", 1, 4), 2);
    EXPECT_EQ(ds.find("(d = 3)", 1, 4), 4);
    EXPECT_EQ(ds.find("(d > 100)", 1, 4), 3);
    // Searching backward puts 3.0 and 100.25 before 0.1, so a different value precedes the match.
    EXPECT_EQ(ds.find("(d = 0.1)", 4, 1), 2);
    // The limit is strict: 2.5 and 0.1 stay, while 3.0 goes out with 100.25.
    ASSERT_EQ(ds.setFilter("d < 3"), 1);
    ASSERT_EQ(ds.filter(), 1);
    EXPECT_EQ(ds.rowCount(), 2);
}

TEST_F(Rows, GroupsAfterSortFilterAndInsert) {
    // The definition's order puts equal levels next to each other: two rows of level 1, two of
    // level 2 and one of level 3. That gives group starts 1, 3 and 5, and totals 20.00 + 10.00 =
    // 30.00 and 5.00 + 7.25 = 12.25.
    ds.sort();
    ds.groupCalc();
    EXPECT_EQ(ds.groupStarts(1), (std::vector<long>{1, 3, 5}));
    EXPECT_EQ(ds.getItem(1, "total_nivel").toDecimal().toString(), "30.00");
    EXPECT_EQ(ds.getItem(4, "total_nivel").toDecimal().toString(), "12.25");
    // The second argument of evaluate is the row, and row 5 is alone in its group, so the group
    // sum is its own 1.50.
    EXPECT_EQ(ds.describe("evaluate('sum(valor for group 1)', 5)"), "1.50");
    EXPECT_EQ(ds.describe("evaluate('count(cuenta for all)', 1)"), "5");

    ds.setFilter("nivel <> 2");
    ds.filter();
    // Groups are calculated again after each change to the rows. With level 2 gone, level 3 starts
    // at row 3.
    ds.groupCalc();
    EXPECT_EQ(ds.groupStarts(1), (std::vector<long>{1, 3}));
    EXPECT_EQ(ds.getItem(3, "total_nivel").toDecimal().toString(), "1.50");

    // The appended row takes level 3 and follows the existing level 3 row, so it joins that group
    // without another sort: 1.50 + 2.00 = 3.50.
    const long r = ds.insertRow(0);
    ds.setItem(r, "nivel", Value(3));
    ds.setItem(r, "valor", Value(*Decimal::parse("2.00")));
    ds.groupCalc();
    EXPECT_EQ(ds.getItem(3, "total_nivel").toDecimal().toString(), "3.50");
    // Four visible rows plus the two of level 2 still filtered out.
    EXPECT_EQ(ds.rowCount() + ds.filteredCount(), 6);
}

TEST_F(Rows, RowsCopyAndMove) {
    DataStore other;
    ASSERT_EQ(other.setDataObject("d_prueba_externo"), 1);
    // Clean statuses in the source show that NewModified on the copies comes from the copying.
    ds.resetUpdate();
    // Both limits exceed the data: the end row 99 is cut to 5, giving four rows, and the target
    // position 99999 means after the last row.
    ASSERT_EQ(ds.rowsCopy(2, 99, DwBuffer::Primary, &other, 99999, DwBuffer::Primary), 1);
    EXPECT_EQ(other.rowCount(), 4);
    EXPECT_EQ(other.getItemStatus(1, 0), ItemStatus::NewModified);
    EXPECT_EQ(test::column(other, "cuenta"), QStringList({"1102", "3101", "1101", "2102"}));
    // Copy onto itself, before row 1.
    ASSERT_EQ(ds.rowsCopy(1, 1, DwBuffer::Primary, &ds, 1, DwBuffer::Primary), 1);
    // The copy goes in before row 1 and pushes the original down to row 2, which keeps its
    // NotModified status.
    EXPECT_EQ(test::column(ds, "cuenta").mid(0, 2), QStringList({"2101", "2101"}));
    EXPECT_EQ(ds.getItemStatus(1, 0), ItemStatus::NewModified);
    EXPECT_EQ(ds.getItemStatus(2, 0), ItemStatus::NotModified);
    // Changing the copy leaves the original alone.
    ds.setItem(1, "cuenta", Value("x"));
    EXPECT_EQ(ds.getItemString(2, "cuenta").toString(), "2101");

    // Takes the changed copy "x" and the original 2101 out of six rows, leaving four, and puts
    // them ahead of the four in the other store.
    ASSERT_EQ(ds.rowsMove(1, 2, DwBuffer::Primary, &other, 1, DwBuffer::Primary), 1);
    EXPECT_EQ(ds.rowCount(), 4);
    EXPECT_EQ(other.rowCount(), 6);
    EXPECT_EQ(other.getItemString(1, "cuenta").toString(), "x");
    // Moved rows leave the store without being counted as deletions.
    EXPECT_EQ(ds.deletedCount(), 0);
}

TEST_F(Rows, ShareDataSeenFromBothViews) {
    DataStore view;
    // Both stores use the same definition, because sharing is refused when column layouts differ.
    ASSERT_EQ(view.setDataObject("d_prueba_externo"), 1);
    ASSERT_EQ(ds.shareData(&view), 1);
    EXPECT_EQ(view.rowCount(), 5);
    view.setItem(2, "cuenta", Value("9999"));
    EXPECT_EQ(ds.getItemString(2, "cuenta").toString(), "9999");
    ds.deleteRow(1);
    EXPECT_EQ(view.rowCount(), 4);
    view.insertRow(0);
    EXPECT_EQ(ds.rowCount(), 5);
    // Each keeps its own Modify state and current row.
    view.modify("datawindow.color=255");
    EXPECT_EQ(ds.describe("datawindow.color"), "16777215");
    ds.setRow(3);
    view.setRow(1);
    EXPECT_EQ(ds.getRow(), 3);
    // Leaving the share empties only the view; the owner keeps its five rows, one deleted and one
    // inserted since the start.
    ASSERT_EQ(view.shareDataOff(), 1);
    EXPECT_EQ(view.rowCount(), 0);
    EXPECT_EQ(ds.rowCount(), 5);
    // Different column layouts cannot share.
    DataStore lines;
    lines.setDataObject("d_prueba_lineas");
    EXPECT_EQ(ds.shareData(&lines), -1);
}

TEST_F(Rows, DropDownChild) {
    DataStore* child = ds.getChild("codigo");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->dataObject(), "d_prueba_monedas");
    EXPECT_EQ(child->insertRow(0), 1);
    // Column names ignore case, and asking again answers the same child, so rows put into it
    // remain visible to the parent. A column without a drop-down answers null.
    EXPECT_EQ(ds.getChild("CODIGO"), child);
    EXPECT_EQ(ds.getChild("cuenta"), nullptr);
    // The parent shows the child's display column for the stored data value.
    child->setItem(1, "id_moneda", Value("GTQ"));
    child->setItem(1, "nombre", Value("Quetzal"));
    ds.setItem(1, "codigo", Value("GTQ"));
    EXPECT_EQ(ds.displayText(1, ds.columnNumber("codigo")), "Quetzal");
    ds.setItem(2, "codigo", Value("USD"));
    EXPECT_EQ(ds.displayText(2, ds.columnNumber("codigo")), "USD"); // not in the list
    // The value list separates entries with "/" and the shown text from the data with a tab. Row 1
    // stores level 2, so column 1 shows "Nivel 2".
    ASSERT_EQ(ds.modify("nivel.edit.style='ddlb' nivel.values='Nivel 1\t1/Nivel 2\t2'"), "");
    EXPECT_EQ(ds.displayText(1, 1), "Nivel 2");
}

} // namespace
} // namespace rt

namespace rt {
namespace {

class RowsFastPath : public Rows, public ::testing::WithParamInterface<const char*> {};

// Simple comparisons are tested on the stored cells; the answers must be the evaluator's
// (the parenthesized form always goes through the evaluator).
TEST_P(RowsFastPath, AnswersAsTheEvaluator) {
    // Row 6 holds nulls, where a shortcut on stored cells could most easily differ from the
    // evaluator.
    ds.insertRow(0); // nulls everywhere
    ds.setItem(2, "cuenta", Value("O'B"));
    const QString e = QString::fromUtf8(GetParam());
    const QString slow = "(" + e + ")";
    // Start 1 searches rows 1 to 6 and start 6 searches back to row 1, so the first and the last
    // match are both compared.
    for (long start : {1L, 6L})
        EXPECT_EQ(ds.find(e, start, start == 1 ? 6 : 1), ds.find(slow, start, start == 1 ? 6 : 1))
            << e.toStdString();
    ds.setFilter(e);
    ds.filter();
    const QStringList fast = test::column(ds, "cuenta");
    ds.setFilter(slow);
    ds.filter();
    EXPECT_EQ(fast, test::column(ds, "cuenta")) << e.toStdString();
}

// The forms vary what the shortcut must recognise: a column by position, a keyword in capitals,
// either quote, an escaped quote, and literals whose decimals differ from the cell's, such as
// 10.000 against 10.00.
INSTANTIATE_TEST_SUITE_P(Formas, RowsFastPath,
                         ::testing::Values("cuenta = '2101'", "cuenta <> '2101'", "nivel = 1",
                                           "nivel >= 2 and valor < 7.25", "valor <> 5",
                                           "cuenta='O~'B'", "#1 > 1", "valor = 10.000",
                                           "nivel = 2 AND cuenta = \"2102\""));

} // namespace
} // namespace rt

namespace rt {
namespace {

struct InPlaceCase {
    const char* name;
    const char* inPlace;  // reads text cells in place (len, = and <> on a column)
    const char* viaValue; // the same through a Value ("cuenta + ''" is not a bare column)
    // Rows out of eight that must pass the filter. It fixes the answer itself, so two routes that
    // agree on a wrong result still fail.
    long kept;
};

class RowsTextInPlace : public Rows, public ::testing::WithParamInterface<InPlaceCase> {};

// Text cells are measured and compared on their stored UTF-8; the answers must be those of the
// text read into a Value, also for accents, characters outside the BMP, "" and null.
TEST_P(RowsTextInPlace, AnswersAsTheValue) {
    // Its length is 8 in UTF-16 units: five letters, a space and two units for the last character.
    // The stored UTF-8 takes 12 bytes, so counting bytes would be wrong.
    ds.setItem(ds.insertRow(0), "cuenta", Value(QString::fromUtf8("ñandú 𝄞")));
    // Counts as empty text and not as null: the cases for length 0 and for equality with '' keep
    // exactly one row, while the row inserted next is the null one.
    ds.setItem(ds.insertRow(0), "cuenta", Value(QString()));
    ds.insertRow(0); // null
    const InPlaceCase& c = GetParam();
    const QString fast = "(" + QString::fromUtf8(c.inPlace) + ")"; // not the stored-cell path
    const QString slow = QString::fromUtf8(c.viaValue);
    for (long start : {1L, 8L})
        EXPECT_EQ(ds.find(fast, start, start == 1 ? 8 : 1),
                  ds.find(slow, start, start == 1 ? 8 : 1));
    ds.setFilter(fast);
    ds.filter();
    const QStringList kept = test::column(ds, "cuenta");
    EXPECT_EQ(ds.rowCount(), c.kept);
    ds.setFilter(slow);
    ds.filter();
    EXPECT_EQ(kept, test::column(ds, "cuenta"));
}

// DistintoSinNulos keeps 6 of 8, losing the 2101 row and the null one. NoIgual also keeps 6, since
// negating a comparison with null does not make it true.
INSTANTIATE_TEST_SUITE_P(
    Formas, RowsTextInPlace,
    ::testing::Values(
        InPlaceCase{"LenFueraDelBmp", "len(cuenta) = 8", "len(cuenta + '') = 8", 1},
        InPlaceCase{"LenVacio", "len(cuenta) = 0", "len(cuenta + '') = 0", 1},
        InPlaceCase{"LenAscii", "len(cuenta) = 4", "len(cuenta + '') = 4", 5},
        InPlaceCase{"IgualAcentos", "cuenta = 'ñandú 𝄞'", "cuenta + '' = 'ñandú 𝄞'", 1},
        InPlaceCase{"LiteralPrimero", "'2101' = cuenta", "'2101' = cuenta + ''", 1},
        InPlaceCase{"DistintoSinNulos", "cuenta <> '2101'", "cuenta + '' <> '2101'", 6},
        InPlaceCase{"NoIgual", "not (cuenta = '2101')", "not (cuenta + '' = '2101')", 6},
        InPlaceCase{"IgualVacio", "cuenta = ''", "cuenta + '' = ''", 1},
        InPlaceCase{"DentroDeIf", "if(len(cuenta) > 4, 1, 0) = 1",
                    "if(len(cuenta + '') > 4, 1, 0) = 1", 1}),
    [](const ::testing::TestParamInfo<InPlaceCase>& i) { return std::string(i.param.name); });

} // namespace
} // namespace rt

namespace rt {
namespace {

struct DisplayOrderCase {
    const char* name;
    const char* criteria;
    QStringList expected;
};

// Builds its own store instead of using Rows, because the expected lists must hold these names and
// nothing else.
class RowsDisplayOrder : public ::testing::Test,
                         public ::testing::WithParamInterface<DisplayOrderCase> {};

// Text sorted by code point put "Ávila" after "Zúñiga" and "ñandú" after every "z".
TEST_P(RowsDisplayOrder, SortsTextAsASpanishReaderExpects) {
    test::useTestDataObjects();
    DataStore ds;
    ASSERT_EQ(ds.setDataObject("d_prueba_externo"), 1);
    for (const char* name : {"Zúñiga", "Ávila", "ñandú", "Nube", "avena", "Álamo", "zeta"})
        ds.setItem(ds.insertRow(0), "cuenta", Value(QString::fromUtf8(name)));
    // Shown as "" by test::column, it is the first entry in ascending order and the last in
    // descending order.
    ds.insertRow(0); // null
    const DisplayOrderCase& c = GetParam();
    ASSERT_EQ(ds.setSort(c.criteria), 1);
    ASSERT_EQ(ds.sort(), 1);
    EXPECT_EQ(test::column(ds, "cuenta"), c.expected);
}

// Accents and capitals do not separate letters: "avena" falls between "Álamo" and "Ávila". The ñ
// is a letter of its own after n, so "ñandú" follows "Nube".
const QStringList kSpanishOrder = {"",     "Álamo", "avena", "Ávila",
                                   "Nube", "ñandú", "zeta",  "Zúñiga"};

INSTANTIATE_TEST_SUITE_P(
    Criterios, RowsDisplayOrder,
    ::testing::Values(DisplayOrderCase{"Columna", "cuenta A", kSpanishOrder},
                      DisplayOrderCase{"Expresion", "cuenta + '' A", kSpanishOrder},
                      DisplayOrderCase{"Descendente", "cuenta D",
                                       QStringList(kSpanishOrder.rbegin(), kSpanishOrder.rend())}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Rows, CollationLeavesKeysExact) {
    // Texts the collation holds alike stay apart for find, filter and groups.
    ds.setItem(1, "cuenta", Value(QString::fromUtf8("Ávila")));
    ds.setItem(2, "cuenta", Value("avila"));
    // The search must pass over "Ávila" in row 1 and answer the exact text in row 2.
    EXPECT_EQ(ds.find("cuenta = 'avila'", 1, ds.rowCount()), 2);
    ASSERT_EQ(ds.setSort("cuenta A"), 1);
    ds.sort();
    // The three remaining numeric accounts sort first, hence mid(3). "Ávila" was in the earlier
    // row yet comes second, so the tie is not settled by the previous row order.
    EXPECT_EQ(test::column(ds, "cuenta").mid(3),
              QStringList({"avila", QString::fromUtf8("Ávila")}));
}

} // namespace
} // namespace rt
