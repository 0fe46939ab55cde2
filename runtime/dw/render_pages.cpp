/*
 * Lays the rows of a datastore out on pages and draws those pages on a painter, printer or PDF.
 * The rows become an ordered list of bands, which are placed from top to bottom, closing a page
 * when the next band doesn't fit. Layout can proceed in steps while rows are still being read:
 * begin() resets it, extend() adds the settled rows, and the last extend() closes the final page.
 * Only then are pages too wide for the paper cut into parts. Painting reads the stored band
 * positions and doesn't lay anything out again.
 */
#include "runtime/dw/render_pages.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include "runtime/dw/crosstab.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/render_graph.h"
#include "runtime/dw/render_pdf.h"
#include "runtime/ui/units.h"

namespace rt {

std::vector<BandItem> bandSequence(Renderer& r, bool withSummary) {
    const long n = r.store().rowCount();
    return bandSequence(r, 1, n, n, withSummary);
}

// Lists the bands for rows `from` to `to` out of n: group headers from the outermost level in, the
// detail, then trailers from the innermost level out. Successive ranges can be joined, because a
// group begun before `from` doesn't get its header again.
std::vector<BandItem> bandSequence(Renderer& r, long from, long to, long n, bool withSummary) {
    DataStore& ds = r.store();
    const int levels = r.groupCount();
    std::vector<BandItem> out;
    out.reserve(size_t(std::max<long>(0, to - from + 1)) + 8);
    const size_t nl = static_cast<size_t>(levels);
    std::vector<std::vector<long>> starts(nl);
    std::vector<size_t> next(nl, 0);
    std::vector<bool> hasHeader(nl), hasTrailer(nl), newPage(nl);
    for (int l = 0; l < levels; ++l) {
        starts[size_t(l)] = ds.groupStarts(l + 1);
        const auto& s = starts[size_t(l)];
        // Each level keeps a cursor into its sorted start rows. With starts 1, 5, 9 and `from` at
        // 6, it begins at the third, 9.
        next[size_t(l)] = size_t(std::lower_bound(s.begin(), s.end(), from) - s.begin());
        hasHeader[size_t(l)] = r.bandHeight(QStringLiteral("header.%1").arg(l + 1)) > 0;
        hasTrailer[size_t(l)] = r.bandHeight(QStringLiteral("trailer.%1").arg(l + 1)) > 0;
        newPage[size_t(l)] = ds.definition().groups[size_t(l)].newPage;
    }
    const QString detail = QStringLiteral("detail");
    for (long row = from; row <= to; ++row) {
        for (int l = 0; l < levels; ++l) {
            auto& s = starts[size_t(l)];
            size_t& k = next[size_t(l)];
            while (k < s.size() && s[k] < row)
                ++k;
            // The level is stored plus one so that 0 can mean no page break. Row 1 never asks for
            // one, since nothing comes before it.
            if (k < s.size() && s[k] == row) {
                if (hasHeader[size_t(l)])
                    out.push_back({QStringLiteral("header.%1").arg(l + 1), row,
                                   newPage[size_t(l)] && row > 1 ? l + 1 : 0});
                else if (newPage[size_t(l)] && row > 1)
                    out.push_back({QString(), row, l + 1}); // a bare page break
            }
        }
        out.push_back({detail, row, 0});
        for (int l = levels - 1; l >= 0; --l) {
            const auto& s = starts[size_t(l)];
            // A copy of the cursor is advanced, because the header step of the next row still
            // relies on the original.
            size_t k = next[size_t(l)];
            if (k < s.size() && s[k] <= row)
                ++k; // the first start after this row
            // A group ends where the next one starts, or at row n. With starts 1 and 4, the
            // trailer follows row 3. When only a part is listed, n lies beyond `to`, so the last
            // group stays open.
            const bool ends = row == n || (k < s.size() && s[k] == row + 1);
            if (ends && hasTrailer[size_t(l)])
                out.push_back({QStringLiteral("trailer.%1").arg(l + 1), row, 0});
        }
    }
    if (withSummary && r.bandHeight(QStringLiteral("summary")) > 0)
        out.push_back({QStringLiteral("summary"), n, 0});
    return out;
}

PageSetup PageSetup::fromStore(DataStore& ds) {
    PageSetup s;
    const auto& p = ds.definition().props;
    auto prop = [&](const char* key, const char* def) {
        return p.value(QString::fromLatin1(key), QString::fromLatin1(def)).trimmed();
    };
    if (prop("print.orientation", "0") == QLatin1String("1"))
        s.orientation = QPageLayout::Landscape;
    // Sizes not listed here, and text that isn't a number, give Letter.
    switch (prop("print.paper.size", "0").toInt()) {
    case 5:
        s.pageSize = QPageSize(QPageSize::Legal);
        break;
    case 9:
        s.pageSize = QPageSize(QPageSize::A4);
        break;
    default:
        s.pageSize = QPageSize(QPageSize::Letter);
        break;
    }
    // Horizontal and vertical margins are converted separately, each by the function for its
    // direction.
    s.margins = QMarginsF(unitsToPixelsX(prop("print.margin.left", "110").toInt()),
                          unitsToPixelsY(prop("print.margin.top", "96").toInt()),
                          unitsToPixelsX(prop("print.margin.right", "110").toInt()),
                          unitsToPixelsY(prop("print.margin.bottom", "96").toInt()));
    return s;
}

// Converts points to pixels at 96 per inch: Letter, 612 by 792 points, becomes 816 by 1056, or
// 1056 by 816 in landscape.
QSizeF PageSetup::sizePx() const {
    const QSizeF pt = pageSize.size(QPageSize::Point);
    const QSizeF size(pt.width() * 96.0 / 72.0, pt.height() * 96.0 / 72.0);
    return orientation == QPageLayout::Landscape ? size.transposed() : size;
}

PageRenderer::PageRenderer(Renderer& renderer) : r_(renderer) {}

// The fetch is finished first so that rowsRead() covers every row when the single extend() is told
// the data has ended.
int PageRenderer::paginate() {
    r_.store().finishFetch();
    begin();
    extend(r_.store().rowsRead(), true);
    return pageCount();
}

void PageRenderer::begin() {
    pages_.clear();
    open_ = RenderPage();
    started_ = false;
    complete_ = false;
    hasContent_ = false;
    nextRow_ = 1;
}

// Gives the last row whose bands can no longer change as more rows arrive. The newest row is held
// back, because only the next row shows whether a group ends after it.
long PageRenderer::settledRows(long rowsRead) {
    const int level = r_.completeGroupLevel();
    if (level == 0 || rowsRead < 1)
        return 0;
    long settled = rowsRead - 1;
    // A positive level holds back the whole group of the newest row: with 50 rows read and that
    // group starting at 41, rows up to 40 are settled. A negative level would allow 49.
    if (level > 0)
        settled = std::min(settled, r_.store().groupRange(level, rowsRead).first - 1);
    return std::max(0L, settled);
}

void PageRenderer::finishPage() {
    // Page header and footer on every page, showing the page's first and last rows (a
    // crosstab's rows are its lines, not source rows: its bands show the first source row).
    const long rows = r_.store().rowsRead();
    // A page without details falls back to row 1, or to 0 when the store is empty.
    const long first = open_.firstRow && !xt_ ? open_.firstRow : std::min<long>(1, rows);
    const long last = open_.lastRow && !xt_ ? open_.lastRow : first;
    // The header goes in front of the bands already placed, because bands are painted in list
    // order.
    if (headerH_ > 0)
        open_.bands.insert(open_.bands.begin(), PlacedBand{QStringLiteral("header"), first,
                                                           setup_.margins.top(), headerH_});
    if (footerH_ > 0)
        open_.bands.push_back({QStringLiteral("footer"), last, limit_, footerH_});
    // The open page has been moved from, so it is replaced with a new one before anything else is
    // placed.
    pages_.push_back(std::move(open_));
    open_ = RenderPage();
    y_ = top_;
    hasContent_ = false;
}

// Puts one band at the current height, starting a new page first if needed. The heights it uses
// are set by the first extend().
void PageRenderer::place(const BandItem& item) {
    // A break on a page that is still empty is ignored, which avoids blank pages.
    if (item.newPageLevel && hasContent_)
        finishPage();
    // An item with no band name exists only for the break just handled.
    if (item.band.isEmpty())
        return;
    const double h = r_.bandHeightAt(item.band, item.row);
    // With the limit at 900 and the position at 880, a band 30 high moves to a new page. A band
    // taller than a whole page is still placed on an empty one, since breaking again wouldn't
    // help.
    if (y_ + h > limit_ && hasContent_)
        finishPage();
    if (xt_ && !hasContent_) {
        open_.bands.push_back({QStringLiteral("crosstab"), 0, y_, xt_->lineHeight()});
        y_ += xt_->lineHeight();
    }
    open_.bands.push_back({item.band, item.row, y_, h});
    // The rows a page holds: the source rows of its details, or the lines of a crosstab.
    if (item.band == QLatin1String("detail") || item.band == QLatin1String("crosstab")) {
        // Zero means no row yet. The pair forms the row range that pageOfRow() searches.
        if (!open_.firstRow)
            open_.firstRow = item.row;
        open_.lastRow = item.row;
    }
    y_ += h;
    hasContent_ = true;
}

// May be called repeatedly with a growing row count and `ended` false, then once with it true.
// Calls after that do nothing.
void PageRenderer::extend(long rowsRead, bool ended) {
    if (complete_)
        return;
    // Only the rows read are looked at: nothing here reads the rest.
    DataStore::PartialView partial(r_.store());
    // Measured once, on the first call. The body runs from below the header to above the footer: a
    // page 1056 high with margins of 40 and a footer of 30 has its limit at 986.
    if (!started_) {
        started_ = true;
        const QSizeF size = setup_.sizePx();
        headerH_ = r_.bandHeight(QStringLiteral("header"));
        footerH_ = r_.bandHeight(QStringLiteral("footer"));
        top_ = setup_.margins.top() + headerH_;
        limit_ = size.height() - setup_.margins.bottom() - footerH_;
        y_ = top_;
    }
    // A graph presentation prints its graphs on one page, not the rows; a crosstab prints its
    // own lines, the heading line again at the top of every page. Both need every row.
    const bool graph = r_.style() == QLatin1String("graph");
    const bool whole = graph || r_.style() == QLatin1String("crosstab");
    if (whole && !ended)
        return;
    xt_ = ended ? r_.crosstab() : nullptr;
    if (const CrosstabLayout* xt = xt_) {
        for (int line = 1; line < xt->lineCount(); ++line)
            place({QStringLiteral("crosstab"), line, 0});
        if (r_.bandHeight(QStringLiteral("summary")) > 0)
            place({QStringLiteral("summary"), rowsRead, 0});
    } else if (!graph) {
        const long settled = ended ? rowsRead : settledRows(rowsRead);
        // Only rows that became settled since the last call are placed, so pages already laid out
        // stay as they are.
        if (settled >= nextRow_) {
            for (const BandItem& item : bandSequence(r_, nextRow_, settled, rowsRead, ended))
                place(item);
            nextRow_ = settled + 1;
        } else if (ended) {
            // Running from 1 to 0 visits no row, so an empty store still gets its summary.
            for (const BandItem& item : bandSequence(r_, 1, 0, rowsRead, true))
                place(item);
        }
    }
    if (!ended)
        return;
    // The last page is closed here, and a report without content still gets one page.
    if (hasContent_ || pages_.empty())
        finishPage();
    // Splitting replaces the list of pages and shifts their numbers, so it waits until all of them
    // exist.
    splitAcross();
    complete_ = true;
}

// Cuts pages wider than the paper into parts that print one after the other. If everything fits,
// the pages are left unchanged.
void PageRenderer::splitAcross() {
    squeeze_ = 1;
    if (r_.style() == QLatin1String("graph"))
        return;
    const QSizeF size = setup_.sizePx();
    const double printed = size.width() - setup_.margins.left() - setup_.margins.right();
    // What prints today: everything up to the paper's edge (the right margin too).
    const double paper = size.width() - setup_.margins.left();
    auto isPageBand = [](const QString& band) {
        return band == QLatin1String("header") || band == QLatin1String("footer");
    };
    // The columns: the objects of the bands the rows print in and their headings. The rest of
    // a page header or footer (title, company, page number) is narrowed to the printed width.
    std::vector<std::pair<double, double>> spans;
    double width = 0, rest = 0;
    for (const RenderObject& o : r_.objects()) {
        if (o.band == QLatin1String("foreground") || o.band == QLatin1String("background"))
            continue;
        // Header and footer objects that aren't column headings don't count towards the width to
        // cut; their right edge is used for squeezing.
        if (isPageBand(o.band) && !r_.isColumnHeading(o.index)) {
            rest = std::max(rest, o.rect.right());
            continue;
        }
        spans.emplace_back(o.rect.left(), o.rect.right());
        width = std::max(width, o.rect.right());
    }
    const CrosstabLayout* xt = xt_;
    if (xt)
        width = std::max(width, xt->width());
    if (width <= paper + 0.5 || printed < 50)
        return;
    // The parts across: [from, to) of the content, each after the keys it repeats.
    struct Part {
        double from, to, keys;
    };
    std::vector<Part> parts;
    if (xt) {
        // Cut between column keys; the row keys head every part.
        const double keys = xt->keysWidth(), column = xt->columnWidth();
        // With 700 printed, keys of 100 and columns of 80, 7 columns fit. The first part runs from
        // 0 to 660 and contains the keys itself; the second runs from 660 to 1220 and repeats
        // them. At least one column is taken, so the loop always advances.
        const int per = std::max(1, int((printed - keys) / column));
        const int columns = xt->crosstab().columnCount() + 1; // and the totals
        for (int c = 0; c < columns; c += per) {
            const double from = c == 0 ? 0 : keys + c * column;
            const double to = c + per >= columns ? width : keys + (c + per) * column;
            parts.push_back({from, to, c == 0 ? 0 : keys});
        }
    } else {
        // Cut where no column is cut through; an object wider than a page is shared out.
        for (double from = 0; from < width - 0.5;) {
            // With 600 printed and columns at 0-250, 260-500 and 510-700, the furthest edge within
            // reach that cuts nothing is 510. The second part then runs from 510 to 700.
            const double limit = from + printed;
            double cut = limit;
            if (limit < width) {
                auto through = [&](double x) {
                    for (const auto& [l, r] : spans)
                        if (r - l < printed && l < x - 0.5 && r > x + 0.5)
                            return true;
                    return false;
                };
                // An edge must lie more than a pixel past the start, so each part moves forward.
                // If there is none, the cut is made at the full printed width.
                double best = 0;
                for (const auto& [l, r] : spans)
                    for (double x : {l, r})
                        if (x > from + 1 && x <= limit && x > best && !through(x))
                            best = x;
                if (best > 0)
                    cut = best;
            } else {
                cut = width;
            }
            parts.push_back({from, cut, 0});
            from = cut;
        }
    }
    if (parts.size() < 2)
        return;
    // A title reaching 900 on a printed width of 600 is narrowed by a factor of two thirds.
    if (rest > printed)
        squeeze_ = printed / rest;
    std::vector<RenderPage> across;
    across.reserve(pages_.size() * parts.size());
    // The parts of one page follow each other before the next page starts, so a row's columns are
    // on consecutive pages.
    for (const RenderPage& pg : pages_)
        for (const Part& part : parts) {
            RenderPage copy = pg;
            copy.from = part.from;
            copy.to = part.to;
            copy.keys = part.keys;
            across.push_back(std::move(copy));
        }
    pages_ = std::move(across);
}

// Page headers and footers are painted in two passes: first everything but the column headings,
// narrowed and repeated on each part, then the headings cut like the columns below them.
void PageRenderer::paintAcross(QPainter& p, const RenderPage& pg, const PlacedBand& b,
                               const RenderOptions& o) {
    const bool pageBand = b.band == QLatin1String("header") || b.band == QLatin1String("footer");
    if (pageBand) {
        RenderOptions rest = o;
        rest.part = RenderOptions::Part::Rest;
        rest.squeeze = squeeze_;
        r_.paintBand(p, b, rest);
    }
    // The repeated keys at the left, then the part's own columns after them.
    auto region = [&](double from, double to, double at) {
        // Content from `from` to `to` is shown starting at `at`. For a part from 660 after keys of
        // 100, the offset is 560, which brings 660 to 100.
        RenderOptions c = o;
        c.part = pageBand ? RenderOptions::Part::Headings : RenderOptions::Part::All;
        c.from = from;
        c.to = to;
        c.xOffset = from - at;
        p.save();
        // The clip is a pixel wider on each side so that borders on the edge stay visible, and it
        // is intersected so an outer clip still holds.
        p.setClipRect(QRectF(at - 1, b.y - 1, to - from + 2, b.height + 2), Qt::IntersectClip);
        r_.paintBand(p, b, c);
        p.restore();
    };
    if (pg.keys > 0)
        region(0, pg.keys, 0);
    region(pg.from, pg.to, pg.keys);
}

// Pages count from 1. A number out of range gives a shared empty page, so the reference is always
// valid.
const RenderPage& PageRenderer::page(int n) const {
    static const RenderPage empty;
    return n >= 1 && n <= int(pages_.size()) ? pages_[size_t(n - 1)] : empty;
}

// Returns 0 when no page holds the row. For a page split across, the first part is the one found.
int PageRenderer::pageOfRow(long row) const {
    // A crosstab has fewer lines than source rows: a row beyond them is on the last line's page.
    if (xt_)
        for (auto it = pages_.rbegin(); it != pages_.rend(); ++it)
            if (it->lastRow) {
                row = std::min(row, it->lastRow);
                break;
            }
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].firstRow && row >= pages_[i].firstRow && row <= pages_[i].lastRow)
            return int(i) + 1;
    return 0;
}

void PageRenderer::paintPage(QPainter& p, int n) {
    const RenderPage& pg = page(n);
    // Until every page is laid out the count shows as pending.
    r_.setPage(n, pageCount(), !complete_);
    // page() and pagecount() in property expressions answer the page being drawn.
    DataStore& ds = r_.store();
    // The callbacks are set aside and have to be put back at the end, because the store is shared
    // and the replacements are valid only for this page.
    auto savedPage = std::move(ds.onPageOfRow);
    auto savedCount = std::move(ds.onPageCount);
    // Here -1 stands for a count not known yet.
    const long count = complete_ ? pageCount() : -1;
    ds.onPageOfRow = [n](long) { return long(n); };
    ds.onPageCount = [count] { return count; };
    RenderOptions o;
    o.screen = false;
    p.save();
    // Only the left margin is added, since band positions already include the top one.
    p.translate(setup_.margins.left(), 0);
    // A right bound above zero marks a page made by splitAcross().
    for (const PlacedBand& b : pg.bands)
        if (pg.to > 0)
            paintAcross(p, pg, b, o);
        else
            r_.paintBand(p, b, o);
    // No detail bands were placed for this style, so its graphs are drawn directly below the
    // header, over half the height of the paper.
    if (r_.style() == QLatin1String("graph")) {
        const QSizeF size = setup_.sizePx();
        const QRectF area(0, setup_.margins.top() + r_.bandHeight(QStringLiteral("header")),
                          size.width() - setup_.margins.left() - setup_.margins.right(),
                          size.height() / 2);
        for (const RenderObject& g : r_.objects())
            if (g.type == QLatin1String("graph"))
                paintGraph(p, r_, g.index, area);
    }
    p.restore();
    r_.setPage(1, 1, false);
    ds.onPageOfRow = std::move(savedPage);
    ds.onPageCount = std::move(savedCount);
}

// Prints pages `from` to `to` and returns 1, or -1 on failure. A `to` of zero or less means the
// last page, and finished pages are reused.
int PageRenderer::printTo(QPagedPaintDevice& device, int from, int to) {
    if (pages_.empty() || !complete_)
        paginate();
    from = std::max(1, from);
    to = to <= 0 ? pageCount() : std::min(to, pageCount());
    device.setPageSize(setup_.pageSize);
    device.setPageOrientation(setup_.orientation);
    // The device margins are zero because paintPage() applies the margins itself; otherwise they
    // would count twice.
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p;
    if (!p.begin(&device))
        return -1;
    // Page pixels are 96 dpi; the device draws at its own resolution.
    const double scale = device.logicalDpiX() / 96.0;
    for (int n = from; n <= to; ++n) {
        // Beginning the painter already opens the first page, so a new one is requested only from
        // the second on.
        if (n > from && !device.newPage()) {
            p.end();
            return -1;
        }
        p.save();
        // On a device of 600 dots per inch the scale is 6.25. It is set inside save and restore so
        // that it doesn't build up from page to page.
        p.scale(scale, scale);
        paintPage(p, n);
        p.restore();
    }
    return p.end() ? 1 : -1;
}

// Pages are always laid out again here, unlike in printTo(), and drawn without scaling. Returns 1,
// or -1 on failure.
int PageRenderer::savePdf(const QString& path, const QString& title) {
    PdfDevice pdf(path, setup_.pageSize, setup_.orientation);
    if (!pdf.isOpen())
        return -1;
    pdf.setCreator(QStringLiteral("torvenpc"));
    pdf.setTitle(title);
    paginate();
    QPainter p;
    if (!p.begin(&pdf))
        return -1;
    for (int n = 1; n <= pageCount(); ++n) {
        if (n > 1)
            pdf.newPage();
        p.save();
        paintPage(p, n);
        p.restore();
    }
    // The painter must be ended before the document is finished, since it is still drawing on the
    // device.
    p.end();
    // Success also requires a file on disk that isn't empty.
    return pdf.finish() && QFileInfo(path).size() > 0 ? 1 : -1;
}

} // namespace rt
