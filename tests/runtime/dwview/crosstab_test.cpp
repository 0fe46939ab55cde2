/*
 * Feeds known source rows to a crosstab data window and checks the computed cells and totals, the
 * text of its lines, and its pages as text taken from a saved PDF by the pdftotext program, which
 * must be installed. load() puts the crosstab properties into the definition before giving it to
 * the store, then inserts the rows; a test reads the result through dw->crosstab(). The crosstab
 * follows later changes of the rows without a rebuild call, so tests insert more rows and simply
 * ask again.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "runtime/dw/crosstab.h"
#include "runtime/dw/render.h"
#include "runtime/dw/render_pages.h"
#include "tests/runtime/dwview/dwview_support.h"
#include "tests/support/rutas.h"

namespace rt {
namespace {

// d_vista_crosstab with the crosstab properties given and five source rows:
//   1101: 2024 10.50; 2025 20.00 and 5.00      1102: 2025 3.25      2101: 2024 7.00
class CrosstabView : public test::ShownDataWindow {
protected:
    void load(const QString& rows, const QString& columns, const QString& values) {
        QFile f(test_support::testDataDir() +
                QStringLiteral("/runtime/dwview/dataobjects/d_vista_crosstab.yaml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString err;
        auto d = DataObject::fromYaml(f.readAll(), "d_vista_crosstab", &err);
        ASSERT_TRUE(d) << err.toStdString();
        d->props.insert("crosstab.rows", rows);
        d->props.insert("crosstab.columns", columns);
        d->props.insert("crosstab.values", values);
        ASSERT_EQ(dw->store().setDefinition(d), 1);
        // Neither accounts nor years come in order, so a result ordered 1101, 1102, 2101 shows
        // that the crosstab sorts its keys. The amounts are parsed from text, which keeps 10.50
        // exact.
        const struct {
            const char* cuenta;
            int anio;
            const char* monto;
        } data[] = {{"2101", 2024, "7"},
                    {"1101", 2025, "20"},
                    {"1101", 2024, "10.50"},
                    {"1102", 2025, "3.25"},
                    {"1101", 2025, "5"}};
        for (const auto& s : data) {
            const long r = dw->insertRow(0);
            dw->setItem(r, "cuenta", Value(s.cuenta));
            dw->setItem(r, "anio", Value(s.anio));
            dw->setItem(r, "monto", Value(*Decimal::parse(s.monto)));
        }
    }
    const Crosstab& xt() {
        // Used when no crosstab could be built: a test then fails on its counts instead of
        // following a null pointer. It is static because a reference to it is returned.
        static const Crosstab none;
        return dw->crosstab() ? dw->crosstab()->crosstab() : none;
    }
    QString text(const Value& v) { return v.isNull() ? QStringLiteral("null") : v.toString(); }
};

TEST_F(CrosstabView, CellsAndTotalsFollowTheSourceRows) {
    // The last argument of cell() and of the totals picks the value by its place in this list,
    // from 1: sum, count, average. Rows and columns count from 1 too, while the key position in
    // rowKeyText starts at 0.
    load("cuenta", "anio", "sum(monto for crosstab), count(monto for crosstab), avg(monto)");
    ASSERT_NE(dw->crosstab(), nullptr) << dw->renderer().crosstabError().toStdString();
    ASSERT_EQ(xt().rowCount(), 3);
    ASSERT_EQ(xt().columnCount(), 2);
    EXPECT_EQ(xt().rowKeyText(1, 0), "1101");
    EXPECT_EQ(xt().rowKeyText(3, 0), "2101");
    EXPECT_EQ(xt().columnKey(1), "2024");
    const int r1101 = xt().findRow("1101"), r1102 = xt().findRow("1102");
    const int c2024 = xt().findColumn("2024"), c2025 = xt().findColumn("2025");
    EXPECT_EQ(xt().cell(r1101, c2025, 1).toDecimal(), Decimal(25));
    EXPECT_EQ(xt().cell(r1101, c2025, 2).toInt(), 2);
    EXPECT_TRUE(xt().cell(r1102, c2024, 1).isNull()) << "no source row: empty cell";
    // 1101 adds 10.50 + 20 + 5 = 35.50 across; 2024 adds 7 + 10.50 = 17.50 down; the five rows
    // together make 45.75.
    EXPECT_EQ(text(xt().rowTotal(r1101, 1)), "35.50");
    EXPECT_EQ(text(xt().columnTotal(c2024, 1)), "17.50");
    EXPECT_EQ(text(xt().grandTotal(1)), "45.75");
    EXPECT_EQ(xt().grandTotal(2).toInt(), 5);
    // The average total is over the source rows (45.75 / 5), not over the cells.
    EXPECT_EQ(xt().grandTotal(3).toDecimal(), *Decimal::parse("9.15"));
    // (20 + 5) / 2. Averaging the four filled cells instead of the rows would turn the total above
    // into (7 + 10.50 + 12.5 + 3.25) / 4 = 8.3125.
    EXPECT_EQ(xt().cell(r1101, c2025, 3).toDecimal(), *Decimal::parse("12.5"));

    // A changed source value is in the next drawing.
    dw->setItem(1, "monto", Value(Decimal(9)));
    // Row 1 is 2101 in 2024, inserted first: 9 + 10.50 = 19.50. xt() fetches the crosstab anew, so
    // it sees the change.
    EXPECT_EQ(text(xt().columnTotal(c2024, 1)), "19.50");
}

TEST_F(CrosstabView, DrawsAndPrintsAsAGridWithATotalsLine) {
    load("cuenta", "anio", "sum(monto for crosstab)");
    CrosstabLayout* layout = dw->crosstab();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->lineTexts(0), QStringList({"Cuenta", "2024", "2025", "Total"}));
    EXPECT_EQ(layout->lineTexts(1), QStringList({"1101", "10.50", "25.00", "35.50"}));
    EXPECT_EQ(layout->lineTexts(2), QStringList({"1102", "", "3.25", "3.25"}));
    EXPECT_EQ(layout->lineTexts(4), QStringList({"Total", "17.50", "28.25", "45.75"}));
    // On screen the crosstab's lines replace the source rows.
    QImage shot(test::surfaceOf(*dw)->size(), QImage::Format_ARGB32);
    test::surfaceOf(*dw)->render(&shot);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("crosstab.pdf");
    ASSERT_EQ(dw->saveAs(pdf, SaveAsType::PDF), 1);
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    // simplified() squeezes the runs of blanks that -layout leaves between columns, so a line can
    // be compared with single spaces. An empty cell therefore vanishes: in the line of 2101 the
    // two 7.00 are 2024 and the row total.
    auto lineWith = [&](const QString& start) {
        for (const QString& l : lines)
            if (l.trimmed().startsWith(start))
                return l.simplified();
        return QString();
    };
    EXPECT_TRUE(lines.join('\n').contains("Comparación por año")) << "page header band";
    EXPECT_EQ(lineWith("1101"), "1101 10.50 25.00 35.50");
    EXPECT_EQ(lineWith("2101"), "2101 7.00 7.00");
    EXPECT_EQ(lineWith("Total"), "Total 17.50 28.25 45.75");
}

// A crosstab's rows, for its pages, are its lines (1 the first after the heading): the page
// buttons, the page line and scrollToRow all count them, as its screen does.
TEST_F(CrosstabView, PagesAreFoundByLine) {
    load("cuenta", "anio", "sum(monto for crosstab)");
    // 150 more accounts, two source rows each, entered from the last account to the first:
    // the source rows do not follow the lines.
    for (int k = 150; k >= 1; --k)
        for (int anio : {2024, 2025}) {
            const long r = dw->insertRow(0);
            // Padding to three digits, as in 5007 for k = 7, makes the texts sort in numeric
            // order, and the leading 5 puts them after the fixture's accounts.
            dw->setItem(r, "cuenta", Value(QStringLiteral("5%1").arg(k, 3, 10, QChar('0'))));
            dw->setItem(r, "anio", Value(anio));
            dw->setItem(r, "monto", Value(Decimal(k)));
        }
    ASSERT_NE(dw->crosstab(), nullptr);
    // 3 accounts from load() and 150 new ones give 153 lines, 154 with the totals line. The source
    // rows are 5 + 300 = 305, so counting those instead could not pass.
    const int lines = dw->crosstab()->crosstab().rowCount() + 1; // and the totals line
    ASSERT_EQ(lines, 154);
    EXPECT_EQ(dw->modify("datawindow.print.preview=yes"), "");
    const int n = dw->pageCount();
    ASSERT_GE(n, 3);
    PageRenderer& pages = dw->pages();
    EXPECT_EQ(pages.page(1).firstRow, 1);
    EXPECT_EQ(pages.page(n).lastRow, lines);
    for (int p = 1; p < n; ++p)
        EXPECT_EQ(pages.page(p + 1).firstRow, pages.page(p).lastRow + 1) << "page " << p;
    EXPECT_EQ(pages.pageOfRow(pages.page(2).firstRow), 2);
    EXPECT_EQ(pages.pageOfRow(lines + 500), n) << "beyond the lines: the last page";

    // Both lambdas ask again at each call, so they give the state after the last scroll. pageLine
    // evaluates page() and pagecount() at the first row on the page, giving for instance 2/4.
    auto firstRow = [&] { return dw->describe("datawindow.firstrowonpage"); };
    auto pageLine = [&] {
        return dw->describe(QStringLiteral("Evaluate('page()', %1)").arg(firstRow())) + "/" +
               dw->describe(QStringLiteral("Evaluate('pagecount()', %1)").arg(firstRow()));
    };
    // The report window's buttons: last page, first page, next page.
    EXPECT_EQ(dw->scrollToRow(9999999), 1);
    EXPECT_EQ(dw->page(), n);
    EXPECT_EQ(firstRow(), QString::number(pages.page(n).firstRow));
    EXPECT_EQ(pageLine(), QStringLiteral("%1/%1").arg(n));
    EXPECT_EQ(dw->scrollToRow(1), 1);
    EXPECT_EQ(dw->page(), 1);
    EXPECT_EQ(pageLine(), QStringLiteral("1/%1").arg(n));
    dw->scrollNextPage();
    EXPECT_EQ(dw->page(), 2);
    EXPECT_EQ(pageLine(), QStringLiteral("2/%1").arg(n));
}

// Columns past the paper's width continue on the pages after, each repeating the row keys:
// on paper, in PDF and in the preview alike no figure is left out.
TEST_F(CrosstabView, ColumnsWiderThanThePaperContinueOnPagesAcross) {
    load("cuenta", "anio", "sum(monto for crosstab)");
    const int narrow = dw->pageCount();
    ASSERT_EQ(narrow, 1);
    // 30 years with amounts 1 to 30, odd years on 1101 and even ones on 2101. 2024 and 2025 exist
    // already, so the crosstab ends with 30 year columns and not 32.
    for (int anio = 2000; anio < 2030; ++anio) {
        const long r = dw->insertRow(0);
        dw->setItem(r, "cuenta", Value(anio % 2 ? "1101" : "2101"));
        dw->setItem(r, "anio", Value(anio));
        dw->setItem(r, "monto", Value(Decimal(anio - 1999)));
    }
    CrosstabLayout* layout = dw->crosstab();
    ASSERT_NE(layout, nullptr);
    PageRenderer& pages = dw->pages();
    const int n = dw->pageCount();
    ASSERT_GE(n, 2);
    const double printed =
        pages.pageSizePx().width() - pages.setup().margins.left() - pages.setup().margins.right();
    EXPECT_GT(layout->width(), printed);
    for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        const RenderPage& pg = pages.page(k);
        EXPECT_EQ(pg.firstRow, 1) << "one page down, its columns across";
        // A page holds the repeated keys and the slice from..to of the layout. The slices must
        // join without gap or overlap; on page 1 the keys are part of the slice, hence keys is 0
        // there. The 3 pixels are tolerance.
        EXPECT_LE(pg.keys + (pg.to - pg.from), printed + 3);
        EXPECT_EQ(pg.from, k == 1 ? 0 : pages.page(k - 1).to);
        EXPECT_EQ(pg.keys, k == 1 ? 0 : layout->keysWidth());
    }
    EXPECT_GE(pages.page(n).to, layout->width() - 2);

    QTemporaryDir dir;
    const QString pdf = dir.filePath("ancho.pdf");
    ASSERT_EQ(dw->saveAs(pdf, SaveAsType::PDF), 1);
    QStringList pageTexts;
    for (int k = 1; k <= n; ++k) {
        QProcess p;
        p.start("pdftotext",
                {"-layout", "-f", QString::number(k), "-l", QString::number(k), pdf, "-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        pageTexts << QString::fromUtf8(p.readAllStandardOutput());
    }
    const QString all = pageTexts.join('\n');
    // Counted over all pages, 1 means that a year's column is neither lost nor repeated.
    for (int anio = 2000; anio < 2030; ++anio)
        EXPECT_EQ(all.count(QString::number(anio)), 1) << anio;
    EXPECT_TRUE(all.contains("2025")) << "the fixture's own years";
    for (int k = 0; k < n; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_TRUE(pageTexts[k].contains("1101")) << "the row keys on every page";
        EXPECT_TRUE(pageTexts[k].contains("Comparación por año")) << "the page header";
    }
    // The totals column, and its grand total (45.75 + 1 + 2 + ... + 30), on the last page only.
    EXPECT_TRUE(pageTexts.last().contains("510.75"));
    EXPECT_FALSE(pageTexts.first().contains("510.75"));
}

// Row and column keys come in the order they are shown (texts as the Spanish reader sorts them,
// numbers by amount, an empty key first), and only keys that are the same make one line: a
// text differing in case or accent is a line of its own.
TEST_F(CrosstabView, KeysAreOrderedAsShownAndOnlyTheSameKeyIsOneLine) {
    load("cuenta", "anio", "sum(monto for crosstab), sum(monto * 2)");
    // The amounts are distinct powers of two, so a sum tells which rows went into it: 260 is 4 +
    // 256, the two rows of "a" in 10, without the 128 of "á".
    const struct {
        const char* cuenta; // nullptr: no account
        int anio;
        int monto;
    } data[] = {{"b", 100, 1}, {"Ñu", 9, 2},   {"a", 10, 4},   {"A", 9, 8},   {nullptr, 100, 16},
                {"n", 10, 32}, {"a", 100, 64}, {"á", 10, 128}, {"a", 10, 256}};
    dw->reset();
    for (const auto& s : data) {
        const long r = dw->insertRow(0);
        dw->setItem(r, "cuenta", s.cuenta ? Value(QString::fromUtf8(s.cuenta)) : Value());
        dw->setItem(r, "anio", Value(s.anio));
        dw->setItem(r, "monto", Value(Decimal(s.monto)));
    }
    ASSERT_NE(dw->crosstab(), nullptr) << dw->renderer().crosstabError().toStdString();
    QStringList filas, columnas;
    for (int r = 1; r <= xt().rowCount(); ++r)
        filas << (xt().rowKey(r).value(0).isNull() ? QStringLiteral("null")
                                                   : xt().rowKeyText(r, 0));
    for (int c = 1; c <= xt().columnCount(); ++c)
        columnas << xt().columnKey(c);
    // Ñ is a letter after n in Spanish, not an accented n, so "n" comes before "Ñu". Compared as
    // text the years would read 10, 100, 9.
    EXPECT_EQ(filas, QStringList({"null", "a", "A", "á", "b", "n", "Ñu"}));
    EXPECT_EQ(columnas, QStringList({"9", "10", "100"}));
    const struct {
        const char* fila;
        const char* columna;
        const char* suma; // "null": no source row
    } celdas[] = {{"a", "10", "260.00"}, {"a", "100", "64.00"}, {"a", "9", "null"},
                  {"A", "9", "8.00"},    {"á", "10", "128.00"}, {"Ñu", "9", "2.00"},
                  {"b", "100", "1.00"}};
    for (const auto& c : celdas) {
        SCOPED_TRACE(std::string(c.fila) + " " + c.columna);
        // indexOf gives -1 for a missing key, which the + 1 turns into 0, below the first row; the
        // assertion that follows catches it.
        const int r = filas.indexOf(QString::fromUtf8(c.fila)) + 1, k = xt().findColumn(c.columna);
        ASSERT_GT(r, 0);
        ASSERT_GT(k, 0);
        EXPECT_EQ(text(xt().cell(r, k, 1)), QString(c.suma));
    }
    EXPECT_EQ(text(xt().cell(1, xt().findColumn("100"), 1)), QString("16.00"))
        << "the empty key's line";
    // A value that is an expression is evaluated on each source row.
    EXPECT_EQ(text(xt().cell(filas.indexOf("a") + 1, xt().findColumn("10"), 2)), QString("520.00"));
    // 1 + 2 + 4 + ... + 256 = 511, and the second value doubles it to 1022: all nine rows count,
    // the one with the empty key too.
    EXPECT_EQ(text(xt().grandTotal(1)), QString("511.00"));
    EXPECT_EQ(text(xt().grandTotal(2)), QString("1022.00"));
}

TEST_F(CrosstabView, AnUnknownColumnIsReportedAndNothingIsDrawn) {
    // The definition has no column of this name. The failure shows as a null crosstab and a text
    // that names the column, and the page count stays at 1.
    load("cuenta", "ejercicio", "sum(monto for crosstab)");
    EXPECT_EQ(dw->crosstab(), nullptr);
    EXPECT_TRUE(dw->renderer().crosstabError().contains("ejercicio"));
    EXPECT_EQ(dw->pageCount(), 1);
}

} // namespace
} // namespace rt
