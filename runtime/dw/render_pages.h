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
    long firstRow = 0;
    long lastRow = 0;
};

// Lays the bands of a data store onto pages and draws those pages: the screen preview, the
// printer and PDF files all draw through here, so what is previewed is what prints.
class PageRenderer {
public:
    explicit PageRenderer(Renderer& renderer);

    const PageSetup& setup() const { return setup_; }
    void setSetup(const PageSetup& s) { setup_ = s; }
    // Lays out every page again; answers the page count (at least 1).
    int paginate();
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
    Renderer& r_;
    PageSetup setup_;
    std::vector<RenderPage> pages_;
};

} // namespace rt
