#pragma once

#include <vector>

#include <QMarginsF>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include "runtime/dw/render.h"

class QPagedPaintDevice;
class QPainter;

namespace rt {

class CrosstabLayout;
class DataStore;

// The bands of every row in reading order: group headers where a group starts, the detail,
// group trailers where a group ends, the summary after the last row. The screen of a grouped
// data window and the printed pages both walk this.
struct BandItem {
    QString band;
    long row = 0;
    int newPageLevel = 0; // a group header whose group starts on a new page
};
std::vector<BandItem> bandSequence(Renderer& r, bool withSummary = true);
// The bands of rows from..to of the `rows` there are (a row ends its groups only when a later
// row starts others, or it is the last of `rows`); the summary only when asked.
std::vector<BandItem> bandSequence(Renderer& r, long from, long to, long rows, bool withSummary);

// Paper, orientation and margins from the datawindow.print.* properties.
struct PageSetup {
    QPageSize pageSize = QPageSize(QPageSize::Letter);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins; // pixels at 96 dpi
    static PageSetup fromStore(DataStore& ds);
    QSizeF sizePx() const; // oriented
};

struct RenderPage {
    std::vector<PlacedBand> bands;
    // The rows on the page: source rows, or a crosstab's lines (1 is its first line after the
    // heading, the totals line the last), as its screen and its scrolling count them.
    long firstRow = 0;
    long lastRow = 0;
    // A page of content wider than the paper holds the part [from, to) of it, after the
    // `keys` repeated at its left (a crosstab's row keys); to == 0: the whole width.
    double from = 0, to = 0, keys = 0;
};

// Lays the bands of a data store onto pages and draws those pages: the screen preview, the
// printer and PDF files all draw through here, so what is previewed is what prints.
class PageRenderer {
public:
    explicit PageRenderer(Renderer& renderer);

    const PageSetup& setup() const { return setup_; }
    void setSetup(const PageSetup& s) { setup_ = s; }
    // Lays out every page again (after the rest of a retrieval still arriving has been read);
    // answers the page count (at least 1).
    int paginate();
    // Pages laid out as rows arrive: begin() drops them, extend() lays out the pages that the
    // rows read so far complete (every row they show and every total they print is in), all of
    // them once the retrieval has ended. A row waits for the row after it (that decides its
    // group trailers); a group whose total shows outside its trailer waits for its last row.
    void begin();
    void extend(long rowsRead, bool ended);
    // Every page is laid out: the count is known.
    bool isComplete() const { return complete_; }
    // Pages laid out so far (0 while no page is complete yet).
    int pageCount() const { return int(pages_.size()); }
    const RenderPage& page(int n) const; // 1-based
    int pageOfRow(long row) const;       // 0 when the row is on no page
    QSizeF pageSizePx() const { return setup_.sizePx(); }

    // Draws page n in page pixels (96 dpi) onto a painter already scaled by the caller.
    void paintPage(QPainter& p, int n);
    // Prints pages from..to (0 = all) onto a printer or PDF writer; 1 or -1.
    int printTo(QPagedPaintDevice& device, int from = 0, int to = 0);
    // A PDF of every page with selectable text; 1 or -1.
    int savePdf(const QString& path, const QString& title = {});

private:
    // Rows whose pages may be laid out while the retrieval goes on.
    long settledRows(long rowsRead);
    void place(const BandItem& item);
    void finishPage();
    // Content wider than the paper continues on further pages, each page down followed by
    // the pages across that hold the rest of its width.
    void splitAcross();
    void paintAcross(QPainter& p, const RenderPage& pg, const PlacedBand& b,
                     const RenderOptions& o);

    Renderer& r_;
    PageSetup setup_;
    std::vector<RenderPage> pages_;
    // Laying out: the page being filled, where the next band goes, the next row to place.
    RenderPage open_;
    double y_ = 0, top_ = 0, limit_ = 0, headerH_ = 0, footerH_ = 0;
    bool hasContent_ = false;
    const CrosstabLayout* xt_ = nullptr; // the crosstab whose heading tops every page
    bool started_ = false;
    bool complete_ = false;
    long nextRow_ = 1;
    double squeeze_ = 1; // of a page header or footer on pages across
};

} // namespace rt
