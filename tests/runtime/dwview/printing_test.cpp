/*
 * Loads a grouped report with known amounts and checks how its PDF, print file and preview are
 * divided into pages. The fixture's load adjusts the report's YAML, creates the window's
 * definition from it and adds the rows, so it has to run before a test saves, prints or asks for
 * pages. PDF tests read the text back through pdftotext and compare it with the window's own page
 * count. Preview tests scroll and compare the page shown with the laid out pages.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "runtime/dw/render_pages.h"
#include "tests/runtime/dwview/dwview_support.h"
#include "tests/support/rutas.h"

namespace rt {
namespace {

// The text of a PDF, one entry per page (pdftotext keeps the layout of each page).
QStringList pdfPages(const QString& path) {
    // A tool that is absent, fails or runs past 30 seconds gives an empty list, so the tests see
    // it as a wrong page count.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so three pages split into four pieces; the blank
    // last piece is dropped to keep the list as long as the document.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// d_vista_reporte with `perAccount` lines for each of the accounts 1101, 1102 and 2101.
class Report : public test::ShownDataWindow {
protected:
    void load(int perAccount, bool newPage, bool wide = false) {
        QFile f(test_support::testDataDir() +
                QStringLiteral("/runtime/dwview/dataobjects/d_vista_reporte.yaml"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QString yaml = QString::fromUtf8(f.readAll());
        // replace changes nothing when the text is absent, so these strings have to match the
        // spelling in the YAML file exactly; otherwise the report would keep its page breaks or
        // its narrow layout without a word.
        if (!newPage)
            yaml.replace("newpage: yes", "newpage: no");
        if (wide) // the amount far past a letter page's width, headed in the page header
            yaml.replace("x: 1660, y: 4, width: 500", "x: 4000, y: 4, width: 500")
                .replace("objects:\n", "objects:\n  - {type: text, name: monto_t, band: header, "
                                       "text: \"Importe\", x: 4000, y: 4, width: 500, "
                                       "height: 60}\n");
        QString err;
        ASSERT_EQ(dw->create(yaml, &err), 1) << err.toStdString();
        // Rows go in account by account, so each account forms one unbroken group. Line i is worth
        // i: 10 lines total 55.00 per account and 165.00 over the three, 40 lines total 820.00 and
        // 2,460.00.
        for (const char* cuenta : {"1101", "1102", "2101"})
            for (int i = 1; i <= perAccount; ++i) {
                const long r = dw->insertRow(0);
                dw->setItem(r, "cuenta", Value(cuenta));
                dw->setItem(r, "descripcion",
                            Value(QStringLiteral("línea %1 de %2").arg(i).arg(cuenta)));
                dw->setItem(r, "monto", Value(Decimal(i)));
            }
    }
    QString pdf() { return dir.filePath("reporte.pdf"); }
    QTemporaryDir dir;
};

TEST_F(Report, GroupsOnNewPagesWithTotalsAndPageNumbers) {
    load(10, true);
    ASSERT_EQ(dw->saveAs(pdf(), SaveAsType::PDF), 1);
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 3) << "pdftotext missing or wrong page count";
    EXPECT_EQ(dw->pageCount(), 3);
    const char* accounts[] = {"1101", "1102", "2101"};
    for (int i = 0; i < 3; ++i) {
        const QString& p = pages[i];
        const QString acc = QString::fromLatin1(accounts[i]);
        EXPECT_TRUE(p.contains("Reporte de movimientos")) << "page header on page " << i + 1;
        // indexOf gives -1 for a missing text, so the comparisons below prove both that the four
        // texts are there and that they come in the order header, lines, total, footer.
        const int head = p.indexOf("Cuenta: " + acc);
        const int first = p.indexOf("línea 1 de " + acc);
        const int total = p.indexOf("Total cuenta " + acc + ": 55.00");
        const int footer = p.indexOf(QStringLiteral("Página %1 de 3").arg(i + 1));
        EXPECT_GE(head, 0) << p.toStdString();
        EXPECT_GT(first, head);
        EXPECT_GT(total, first);
        EXPECT_GT(footer, total);
        for (const char* other : accounts) {
            if (QString::fromLatin1(other) != acc) {
                EXPECT_FALSE(p.contains(QStringLiteral("Cuenta: ") + other));
            }
        }
    }
    EXPECT_TRUE(pages[2].contains("Total general: 165.00"));
    EXPECT_FALSE(pages[1].contains("Total general"));
}

// A report wider than its paper continues across: each page down is followed by a page with
// the columns past the width, cut between columns, headed by their headings.
TEST_F(Report, ColumnsPastThePaperContinueOnThePageAfter) {
    load(10, true, true);
    ASSERT_EQ(dw->saveAs(pdf(), SaveAsType::PDF), 1);
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 6);
    EXPECT_EQ(dw->pageCount(), 6);
    const char* accounts[] = {"1101", "1102", "2101"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        const QString& p = pages[i];
        // Two pages in a row belong to one account: index 3 gives 3 / 2 = 1, that is 1102, and
        // being odd it is the page across.
        const QString acc = QString::fromLatin1(accounts[i / 2]);
        EXPECT_TRUE(p.contains("Reporte de movimientos")) << "the page header on every page";
        EXPECT_TRUE(p.contains(QStringLiteral("Página %1 de 6").arg(i + 1)));
        const bool across = i % 2 == 1;
        // Comparing contains with the flag checks both ways: descriptions and totals must be
        // missing on the pages across, the amounts and their heading on the others.
        EXPECT_EQ(p.contains("línea 10 de " + acc), !across) << p.toStdString();
        EXPECT_EQ(p.contains("Importe"), across);
        EXPECT_EQ(p.contains("10.00"), across);
        EXPECT_EQ(p.contains("Total cuenta " + acc + ": 55.00"), !across);
    }
    // The preview shows the same pages.
    EXPECT_EQ(dw->modify("datawindow.print.preview=yes"), "");
    EXPECT_EQ(dw->pageCount(), 6);
    // The command answers the first row of the page reached. Page 2 continues page 1 across the
    // paper, so that is still row 1.
    EXPECT_EQ(dw->scrollNextPage(), 1);
    EXPECT_EQ(dw->page(), 2);
    const QString first = dw->describe("datawindow.firstrowonpage");
    EXPECT_EQ(dw->describe(QStringLiteral("Evaluate('page()', %1)").arg(first)), "2")
        << "the page line reads the page shown";
}

TEST_F(Report, LongGroupsRunOverPagesWithHeadersOnEach) {
    load(40, false);
    ASSERT_EQ(dw->saveAs(pdf(), SaveAsType::PDF), 1);
    const QStringList pages = pdfPages(pdf());
    const int n = dw->pageCount();
    ASSERT_GT(n, 2);
    ASSERT_EQ(pages.size(), n);
    for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(pages[i].contains("Reporte de movimientos"));
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(n)));
    }
    // Every line is printed exactly once over all pages.
    const QString all = pages.join("\n");
    EXPECT_EQ(all.count("línea 40 de 2101"), 1);
    EXPECT_EQ(all.count("línea 1 de 1101"), 1);
    EXPECT_TRUE(pages.last().contains("Total general: 2,460.00"));
    // firstrowonpage of page 2 follows the last row of page 1.
    EXPECT_EQ(dw->pages().page(2).firstRow, dw->pages().page(1).lastRow + 1);
}

// Letter is 8.5 inches wide, which is 816 pixels at 96 dpi and 408 at zoom 50; the margin of 2
// allows for rounding.
TEST_F(Report, PreviewZoomScalesThePagesAndTracksTheFirstRow) {
    load(40, false);
    EXPECT_EQ(dw->modify("datawindow.print.preview=yes"), "");
    ASSERT_TRUE(dw->isPreview());
    const QRect full = dw->previewPageRect(1);
    EXPECT_NEAR(full.width(), 816, 2); // Letter at 96 dpi
    EXPECT_EQ(dw->modify("datawindow.print.preview.zoom=50"), "");
    const QRect half = dw->previewPageRect(1);
    EXPECT_NEAR(half.width(), full.width() / 2, 2);
    EXPECT_NEAR(half.height(), full.height() / 2, 2);
    // Scrolling to page 2 makes it the page shown.
    auto* area = qobject_cast<QAbstractScrollArea*>(dw->widget());
    // The distance between the tops of the two pages is the scroll value that brings page 2 up.
    // Both rectangles are asked after the zoom change, so the distance is in zoomed pixels.
    area->verticalScrollBar()->setValue(dw->previewPageRect(2).top() -
                                        dw->previewPageRect(1).top());
    EXPECT_EQ(dw->page(), 2);
    QImage shot(area->viewport()->size(), QImage::Format_ARGB32);
    area->viewport()->render(&shot);
    EXPECT_EQ(dw->describe("datawindow.firstrowonpage"),
              QString::number(dw->pages().page(2).firstRow));
}

TEST_F(Report, PageCommandsMoveThePreviewAndFirstRowOnPage) {
    load(40, false);
    dw->modify("datawindow.print.preview=yes datawindow.print.preview.zoom=30");
    const int n = dw->pageCount();
    ASSERT_GT(n, 2);
    auto firstRow = [&] { return dw->describe("datawindow.firstrowonpage").toLong(); };
    EXPECT_EQ(dw->scrollNextPage(), dw->pages().page(2).firstRow);
    EXPECT_EQ(dw->page(), 2);
    EXPECT_EQ(firstRow(), dw->pages().page(2).firstRow);
    // page() and pagecount() of the first row on the page, as the report windows ask them.
    EXPECT_EQ(dw->describe(QStringLiteral("Evaluate('page()', %1)").arg(firstRow())), "2");
    EXPECT_EQ(dw->describe(QStringLiteral("Evaluate('pagecount()', %1)").arg(firstRow())),
              QString::number(n));
    EXPECT_EQ(dw->scrollPriorPage(), 1);
    EXPECT_EQ(dw->scrollPriorPage(), 1) << "at the first page the preview stays";
    EXPECT_EQ(dw->page(), 1);
    // The last page can be reached even when several pages fit on the screen (zoom 30).
    EXPECT_EQ(dw->scrollLastPage(), dw->pages().page(n).firstRow);
    EXPECT_EQ(dw->page(), n);
    dw->scrollNextPage();
    EXPECT_EQ(dw->page(), n) << "at the last page the preview stays";
    EXPECT_EQ(dw->scrollFirstPage(), 1);
    // ScrollToRow moves the preview to the page of the row; beyond the rows, the last row.
    EXPECT_EQ(dw->scrollToRow(9999999), 1);
    // Compared with the page of the last row and not with n, since the totals after that row could
    // run on to a further page.
    EXPECT_EQ(dw->page(), dw->pages().pageOfRow(dw->rowCount()));
    EXPECT_EQ(dw->scrollToRow(1), 1);
    EXPECT_EQ(dw->page(), 1);
}

// The expression follows the fixed value after ~t and is evaluated for each page printed, so one
// header object shows on page 1 and not on pages 2 and 3.
TEST_F(Report, PageFunctionsInPropertyExpressionsFollowThePrintedPage) {
    load(10, true);
    // The report title only on the first page (it answered page 1 everywhere before).
    EXPECT_EQ(dw->modify("t_titulo.visible='1~tif(page() = 1, 1, 0)'"), "");
    ASSERT_EQ(dw->saveAs(pdf(), SaveAsType::PDF), 1);
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains("Reporte de movimientos"));
    EXPECT_FALSE(pages[1].contains("Reporte de movimientos"));
    EXPECT_FALSE(pages[2].contains("Reporte de movimientos"));
}

TEST_F(Report, PrintGoesToThePrintFileWithTheDocumentName) {
    load(5, true);
    dw->modify(
        QStringLiteral("datawindow.print.documentname='Movimientos' datawindow.print.filename='%1'")
            .arg(pdf()));
    EXPECT_EQ(dw->print(), 1);
    EXPECT_EQ(pdfPages(pdf()).size(), 3);
    // The print dialog cancelled prints nothing.
    QFile::remove(pdf());
    // The answer is set before print asks. The first file has been removed, so a file found
    // afterwards could come only from the cancelled print.
    dialogs.answerPrint(0);
    EXPECT_EQ(dw->print(true, true), 0);
    EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(Report, PdfToAFolderThatDoesNotExistFails) {
    load(2, false);
    EXPECT_EQ(dw->saveAs(dir.filePath("no/existe/x.pdf"), SaveAsType::PDF), -1);
}

TEST_F(Report, CreatedLineDrawsInItsBandAndDestroyRemovesIt) {
    load(2, false);
    EXPECT_EQ(dw->modify("create line(band=detail x1='0' y1='2' x2='2000' y2='2' name=l_nueva "
                         "pen.color='255')"),
              "");
    const int oi = dw->store().definition().objectIndex("l_nueva");
    ASSERT_GE(oi, 0);
    // The new object has to reach both the definition, which gives its index, and the renderer's
    // list for the band.
    const auto detail = dw->renderer().objectsOf("detail");
    EXPECT_NE(std::find(detail.begin(), detail.end(), oi), detail.end());
    EXPECT_EQ(dw->modify("destroy l_nueva"), "");
    EXPECT_LT(dw->store().definition().objectIndex("l_nueva"), 0);
    // After the destroy the search goes by name, since an index taken earlier could now belong to
    // another object.
    for (int i : dw->renderer().objectsOf("detail"))
        EXPECT_NE(dw->renderer().object(i)->name, "l_nueva");
}

} // namespace
} // namespace rt
