/*
 * Reads a ledger of 360 rows in slices into a preview and checks that the outcome equals a
 * retrieval at once. SetUp fills the table, loads the report and logs retrieveend;
 * retrieveInSlices then brings the first slice, and the rest comes from the event loop through
 * arriveAll, or at once when a call needs the whole result. Layouts are compared as band, row and
 * position, page texts through a PDF. Two parameterized suites cover the calls that read the rest
 * first and the totals that make pages wait; other tests stop, cancel or break a read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/render.h"
#include "runtime/dw/render_pages.h"
#include "runtime/test/temp_database.h"
#include "tests/runtime/dwview/dwview_support.h"

namespace rt {
namespace {

// Most expected row numbers, counts and totals below derive from these two. Some are spelled out,
// such as the 21,780.00 in the PDF case, and have to be changed along with them.
constexpr int kCuentas = 3;
constexpr int kLineas = 120; // per account
constexpr long kFilas = kCuentas * kLineas;

// Lines by account with a header per account, its total in the trailer, a grand total and the
// page counter in the footer: the shape of a ledger. `%1` takes an extra object.
const char* kReporte = R"yaml(
style: group
sql: "select cuenta, linea, descripcion, monto%2 from tramos order by cuenta, linea"
columns:
  - {name: cuenta, type: char(10), x: 20, y: 4, width: 300, height: 60}
  - {name: linea, type: long, x: 340, y: 4, width: 200, height: 60}
  - {name: descripcion, type: char(40), x: 560, y: 4, width: 1000, height: 60}
  - {name: monto, type: decimal(2), x: 1580, y: 4, width: 500, height: 60, format: "#,##0.00"}
%3
groups:
  - {by: [cuenta], header: 72, trailer: 72, newpage: no}
objects:
  - {type: text, name: t_titulo, band: header, text: "Tramos", x: 20, y: 4, width: 2000, height: 60}
  - {type: compute, name: c_grupo, band: header.1, expression: "'Cuenta: ' + cuenta", coltype: "char(40)", x: 20, y: 8, width: 1600, height: 60}
  - {type: compute, name: c_total_grupo, band: trailer.1, expression: "'Total ' + cuenta + ': ' + string(sum(monto for group 1), '#,##0.00')", coltype: "char(60)", x: 20, y: 8, width: 2400, height: 60}
  - {type: compute, name: c_total, band: summary, expression: "'Total general: ' + string(sum(monto for all), '#,##0.00')", coltype: "char(60)", x: 20, y: 8, width: 2400, height: 60}
  - {type: compute, name: c_pagina, band: footer, expression: "'Página ' + string(page()) + ' de ' + string(pagecount())", coltype: "char(30)", x: 20, y: 4, width: 1600, height: 60}
%1
bands: {header: 72, detail: 68, summary: 72, footer: 72}
datawindow: {print: {preview: "yes"}}
)yaml";

// One call of arg puts in the three texts in a single pass, so a % sequence inside one of them
// stays as it is. extra lands among the objects, columnaSql at the end of the select list and
// columna after the columns; the error test gives the last two together to keep the select list
// and the columns in step.
QString reporte(const QString& extra = {}, const QString& columnaSql = {},
                const QString& columna = {}) {
    return QString::fromUtf8(kReporte).arg(extra, columnaSql, columna);
}

// The text of each page of a PDF.
QStringList pdfPages(const QString& path) {
    // An empty list stands for a failure of pdftotext, its absence included, so the tests check
    // the number of pages before they look at one.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // The form feed after the last page leaves one blank piece behind, which must not count as a
    // page.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A page as laid out: each band and the row it shows.
QStringList layoutOf(const RenderPage& p) {
    // A band for row 3 at y 200 gives a text ending in "@3:200". Two pages are equal when their
    // bands, rows and positions agree in order; the texts drawn on them are not compared.
    QStringList out;
    for (const PlacedBand& b : p.bands)
        out << QStringLiteral("%1@%2:%3").arg(b.band).arg(b.row).arg(b.y);
    return out;
}

// A preview over `tramos` (kCuentas accounts of kLineas lines, line n of an account worth n)
// whose rows arrive 25 at a time.
class Sliced : public test::ShownDataWindow {
protected:
    // The base SetUp comes first because dw and log are used below. The table is made anew for
    // each test, so a test that writes to it does not disturb the others.
    void SetUp() override {
        ShownDataWindow::SetUp();
        ASSERT_TRUE(db.isValid()) << qPrintable(db.error());
        ASSERT_EQ(t().execute("CREATE TABLE tramos (cuenta VARCHAR(10), linea INTEGER, "
                              "descripcion VARCHAR(40), monto NUMERIC(18,2))"),
                  0)
            << qPrintable(t().sqlErrText());
        ASSERT_TRUE(t().commit());
        Statement ins(t(), "INSERT INTO tramos VALUES (?, ?, ?, ?)");
        for (int c = 1; c <= kCuentas; ++c)
            for (int l = 1; l <= kLineas; ++l)
                ASSERT_EQ(
                    ins.execute({Value(QStringLiteral("%1").arg(1100 + c)), Value(l),
                                 Value(QStringLiteral("línea %1").arg(l)), Value(Decimal(l))}),
                    0)
                    << qPrintable(t().sqlErrText());
        ASSERT_TRUE(t().commit());
        load(dw, reporte());
        record({"retrieveend"});
        QObject::connect(&dw->store(), &DataStore::rowsArrived, [this] { ++arrivals; });
    }

    // The definition goes in first, then the transaction and a slice size of 25, which divides 360
    // rows into 14 full slices and one of 10. A test that wants another size sets it after load,
    // which would put it back to 25.
    void load(DataWindow* w, const QString& yaml) {
        QString err;
        ASSERT_EQ(w->create(yaml, &err), 1) << err.toStdString();
        w->setTransObject(&t());
        w->store().setSliceRows(25);
    }
    // Lets the event loop bring the rest.
    void arriveAll() {
        // The limit of 1000 rounds turns a read that does not end into a failed check in the test
        // instead of a hang.
        for (int i = 0; i < 1000 && dw->isFetching(); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QStringList pdfOfPage(DataWindow& w, int n) {
        const QString path = dir.filePath(QStringLiteral("pagina.pdf"));
        {
            // The inner block destroys the painter and then the writer, in reverse order of
            // declaration, which completes the file before pdftotext reads it. Each call
            // overwrites the same file.
            QPdfWriter writer(path);
            writer.setResolution(96);
            QPainter p(&writer);
            w.pages().paintPage(p, n);
        }
        return pdfPages(path);
    }
    Transaction& t() { return db.transaction(); }

    test::TempDatabase db;
    QTemporaryDir dir;
    int arrivals = 0;
};

TEST_F(Sliced, FirstPagesShowWhileTheRestArrivesAndMatchTheWholeLayout) {
    // Slices of 80 let the first one fill at least one page while 280 rows are still to come.
    dw->store().setSliceRows(80);
    ASSERT_EQ(dw->retrieveInSlices(), 80);
    EXPECT_TRUE(dw->isFetching());
    EXPECT_EQ(dw->store().rowsRead(), 80);
    EXPECT_TRUE(log.isEmpty()) << "retrieveend waits for the last row";
    // The rows read complete the first page; its counter does not know the count yet.
    const int early = dw->pagesReady();
    ASSERT_GE(early, 1);
    std::vector<QStringList> first;
    for (int n = 1; n <= early; ++n) {
        // Kept to be compared once the read is over: later slices must not move anything on a page
        // already shown.
        first.push_back(layoutOf(dw->pages().page(n)));
        // With 80 rows read, row 79 is the last one whose follower is known.
        EXPECT_LE(dw->pages().page(n).lastRow, 79) << "a row shows only after the next arrived";
    }
    const QStringList pending = pdfOfPage(*dw, 1);
    ASSERT_EQ(pending.size(), 1) << "pdftotext missing";
    EXPECT_TRUE(pending[0].contains(QStringLiteral("Página 1 de …"))) << pending[0].toStdString();

    arriveAll();
    ASSERT_FALSE(dw->isFetching());
    // The 280 rows left come as 80, 80, 80 and 40, hence more than three arrivals.
    EXPECT_GT(arrivals, 3);
    EXPECT_EQ(log, QStringList{QStringLiteral("retrieveend(%1)").arg(kFilas)});
    const int total = dw->pagesReady();
    EXPECT_GT(total, early);
    const QStringList known = pdfOfPage(*dw, 1);
    ASSERT_EQ(known.size(), 1);
    EXPECT_TRUE(known[0].contains(QStringLiteral("Página 1 de %1").arg(total)))
        << known[0].toStdString();

    // Laid out as they came, the pages are the ones a retrieval at once lays out.
    DataWindow whole(&host);
    // load gives this window a slice size too, but retrieve brings the 360 rows in one call, which
    // makes its layout the reference.
    load(&whole, reporte());
    ASSERT_EQ(whole.retrieve(), kFilas);
    ASSERT_EQ(whole.pageCount(), total);
    for (int n = 1; n <= early; ++n)
        EXPECT_EQ(first[size_t(n - 1)], layoutOf(whole.pages().page(n))) << "page " << n;
    for (int n = 1; n <= total; ++n)
        EXPECT_EQ(layoutOf(dw->pages().page(n)), layoutOf(whole.pages().page(n))) << "page " << n;
    // Steps of 37 compare ten rows, from 1 to 334, with some in each account.
    for (long r = 1; r <= kFilas; r += 37)
        EXPECT_EQ(dw->getItem(r, "monto").toString(), whole.getItem(r, "monto").toString());
}

// The last page asked while rows arrive: the preview lays out the pages of each slice as it comes
// (so they are ready when the last row is), and they are those of a retrieval at once.
TEST_F(Sliced, LastPageAskedWhileRowsArriveLaysOutThePagesAsTheyCome) {
    ASSERT_EQ(dw->retrieveInSlices(), 25);
    std::vector<int> ready; // pages laid out when each slice had arrived
    // Connected after the first slice, so ready records the later ones. The 335 rows left would
    // make 14 slices of 25; the test asks for more than 3.
    QObject::connect(&dw->store(), &DataStore::rowsArrived,
                     [this, &ready] { ready.push_back(dw->pagesReady()); });
    // A row number past the end needs the last row, so the call returns with the read finished,
    // without the test running the event loop.
    ASSERT_EQ(dw->scrollToRow(9999999), 1);
    EXPECT_FALSE(dw->isFetching());
    EXPECT_EQ(log, QStringList{QStringLiteral("retrieveend(%1)").arg(kFilas)});
    const int total = dw->pageCount();
    EXPECT_EQ(dw->page(), total);
    ASSERT_GT(ready.size(), size_t(3)) << "the rest came in one piece";
    // The number of pages may stand still from one slice to the next but not fall. Halfway it is
    // already above 1, and with the last slice it is the final one.
    EXPECT_TRUE(std::is_sorted(ready.begin(), ready.end()));
    EXPECT_GT(ready[ready.size() / 2], 1) << "pages were laid out before the last rows came";
    EXPECT_EQ(ready.back(), total);

    DataWindow whole(&host);
    load(&whole, reporte());
    ASSERT_EQ(whole.retrieve(), kFilas);
    ASSERT_EQ(whole.pageCount(), total);
    for (int n = 1; n <= total; ++n)
        EXPECT_EQ(layoutOf(dw->pages().page(n)), layoutOf(whole.pages().page(n))) << "page " << n;
    const QStringList last = pdfOfPage(*dw, total);
    ASSERT_EQ(last.size(), 1);
    // One arg fills both markers because they carry the same number: on the last page, page and
    // count are equal.
    EXPECT_TRUE(last[0].contains(QStringLiteral("Página %1 de %1").arg(total)))
        << last[0].toStdString();
}

// Whatever needs the whole result reads the rest first; each case then sees every row and
// retrieveend has been raised once.
struct WholeCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Gets the window with 25 rows read, the transaction it reads from and a folder to write in.
    std::function<void(DataWindow&, Transaction&, const QString& dir)> call;
};

void PrintTo(const WholeCase& c, std::ostream* os) {
    *os << c.name;
}

// Sliced is already a fixture, so the parameter comes from WithParamInterface; TestWithParam would
// bring in a second Test base.
class SlicedWhole : public Sliced, public ::testing::WithParamInterface<WholeCase> {};

TEST_P(SlicedWhole, ReadsTheRestFirst) {
    ASSERT_EQ(dw->retrieveInSlices(), 25);
    // The test runs no events between the call and the checks, so the rest has to be read before
    // the call returns. A failed ASSERT in the call leaves just the lambda, and the checks below
    // still run.
    GetParam().call(*dw, t(), dir.path());
    EXPECT_FALSE(dw->isFetching());
    EXPECT_EQ(dw->store().rowsRead(), kFilas);
    EXPECT_EQ(log, QStringList{QStringLiteral("retrieveend(%1)").arg(kFilas)});
}

// Each account adds up to 120 * 121 / 2 = 7,260, and the three of them to 21,780.
const Decimal kSuma = Decimal(kCuentas * kLineas * (kLineas + 1) / 2);

INSTANTIATE_TEST_SUITE_P(Tramos, SlicedWhole,
                         ::testing::Values(
                             WholeCase{"row_count",
                                       [](DataWindow& w, Transaction&, const QString&) {
                                           EXPECT_EQ(w.rowCount(), kFilas);
                                       }},
                             WholeCase{"item_beyond_the_rows_read",
                                       [](DataWindow& w, Transaction&, const QString&) {
                                           EXPECT_EQ(w.getItem(kFilas, "linea").toLongLong(),
                                                     kLineas);
                                       }},
                             WholeCase{"total_of_every_row",
                                       [](DataWindow& w, Transaction&, const QString&) {
                                           // Row 1 is already there; it is the sum over all rows
                                           // that calls for the rest.
                                           auto v = w.store().evaluate("sum(monto for all)", 1);
                                           ASSERT_TRUE(v);
                                           EXPECT_EQ(v->toDecimal(), kSuma);
                                       }},
                             WholeCase{"find",
                                       [](DataWindow& w, Transaction&, const QString&) {
                                           // The first line of 1103 follows two accounts of 120
                                           // lines, so it is row 241. The end of the search,
                                           // 99999, lies beyond the rows.
                                           EXPECT_EQ(
                                               w.find("cuenta = '1103' and linea = 1", 1, 99999),
                                               2 * kLineas + 1);
                                       }},
                             WholeCase{"sort",
                                       [](DataWindow& w, Transaction&, const QString&) {
                                           w.setSort("linea D, cuenta A");
                                           w.sort();
                                           EXPECT_EQ(w.getItem(1, "cuenta").toString(), "1101");
                                       }},
                             WholeCase{"filter",
                                       [](DataWindow& w, Transaction&, const QString&) {
                                           w.setFilter("linea > 100");
                                           w.filter();
                                           EXPECT_EQ(w.store().filteredCount(),
                                                     kFilas - kCuentas * 20);
                                           w.setFilter("");
                                           w.filter();
                                       }},
                             WholeCase{"group_calc", [](DataWindow& w, Transaction&,
                                                        const QString&) { w.groupCalc(); }},
                             WholeCase{"page_count",
                                       [](DataWindow& w, Transaction&, const QString&) {
                                           EXPECT_GT(w.pageCount(), 1);
                                       }},
                             WholeCase{"last_page", [](DataWindow& w, Transaction&,
                                                       const QString&) { w.scrollToRow(9999999); }},
                             WholeCase{"last_page_command",
                                       [](DataWindow& w, Transaction&, const QString&) {
                                           w.scrollLastPage();
                                           EXPECT_EQ(w.page(), w.pagesReady());
                                       }},
                             WholeCase{"csv",
                                       [](DataWindow& w, Transaction&, const QString& dir) {
                                           const QString f = dir + "/tramos.csv";
                                           ASSERT_EQ(w.saveAs(f, SaveAsType::CSV), 1);
                                           QFile file(f);
                                           ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                                           // One line for each of the 360 rows and one more make
                                           // 361 line ends.
                                           EXPECT_EQ(file.readAll().count('\n'), kFilas + 1);
                                       }},
                             WholeCase{
                                 "pdf",
                                 [](DataWindow& w, Transaction&, const QString& dir) {
                                     const QString f = dir + "/tramos.pdf";
                                     ASSERT_EQ(w.saveAs(f, SaveAsType::PDF), 1);
                                     const QStringList pages = pdfPages(f);
                                     // An ASSERT, because last below needs a list that is not
                                     // empty.
                                     ASSERT_EQ(pages.size(), w.pagesReady()) << "pdftotext missing";
                                     EXPECT_TRUE(pages.last().contains("Total general: 21,780.00"));
                                     EXPECT_TRUE(pages.last().contains(
                                         QStringLiteral("Página %1 de %1").arg(pages.size())));
                                 }},
                             WholeCase{"print_to_file",
                                       [](DataWindow& w, Transaction&, const QString& dir) {
                                           w.modify("DataWindow.Print.Filename='" + dir +
                                                    "/impreso.pdf'");
                                           EXPECT_EQ(w.print(), 1);
                                           EXPECT_EQ(pdfPages(dir + "/impreso.pdf").size(),
                                                     w.pagesReady());
                                       }},
                             WholeCase{"clipboard_text",
                                       [](DataWindow& w, Transaction&, const QString&) {
                                           EXPECT_EQ(w.rowsText(true).count('\n'), kFilas + 1);
                                       }},
                             WholeCase{"update", [](DataWindow& w, Transaction&,
                                                    const QString&) { EXPECT_EQ(w.update(), -1); }},
                             WholeCase{"share_data",
                                       [](DataWindow& w, Transaction&, const QString&) {
                                           // The second store gets a copy of the definition before
                                           // the sharing, which must hand it the full result and
                                           // not just the 25 rows read so far.
                                           DataStore other;
                                           other.setDefinition(std::make_shared<DataObject>(
                                               w.store().definition()));
                                           ASSERT_EQ(w.shareData(&other), 1);
                                           EXPECT_EQ(other.rowCount(), kFilas);
                                       }},
                             WholeCase{"commit", [](DataWindow&, Transaction& t,
                                                    const QString&) { EXPECT_TRUE(t.commit()); }},
                             WholeCase{"rollback",
                                       [](DataWindow&, Transaction& t,
                                          const QString&) { EXPECT_TRUE(t.rollback()); }},
                             // A save elsewhere on the same transaction: it neither fails nor shows
                             // in these rows.
                             WholeCase{
                                 "write_on_the_transaction",
                                 [](DataWindow& w, Transaction& t, const QString&) {
                                     ASSERT_EQ(
                                         t.execute(
                                             "INSERT INTO tramos VALUES ('1101', 0, 'nueva', 5)"),
                                         0)
                                         << qPrintable(t.sqlErrText());
                                     EXPECT_TRUE(t.commit());
                                     EXPECT_EQ(w.find("linea = 0", 1, 99999), 0);
                                 }}),
                         [](const auto& info) { return std::string(info.param.name); });

// retrieverow runs for every row as it arrives, slice after slice; a 1 stops the read there,
// which then ends as a whole retrieval does.
TEST_F(Sliced, RetrieveRowRunsForEachRowAndCanStopTheRead) {
    // Returning 0 lets the read go on. The row numbers are noted as they come, and the loop below
    // demands 1 to 360 in order, without a gap or a repetition.
    std::vector<long> vistas;
    dw->store().onRetrieveRow = [&](long row) {
        vistas.push_back(row);
        return 0;
    };
    ASSERT_EQ(dw->retrieveInSlices(), 25);
    arriveAll();
    ASSERT_EQ(long(vistas.size()), kFilas);
    for (long r = 1; r <= kFilas; ++r)
        ASSERT_EQ(vistas[size_t(r - 1)], r);
    log.clear();
    // Row 100 ends the fourth slice of 25. It is kept although the handler answers 1 for it, so
    // the count is 100 and not 99.
    dw->store().onRetrieveRow = [](long row) { return row == 100 ? 1 : 0; };
    ASSERT_EQ(dw->retrieveInSlices(), 25);
    arriveAll();
    EXPECT_EQ(dw->rowCount(), 100);
    EXPECT_EQ(log, QStringList{"retrieveend(100)"});
    // A stopped read must also give up its cursor, or the transaction would still have a fetch
    // pending.
    EXPECT_FALSE(t().hasPendingFetches());
}

TEST_F(Sliced, CancelledReadRaisesNothingMore) {
    // A new retrieval drops the one arriving; only its own end is raised.
    ASSERT_EQ(dw->retrieveInSlices(), 25);
    // This retrieval takes over while 335 rows of the first are still to come; a second entry in
    // the log would mean that the dropped read had been ended as well.
    ASSERT_EQ(dw->retrieve(), kFilas);
    arriveAll();
    EXPECT_EQ(log, QStringList{QStringLiteral("retrieveend(%1)").arg(kFilas)});
    // Reset and a new definition drop it too: nothing more arrives, nothing is raised.
    log.clear();
    ASSERT_EQ(dw->retrieveInSlices(), 25);
    dw->reset();
    EXPECT_FALSE(dw->isFetching());
    // Twenty rounds of the event loop give a slice still waiting the chance to arrive, so the
    // empty window shows that reset dropped the read.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(dw->rowCount(), 0);
    ASSERT_EQ(dw->retrieveInSlices(), 25);
    load(dw, reporte());
    EXPECT_FALSE(dw->isFetching());
    EXPECT_EQ(dw->rowCount(), 0);
    EXPECT_TRUE(log.isEmpty());
    // A window closed while its rows arrive lets its cursor go: the transaction goes on.
    auto* closing = new DataWindow(&host);
    load(closing, reporte());
    ASSERT_EQ(closing->retrieveInSlices(), 25);
    delete closing;
    // Checked right after the delete, with no events in between: the destruction itself releases
    // the cursor.
    EXPECT_FALSE(t().hasPendingFetches());
    EXPECT_TRUE(t().commit());
}

TEST_F(Sliced, ErrorMidwayIsShownAsARetrievalErrorAndKeepsTheRowsRead) {
    // Line 110 of the second account divides by zero: the engine fails on that row.
    load(dw, reporte({},
                     QStringLiteral(
                         ", 1 / (linea - 110 + (cast(cuenta as integer) - 1102) * 1000) as x"),
                     QStringLiteral("  - {name: x, type: long}")));
    // The answer has to be in place before the dialog opens, which happens while arriveAll runs.
    dialogs.answer("Error de base de datos");
    int ended = 0;
    QObject::connect(&dw->store(), &DataStore::fetchEnded, [&] { ++ended; });
    ASSERT_EQ(dw->retrieveInSlices(), 25);
    arriveAll();
    EXPECT_FALSE(dw->isFetching());
    EXPECT_EQ(ended, 1) << "the window learns the read is over";
    // Called for its effect: it lays out the pages of the rows read, and isComplete is asked after
    // that.
    dw->pagesReady();
    EXPECT_TRUE(dw->pages().isComplete()) << "the rows read are laid out to the end";
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Error de base de datos"));
    EXPECT_FALSE(dialogs.shown()[0].text.isEmpty());
    EXPECT_TRUE(log.isEmpty()) << "a failed read raises no retrieveend";
    // At least the first slice stays, and at most the 229 rows before the failing one; the exact
    // number is left open. The last row kept must still hold its own line: row 225 would give 224
    // % 120 + 1 = 105.
    const long kept = dw->rowCount();
    EXPECT_GE(kept, 25);
    EXPECT_LT(kept, kLineas + 110);
    EXPECT_EQ(dw->getItem(kept, "linea").toLongLong(), (kept - 1) % kLineas + 1);
    // The window stays usable: the pages of the rows read, and a new retrieval.
    EXPECT_GE(dw->pageCount(), 1);
    // This definition lacks the dividing column, so the same window can read the 360 rows.
    load(dw, reporte());
    EXPECT_EQ(dw->retrieve(), kFilas);
}

// Which rows a page may show while more arrive follows from where the layout prints totals.
struct WaitCase {
    const char* name;
    const char* band;
    const char* expression;
    // -1 when pages wait for no total, 1 when they wait for the end of the account, 0 when they
    // wait for the last row of the result.
    int level; // Renderer::completeGroupLevel
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class SlicedWait : public Sliced, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(SlicedWait, PagesWaitForTheRowsTheirTotalsRead) {
    const WaitCase& c = GetParam();
    load(dw, reporte(QStringLiteral("  - {type: compute, name: c_extra, band: %1, expression: "
                                    "\"%2\", coltype: \"char(60)\", x: 2100, y: 8, width: 300, "
                                    "height: 60}")
                         .arg(QString::fromLatin1(c.band), QString::fromLatin1(c.expression))));
    EXPECT_EQ(dw->renderer().completeGroupLevel(), c.level);
    // These 210 rows are the whole first account and 90 lines of the second, which tells the
    // levels apart: 0 has no page ready, 1 shows nothing past row 120, and -1 goes beyond it.
    dw->store().setSliceRows(kLineas + 90); // well into the second account
    ASSERT_EQ(dw->retrieveInSlices(), kLineas + 90);
    long shown = 0;
    for (int n = 1; n <= dw->pagesReady(); ++n)
        shown = std::max(shown, dw->pages().page(n).lastRow);
    if (c.level == 0)
        EXPECT_EQ(dw->pagesReady(), 0);
    else if (c.level == 1)
        EXPECT_LE(shown, kLineas) << "the second account's rows wait for its last one";
    else
        EXPECT_GT(shown, kLineas);
    // Whatever the pages waited for, the read itself goes on to the last row.
    arriveAll();
    EXPECT_EQ(dw->rowCount(), kFilas);
}

// The band matters as much as the expression. The sum for group 1 holds nothing back in the
// trailer, which is printed after the group's rows, but does in the header, printed before them. A
// total over all rows in the page header or footer holds back every page. The last case reads the
// group's sum through c_total_grupo, so the wait has to be found by following the reference. The
// -1 cases also show that pagecount() in the report's own footer causes no wait.
INSTANTIATE_TEST_SUITE_P(
    Tramos, SlicedWait,
    ::testing::Values(
        WaitCase{"total_in_its_trailer", "trailer.1", "string(sum(monto for group 1))", -1},
        WaitCase{"total_in_the_summary", "summary", "string(sum(monto for all))", -1},
        WaitCase{"row_values_only", "detail", "string(monto * 2)", -1},
        WaitCase{"total_in_the_group_header", "header.1", "string(sum(monto for group 1))", 1},
        WaitCase{"share_of_the_group_per_line", "detail", "string(monto / sum(monto for group 1))",
                 1},
        WaitCase{"grand_total_on_every_page", "header", "string(sum(monto for all))", 0},
        WaitCase{"row_count_in_the_footer", "footer", "string(rowcount())", 0},
        WaitCase{"through_another_computed_field", "detail", "c_total_grupo", 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rt
