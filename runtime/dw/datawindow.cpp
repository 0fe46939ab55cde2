/*
 * Shows a data store in one of two layouts: lines on the screen, or the pages of a print preview
 * when print.preview is on. Signals of the store mark the layouts stale; ensureLines() and pages()
 * rebuild them when something next asks. While a preview's rows are still arriving, painting and
 * scrolling work under a PartialView with pagesReady(), whereas pageCount(), printing and saving
 * read every row first. Events reach the scripts through raise(), many of them from the hooks set
 * on the store. Positions are pixels of the viewport, turned into units only for the mouse events.
 */
#include "runtime/dw/datawindow.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>

#include "runtime/db/db_status.h"
#include "runtime/dw/crosstab.h"
#include "runtime/dw/datastore_p.h"
#include "runtime/dw/datawindow_view.h"
#include "runtime/dw/export_text.h"
#include "runtime/dw/render.h"
#include "runtime/dw/render_graph.h"
#include "runtime/dw/render_pages.h"
#include "runtime/ui/dialog_service.h"
#include "runtime/ui/units.h"

namespace rt {

namespace {

// The same gap stands above the first page, left of the pages and below the last one;
// previewPageRect(), updateScrollBars() and showPage() must agree on it.
constexpr int kPageGap = 16;   // pixels between preview pages
constexpr int kRulerSize = 18; // preview rulers

// A script that answers null counts as 0, the code that lets the default go on.
int answer(const Value& v) {
    return v.isNull() ? 0 : v.toInt();
}

// Properties are texts: yes, 1 and true hold in either case and with blanks around them; anything
// else, an empty text too, is no.
bool yes(const QString& v) {
    const QString t = v.trimmed().toLower();
    return t == QLatin1String("yes") || t == QLatin1String("1") || t == QLatin1String("true");
}

} // namespace

// The renderer is built on the store and the page renderer on the renderer. Members are
// initialised in the order the class declares them, so ds_, renderer_ and pages_ have to be
// declared in that order.
DataWindow::DataWindow(QWidget* parent)
    : Object(parent), ds_(std::make_unique<DataStore>()),
      renderer_(std::make_unique<Renderer>(*ds_)),
      pages_(std::make_unique<PageRenderer>(*renderer_)) {
    setClassName(QStringLiteral("datawindow"));
    view_ = new DataWindowView(this, parent);
    // With this as context, a connection ends when either side is destroyed.
    QObject::connect(ds_.get(), &DataStore::definitionChanged, this,
                     [this] { definitionChanged(); });
    QObject::connect(ds_.get(), &DataStore::propertiesChanged, this,
                     [this] { propertiesChanged(); });
    QObject::connect(ds_.get(), &DataStore::rowsChanged, this, [this] { rowsChanged(); });
    QObject::connect(ds_.get(), &DataStore::rowsArrived, this, [this] { rowsArrived(); });
    QObject::connect(ds_.get(), &DataStore::fetchEnded, this, [this] { fetchEnded(); });
    QObject::connect(ds_.get(), &DataStore::itemChanged, this, [this](long, int) {
        // Only a mark: a script that sets many items pays for one new page layout, when the pages
        // are next asked for.
        pagesDirty_ = true;
        renderer_->rowsChanged();
        linesDirty_ = true; // a group value may have changed
        // An edit control holding typed text that is not accepted yet is left as it is.
        if (editor_ && !editDirty_)
            placeEditor();
        if (view_ && redraw_)
            view_->viewport()->update();
    });
    installHooks();
}

// The editor and the view are told to let go before they can call back into a half-destroyed
// object. The view also belongs to its parent widget: when that one deleted it first, view_ is
// already empty, which is why the methods here test it before use.
DataWindow::~DataWindow() {
    if (editor_)
        editor_->detach();
    if (view_) {
        view_->detach();
        delete view_.data();
    }
}

QWidget* DataWindow::widget() const {
    return view_.data();
}

// Turns the store's callbacks into events of this object, with row numbers and counts narrowed to
// int for the script. The lambdas capture this; the store that holds them is owned here.
void DataWindow::installHooks() {
    ds_->onRetrieveStart = [this] { return answer(raise(QStringLiteral("retrievestart"), {})); };
    ds_->onRetrieveEnd = [this](long rows) {
        raise(QStringLiteral("retrieveend"), {Value(int(rows))});
    };
    ds_->onUpdateStart = [this] { return answer(raise(QStringLiteral("updatestart"), {})); };
    ds_->onUpdateEnd = [this](long ins, long upd, long del) {
        raise(QStringLiteral("updateend"), {Value(int(ins)), Value(int(upd)), Value(int(del))});
    };
    ds_->onAcceptText = [this] { return acceptText(); };
    // The script gets the error text and the SQL as they came; the box shows what userErrorText()
    // makes of the text. The script's answer goes back to the store unchanged.
    ds_->onDbError = [this](int code, const QString& text, const QString& sql, DwBuffer b,
                            long row) {
        const int rc =
            answer(raise(QStringLiteral("dberror"),
                         {Value(code), Value(text), Value(sql), Value(int(b)), Value(int(row))}));
        if (rc == 0)
            messageBox(QStringLiteral("Error de base de datos"), userErrorText(text),
                       Icon::StopSign);
        return rc;
    };
    // Evaluate('page()', row) in the preview answers the preview page of that row.
    ds_->onPageOfRow = [this](long row) -> long {
        if (!preview_)
            return 1;
        // 0 means that no page laid out holds the row; the answer is then 1.
        const int p = pages().pageOfRow(row);
        // A row printed on pages across too is on the one shown when that one holds it.
        if (p && view_) {
            // If a row is first found on page 3 and page 4 prints the same rows further across,
            // both pages have the same first row, so with page 4 in sight the answer is 4 and not
            // 3.
            const int shown = page();
            const RenderPage& pg = pages().page(shown);
            if (pg.to > 0 && pg.firstRow == pages().page(p).firstRow)
                return long(shown);
        }
        return p ? p : 1;
    };
    // While rows arrive only the drawing asks (everything else reads them all first): the
    // count is not known yet.
    ds_->onPageCount = [this]() -> long {
        // pageCount() itself reads every row, so the test for arriving rows has to come before it.
        return preview_ ? (ds_->isFetching() ? -1 : pageCount()) : 1;
    };
    // The row is scrolled into sight first because a cell's place depends on the scroll position.
    // The script runs last and finds the view already on the new row.
    ds_->onRowFocusChanged = [this](long row) {
        ensureVisible(row);
        placeEditor();
        raise(QStringLiteral("rowfocuschanged"), {Value(int(row))});
    };
}

// Events nest: a clicked script that moves the row raises rowfocuschanged inside its own call.
// Saving and restoring eventObject_ gives the outer script its own object back after the inner
// event.
Value DataWindow::raise(const QString& event, const Args& args, const DwObjectRef& dwo) {
    const DwObjectRef saved = eventObject_;
    eventObject_ = dwo;
    const Value v = callEvent(event, args);
    eventObject_ = saved;
    return v;
}

// An index without an object, such as the -1 of a click on empty ground, answers as the datawindow
// itself in the given band.
DwObjectRef DataWindow::refOf(int index, const QString& band) const {
    DwObjectRef ref;
    const RenderObject* o = renderer_->object(index);
    if (!o) {
        ref.name = QStringLiteral("datawindow");
        ref.type = QStringLiteral("datawindow");
        ref.band = band;
        return ref;
    }
    ref.name = o->name;
    ref.type = o->type;
    ref.band = o->band;
    ref.column = o->column;
    return ref;
}

// --- definition and rows -------------------------------------------------------------------

int DataWindow::setDataObject(const QString& name) {
    removeEditor();
    column_ = 0;
    return ds_->setDataObject(name);
}

int DataWindow::create(const QString& syntax, QString* error) {
    removeEditor();
    column_ = 0;
    return ds_->create(syntax, error);
}

// Repeats the reset of setDataObject() and create(), because the store can also get a new
// definition without passing through them.
void DataWindow::definitionChanged() {
    removeEditor();
    column_ = 0;
    propertiesChanged();
}

// Rereads the settings kept as members and ends in rowsChanged(), so any change of a property
// leads to a new layout. The renderer is invalidated first, since the steps below already ask it
// for objects and heights.
void DataWindow::propertiesChanged() {
    renderer_->invalidate();
    const auto& p = ds_->definition().props;
    preview_ = yes(p.value(QStringLiteral("print.preview"), QStringLiteral("no")));
    // Only a preview shows rows while more arrive; the screen's lines need them all.
    if (!preview_)
        ds_->finishFetch();
    // A text that is no number reads as 0 and becomes 10, and 1000 becomes 400. The scale must not
    // reach 0: objectAt() divides by it.
    zoom_ = std::clamp(p.value(QStringLiteral("print.preview.zoom"), QStringLiteral("100")).toInt(),
                       10, 400);
    rulers_ = yes(p.value(QStringLiteral("print.preview.rulers"), QStringLiteral("no")));
    pages_->setSetup(PageSetup::fromStore(*ds_));
    pagesDirty_ = true;
    rowsChanged();
}

// Marks both layouts stale, then brings the editor, the current column and the scroll ranges in
// line with the rows there are now.
void DataWindow::rowsChanged() {
    // The first slice of a retrieval in slices lands here too: nothing reads the rest.
    const DataStore::PartialView partial(*ds_);
    pagesDirty_ = true;
    renderer_->rowsChanged();
    linesDirty_ = true;
    // Typed text keeps the editor where it is unless its row no longer exists.
    if (editRow_ > ds_->rowCount() || (editor_ && !editDirty_))
        placeEditor();
    // Column 0 is what a new definition leaves; the first rows to appear make the first column in
    // tab order current.
    if (!column_ && ds_->rowCount() > 0) {
        const auto order = tabOrder();
        if (!order.empty())
            column_ = order.front();
        placeEditor();
    }
    if (view_ && redraw_) {
        // A preview's scroll range needs every page laid out: rows inserted or dropped one by
        // one (a report's steps, a hook's rows) lay them out once, not once per row.
        if (preview_)
            updateScrollBarsLater();
        else
            updateScrollBars();
        view_->viewport()->update();
    }
}

// Unlike rowsChanged(), this leaves pagesDirty_ alone: rows were only added at the end, so pages()
// extends the pages it has. Setting the mark would lay out every page again for each slice.
void DataWindow::rowsArrived() {
    renderer_->rowsChanged();
    linesDirty_ = true;
    if (!view_ || !redraw_)
        return;
    // The pages the new rows complete are laid out now; the screen is drawn again only when
    // one of them is in sight.
    const int before = pagesDirty_ ? 0 : pages_->pageCount();
    // With a whole layout pending, the old count says nothing and before is 0, so each page counts
    // as new. Going from 3 pages to 5, only pages 4 and 5 are tested against the viewport.
    const int after = pagesReady();
    updateScrollBarsLater();
    if (after == before)
        return;
    const QRect shown = view_->viewport()->rect();
    for (int n = before + 1; n <= after; ++n)
        if (previewPageRect(n).intersects(shown)) {
            view_->viewport()->update();
            return;
        }
}

void DataWindow::fetchEnded() {
    if (!view_ || !redraw_)
        return;
    // The page count is known now: the pages say it.
    pagesReady();
    updateScrollBarsLater();
    view_->viewport()->update();
}

// Gathers the requests of one pass of the event loop into a single update. The view is the timer's
// context, so nothing runs once it is gone; callers make sure there is a view.
void DataWindow::updateScrollBarsLater() {
    if (scrollBarsPending_)
        return;
    scrollBarsPending_ = true;
    QTimer::singleShot(0, view_.data(), [this] {
        // Cleared before the update, so that a request made during it is queued again and not
        // lost.
        scrollBarsPending_ = false;
        updateScrollBars();
    });
}

// The editor stands on a row that the retrieval is about to replace.
long DataWindow::retrieve(const QList<Value>& args) {
    removeEditor();
    return ds_->retrieve(args);
}

// Off the preview this is a plain retrieve(), as the screen's lines need every row. The answer
// differs with it: the rows of the first slice in a preview, the result of the whole retrieval
// otherwise.
long DataWindow::retrieveInSlices(const QList<Value>& args) {
    removeEditor();
    return preview_ ? ds_->retrieveInSlices(args) : ds_->retrieve(args);
}

int DataWindow::update(bool accept, bool resetFlags) {
    return ds_->update(accept, resetFlags);
}

long DataWindow::insertRow(long beforeRow) {
    return ds_->insertRow(beforeRow);
}

// Row 0 means the current row, so it takes the editor away as well. Afterwards the editor is
// placed again whatever the answer, because a refused delete leaves the row there.
int DataWindow::deleteRow(long row) {
    if (row == 0 || row == editRow_)
        removeEditor();
    const int rc = ds_->deleteRow(row);
    placeEditor();
    return rc;
}

int DataWindow::reset() {
    removeEditor();
    return ds_->reset();
}

int DataWindow::setItem(long row, const QString& col, const Value& v) {
    return setItem(row, ds_->columnNumber(col), v);
}

// The store's itemChanged signal spares an editor with typed text. Here the text is given up on
// purpose: the mark is cleared first and the editor placed again, but only when the store took the
// value.
int DataWindow::setItem(long row, int col, const Value& v) {
    const int rc = ds_->setItem(row, col, v);
    // A value set by code replaces what the edit control showed for that cell.
    if (rc == 1 && editor_ && row == editRow_ && col == editColumn_) {
        editDirty_ = false;
        placeEditor();
    }
    return rc;
}

// The test finds both the first and the last row on the page, in any case. Other requests skip the
// step, which can cost a layout.
QString DataWindow::describe(const QString& request) {
    // The rows on the page follow the view's scrolling, which the store does not see.
    if (request.contains(QLatin1String("rowonpage"), Qt::CaseInsensitive))
        noteFirstRowOnPage();
    return ds_->describe(request);
}

QString DataWindow::modify(const QString& text) {
    return ds_->modify(text);
}

int DataWindow::filter() {
    removeEditor();
    return ds_->filter();
}

int DataWindow::sort() {
    removeEditor();
    return ds_->sort();
}

// Selecting moves no line and changes no height, so a repaint is enough.
int DataWindow::selectRow(long row, bool select) {
    const int rc = ds_->selectRow(row, select);
    if (view_)
        view_->viewport()->update();
    return rc;
}

// PDF is the one type made from the laid-out pages; the store writes the others from its rows.
int DataWindow::saveAs(const QString& path, SaveAsType type, bool headings) {
    if (type != SaveAsType::PDF)
        return ds_->saveAs(path, type, headings);
    // Text still in the edit control is taken first so that the file holds it; when it is refused,
    // nothing is written.
    if (acceptText() != 1)
        return -1;
    ds_->finishFetch();
    pages_->setSetup(PageSetup::fromStore(*ds_));
    const QString title = ds_->definition().props.value(QStringLiteral("print.documentname"));
    pagesDirty_ = true;
    return pages_->savePdf(path, title);
}

// --- screen layout -------------------------------------------------------------------------

void DataWindow::ensureLines() const {
    if (linesDirty_)
        layoutLines();
}

// Fills lines_ and lineTops_, where lineTops_ has one entry more than lines_: the last is the
// total height. Lines of 20, 16 and 16 pixels give the tops 0, 20, 36, 52. In the plain layout
// both lists stay empty and positions are computed.
void DataWindow::layoutLines() const {
    // Cleared before the work, so that a call coming back to ensureLines() during the layout does
    // not start a second one.
    linesDirty_ = false;
    const DataObject& d = ds_->definition();
    lines_.clear();
    lineTops_.clear();
    // A crosstab shows its own lines (heading, rows, totals) in place of the source rows.
    if (const CrosstabLayout* xt = renderer_->crosstab()) {
        grouped_ = true;
        double y = 0;
        // The row of a crosstab line is its line number from 0, not a row of the store.
        for (int line = 0; line < xt->lineCount(); ++line) {
            lines_.push_back({QStringLiteral("crosstab"), line});
            lineTops_.push_back(y);
            y += xt->lineHeight();
        }
        lineTops_.push_back(y);
        return;
    }
    // Groups, and bands that size themselves per row, are laid out line by line.
    grouped_ = !d.groups.empty() || renderer_->hasAutosizeBand();
    // Plain detail rows share one height, so nothing has to be kept per row, however many there
    // are.
    if (!grouped_)
        return;
    double y = 0;
    for (const BandItem& item : bandSequence(*renderer_)) {
        if (item.band.isEmpty())
            continue;
        lines_.push_back({item.band, item.row});
        lineTops_.push_back(y);
        y += renderer_->bandHeightAt(item.band, item.row);
    }
    lineTops_.push_back(y);
}

long DataWindow::lineCount() const {
    ensureLines();
    if (grouped_)
        return long(lines_.size());
    return ds_->rowCount() + (renderer_->bandHeight(QStringLiteral("summary")) > 0 ? 1 : 0);
}

// Lines count from 0 and rows from 1. The index must lie within 0 and lineCount() - 1; in the
// grouped layout it goes straight into lines_.
DataWindow::Line DataWindow::lineAt(long i) const {
    ensureLines();
    if (grouped_)
        return lines_[size_t(i)];
    if (i < ds_->rowCount())
        return {QStringLiteral("detail"), i + 1};
    return {QStringLiteral("summary"), ds_->rowCount()};
}

// An index equal to lineCount() is allowed and gives the end of the last line; updateScrollBars()
// takes the total height that way.
double DataWindow::lineY(long i) const {
    ensureLines();
    if (grouped_)
        return lineTops_.empty() ? 0
                                 : lineTops_[size_t(std::clamp<long>(i, 0, long(lines_.size())))];
    return double(i) * renderer_->bandHeight(QStringLiteral("detail"));
}

double DataWindow::lineHeight(long i) const {
    ensureLines();
    if (grouped_ && i >= 0 && size_t(i) + 1 < lineTops_.size())
        return lineTops_[size_t(i) + 1] - lineTops_[size_t(i)];
    return renderer_->bandHeight(lineAt(i).band);
}

// Answers the nearest line for a position above or below all of them, and 0 when there are none,
// so callers test lineCount() first.
long DataWindow::lineOfY(double y) const {
    ensureLines();
    const long n = lineCount();
    if (n == 0)
        return 0;
    if (grouped_) {
        auto it = std::upper_bound(lineTops_.begin(), lineTops_.end() - 1, y);
        return std::clamp<long>(long(it - lineTops_.begin()) - 1, 0, n - 1);
    }
    const double h = renderer_->bandHeight(QStringLiteral("detail"));
    return std::clamp<long>(long(y / h), 0, n - 1);
}

// -1 when no detail line carries the row, as in a crosstab, whose lines belong to another band.
// With groups this searches from the first line, so its cost grows with the row.
long DataWindow::lineOfRow(long row) const {
    ensureLines();
    if (!grouped_)
        return row - 1;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].row == row && lines_[i].band == QLatin1String("detail"))
            return long(i);
    return -1;
}

double DataWindow::headerHeight() const {
    return renderer_->bandHeight(QStringLiteral("header"));
}

double DataWindow::footerHeight() const {
    return renderer_->bandHeight(QStringLiteral("footer"));
}

// Never negative: in a control smaller than its header and footer the body has height 0.
double DataWindow::bodyHeight() const {
    if (!view_)
        return 0;
    return std::max(0.0, view_->viewport()->height() - headerHeight() - footerHeight());
}

void DataWindow::updateScrollBars() {
    if (!view_)
        return;
    // Counting the lines asks for rowCount(), which would otherwise read the rows still to come.
    const DataStore::PartialView partial(*ds_);
    QScrollBar* v = view_->verticalScrollBar();
    QScrollBar* h = view_->horizontalScrollBar();
    const QSize vp = view_->viewport()->size();
    if (preview_) {
        // An empty preview keeps the range of one page.
        const int n = std::max(1, pagesReady());
        const QSizeF page = pages_->pageSizePx() * (zoom_ / 100.0);
        const int total =
            int(n * (page.height() + kPageGap)) + kPageGap + (rulers_ ? kRulerSize : 0);
        // Every page can be scrolled to the top, the last one too.
        const int lastTop = int((n - 1) * (page.height() + kPageGap));
        // Three pages 1000 pixels high in a view of 1500, without rulers: the total is 3 * 1016 +
        // 16 = 3064 and leaves 1564 to scroll, but page 3 starts 2032 down, so the range goes to
        // 2032.
        v->setRange(0, std::max({0, total - vp.height(), lastTop}));
        v->setPageStep(vp.height());
        v->setSingleStep(20);
        h->setRange(0, std::max(0, int(page.width()) + 2 * kPageGap - vp.width()));
        h->setPageStep(vp.width());
        return;
    }
    const long n = lineCount();
    const double total = lineY(n);
    // The vertical bar moves the body alone; header and footer stay in place and take no part in
    // the range.
    v->setRange(0, std::max(0, int(total - bodyHeight())));
    v->setPageStep(std::max(1, int(bodyHeight())));
    v->setSingleStep(std::max(1, int(renderer_->bandHeight(QStringLiteral("detail")))));
    h->setRange(0, std::max(0, int(renderer_->contentWidth()) - vp.width()));
    h->setPageStep(vp.width());
    h->setSingleStep(20);
}

void DataWindow::ensureVisible(long row) {
    if (view_ && preview_ && row >= 1) {
        // A row not laid out yet (still arriving) moves nothing.
        const DataStore::PartialView partial(*ds_);
        // The row is capped at the rows read, so that a number beyond the end leads to the last
        // page there is.
        const int p = pages().pageOfRow(std::min(row, ds_->rowsRead()));
        if (p)
            showPage(p);
        return;
    }
    if (!view_ || preview_ || row < 1)
        return;
    const long line = lineOfRow(row);
    if (line < 0)
        return;
    QScrollBar* v = view_->verticalScrollBar();
    // The ranges come first because a scroll bar clamps setValue() to its range: a row just
    // appended would lie beyond the old end.
    updateScrollBars();
    const double top = lineY(line), bottom = top + lineHeight(line);
    // A row taller than the body (as in a control not laid out yet) shows from its top: scrolled
    // to its bottom, the rows above it would stay hidden once the control has its size.
    if (top < v->value() || bottom - top > bodyHeight())
        v->setValue(int(top));
    else if (bottom > v->value() + bodyHeight())
        v->setValue(int(bottom - bodyHeight()));
}

long DataWindow::firstVisibleRow() const {
    if (!view_ || ds_->rowCount() == 0)
        return 0;
    const long first = lineOfY(view_->verticalScrollBar()->value());
    for (long i = first; i < lineCount(); ++i)
        if (const Line l = lineAt(i);
            l.band == QLatin1String("detail") || (l.band == QLatin1String("crosstab") && l.row > 0))
            return l.row;
    return ds_->rowCount();
}

long DataWindow::lastVisibleRow() const {
    if (!view_ || ds_->rowCount() == 0)
        return 0;
    // The last pixel of the body counts, not the first one after it: scrolled to 40 with a body of
    // 300, the line at 339 is taken.
    const long last = lineOfY(view_->verticalScrollBar()->value() + bodyHeight() - 1);
    // A crosstab line carries its line number, which can be higher than the number of rows.
    return std::min(ds_->rowCount(), lineAt(last).row);
}

// The cell's rectangle in the viewport: with a header of 30, a line top of 100 and a scroll
// position of 40, the line starts at 90. It is empty in a preview and for a row without a detail
// line.
QRect DataWindow::cellRect(long row, int column) {
    // objects() is called for its effect alone, before the column is looked up.
    const RenderObject* o = (renderer_->objects(), renderer_->columnObject(column));
    const long line = lineOfRow(row);
    if (!o || !view_ || line < 0 || preview_)
        return QRect();
    const double y = headerHeight() + lineY(line) - view_->verticalScrollBar()->value();
    return o->rect.translated(-view_->horizontalScrollBar()->value(), y).toAlignedRect();
}

void DataWindow::paint(QPainter& p, const QRect& area) {
    if (preview_) {
        // Pages laid out show what has arrived; painting never waits for more.
        const DataStore::PartialView partial(*ds_);
        paintPreview(p, area);
        return;
    }
    const QColor back = dwColor(ds_->definition().props.value(QStringLiteral("color")), Qt::white);
    p.fillRect(area, back);
    if (!ds_->hasDefinition())
        return;
    if (renderer_->style() == QLatin1String("graph")) {
        // The graph fills the control; the rows are only its data.
        const QRectF all(0, headerHeight(), view_->viewport()->width(), bodyHeight());
        for (const RenderObject& g : renderer_->objects())
            if (g.type == QLatin1String("graph"))
                paintGraph(p, *renderer_, g.index, all);
        return;
    }
    const int vs = view_->verticalScrollBar()->value();
    RenderOptions o;
    o.currentRow = ds_->getRow();
    // The object under the visible edit control, by index; -1 when no cell is being edited.
    o.editingObject =
        editor_ && editor_->isVisible()
            ? (renderer_->columnObject(editColumn_) ? renderer_->columnObject(editColumn_)->index
                                                    : -1)
            : -1;
    o.gridLines = renderer_->isGrid();
    o.xOffset = view_->horizontalScrollBar()->value();
    const double hh = headerHeight(), fh = footerHeight(), bh = bodyHeight();
    // Only the lines that meet the visible part of the body are drawn.
    p.save();
    // The first line can start above the body: a top of 100 scrolled to 110 begins 10 pixels too
    // high. The clip keeps that part off the header, and the last line off the footer.
    p.setClipRect(QRectF(0, hh, view_->viewport()->width(), bh));
    const long n = lineCount();
    if (n > 0) {
        for (long i = lineOfY(vs); i < n; ++i) {
            const double y = hh + lineY(i) - vs;
            if (y > hh + bh)
                break;
            const Line l = lineAt(i);
            renderer_->paintBand(p, {l.band, l.row, y, lineHeight(i)}, o);
        }
    }
    p.restore();
    // Header and footer are painted outside the clip, for the first and the last visible row, so
    // what they show follows the scrolling.
    if (hh > 0)
        renderer_->paintBand(p, {QStringLiteral("header"), firstVisibleRow(), 0, hh}, o);
    if (fh > 0) {
        const double y = view_->viewport()->height() - fh;
        p.fillRect(QRectF(0, y, view_->viewport()->width(), fh), back);
        renderer_->paintBand(p, {QStringLiteral("footer"), lastVisibleRow(), y, fh}, o);
    }
}

// The one way to an up-to-date layout: it begins anew when marked stale and otherwise goes on from
// the pages there are. Code that uses pages_ directly relies on an earlier call of this.
PageRenderer& DataWindow::pages() {
    if (pagesDirty_) {
        pages_->setSetup(PageSetup::fromStore(*ds_));
        pages_->begin();
        // Cleared before extend(): an expression with page() that is evaluated during the layout
        // comes back here through onPageOfRow and must not begin again.
        pagesDirty_ = false;
    }
    // Extended with whatever arrived since; complete once the rows have all arrived.
    if (!pages_->isComplete())
        pages_->extend(ds_->rowsRead(), !ds_->isFetching());
    return *pages_;
}

// Reads every row first, so painting uses pagesReady() and not this.
int DataWindow::pageCount() {
    ds_->finishFetch();
    return pages().pageCount();
}

void DataWindow::readRest() {
    // On screen the pages of what arrived are laid out while the rest is read, not after it.
    if (view_ && preview_)
        ds_->finishFetchInSlices();
    else
        ds_->finishFetch();
}

int DataWindow::pagesReady() {
    return pages().pageCount();
}

// Page n, from 1, in viewport pixels. At zoom 100 with pages 1000 high, no rulers and no
// scrolling, page 2 starts at 16 + 1016 = 1032; scrolled by 1016 it stands 16 below the edge,
// where page 1 stood.
QRect DataWindow::previewPageRect(int n) {
    const QSizeF page = pages().pageSizePx() * (zoom_ / 100.0);
    const int hs = view_ ? view_->horizontalScrollBar()->value() : 0;
    const int vs = view_ ? view_->verticalScrollBar()->value() : 0;
    const int off = rulers_ ? kRulerSize : 0;
    const double y = kPageGap + (n - 1) * (page.height() + kPageGap) + off - vs;
    return QRectF(kPageGap + off - hs, y, page.width(), page.height()).toRect();
}

// In a preview it is the first page that still reaches below the top edge or the ruler, and 0 when
// none is laid out. Elsewhere it is the page of the current row, or 1 when no page holds it.
int DataWindow::page() {
    if (preview_ && view_) {
        const int n = pagesReady();
        for (int i = 1; i <= n; ++i)
            if (previewPageRect(i).bottom() > (rulers_ ? kRulerSize : 0))
                return i;
        return n;
    }
    const int p = pages().pageOfRow(ds_->getRow());
    return p ? p : 1;
}

CrosstabLayout* DataWindow::crosstab() {
    return renderer_->crosstab();
}

// Leaves the rows in sight with the store, for Describe, and answers the first one, which the
// scrolling calls return as their result.
long DataWindow::noteFirstRowOnPage() {
    long first = 0, last = 0;
    const DataStore::PartialView partial(*ds_);
    if (preview_) {
        const RenderPage& shown = pages().page(page());
        first = shown.firstRow;
        last = shown.lastRow;
    } else {
        first = firstVisibleRow();
        last = lastVisibleRow();
    }
    ds_->setFirstRowOnPage(first);
    ds_->setLastRowOnPage(last);
    return first;
}

long DataWindow::showPage(int n) {
    if (!view_)
        return -1;
    // A page not laid out yet is asked for: the rest of the rows come first.
    if (n > pagesReady() && ds_->isFetching())
        readRest();
    // Opened only after readRest(), since within a PartialView nothing would be read.
    const DataStore::PartialView partial(*ds_);
    if (pagesReady() < 1)
        return -1;
    // Going back from page 1 asks for page 0 and stays on page 1; a number past the end shows the
    // last page.
    n = std::clamp(n, 1, pagesReady());
    // An update may still be waiting in the event loop, and the old range would cut the new
    // position short.
    updateScrollBars();
    const QSizeF size = pages_->pageSizePx() * (zoom_ / 100.0);
    view_->verticalScrollBar()->setValue(int((n - 1) * (size.height() + kPageGap)));
    return noteFirstRowOnPage();
}

long DataWindow::scrollScreens(int delta) {
    if (!view_ || ds_->rowCount() == 0)
        return -1;
    updateScrollBars();
    QScrollBar* v = view_->verticalScrollBar();
    // The first and last page calls pass a million screens: with a page step of 3000 that is
    // 3,000,000,000, more than an int holds. The product is therefore made in 64 bits and clamped
    // to the range.
    const qint64 target = qint64(v->value()) + qint64(delta) * v->pageStep();
    v->setValue(int(std::clamp<qint64>(target, v->minimum(), v->maximum())));
    return noteFirstRowOnPage();
}

long DataWindow::scrollNextPage() {
    if (preview_)
        return showPage(page() + 1);
    return scrollScreens(1);
}

long DataWindow::scrollPriorPage() {
    if (preview_)
        return showPage(page() - 1);
    return scrollScreens(-1);
}

long DataWindow::scrollFirstPage() {
    if (preview_)
        return showPage(1);
    return scrollScreens(-1000000);
}

long DataWindow::scrollLastPage() {
    if (preview_) {
        // Read before pageCount(), which would read everything in one go without showing the pages
        // as they fill.
        readRest();
        return showPage(pageCount());
    }
    return scrollScreens(1000000);
}

void DataWindow::paintPreview(QPainter& p, const QRect& area) {
    p.fillRect(area, QColor(128, 128, 128));
    const int n = pagesReady();
    const double scale = zoom_ / 100.0;
    for (int i = 1; i <= n; ++i) {
        const QRect r = previewPageRect(i);
        if (r.bottom() < area.top())
            continue;
        if (r.top() > area.bottom())
            break;
        p.fillRect(r.translated(3, 3), QColor(60, 60, 60));
        p.fillRect(r, Qt::white);
        p.save();
        // From here on the painter works in page pixels at 100%: origin and zoom are in its
        // transform, and the clip is given in the same measure.
        p.translate(r.topLeft());
        p.scale(scale, scale);
        p.setClipRect(QRectF(QPointF(0, 0), pages_->pageSizePx()));
        pages_->paintPage(p, i);
        p.restore();
    }
    if (rulers_) {
        // Rulers in centimetres along the top and the left of the pages.
        const QRect first = previewPageRect(page());
        p.fillRect(QRect(0, 0, area.width(), kRulerSize), QColor(230, 230, 230));
        p.fillRect(QRect(0, 0, kRulerSize, area.height()), QColor(230, 230, 230));
        p.setPen(Qt::black);
        QFont f;
        f.setPixelSize(9);
        p.setFont(f);
        // 96 pixels to the inch and 2.54 cm to the inch make 37.8 pixels per centimetre at zoom
        // 100 and 18.9 at 50. Both rulers start at the corner of the page that page() answers.
        const double cm = 96.0 / 2.54 * scale;
        for (int k = 0; first.left() + k * cm < area.width(); ++k) {
            const double x = first.left() + k * cm;
            p.drawLine(QPointF(x, kRulerSize - 6), QPointF(x, kRulerSize));
            p.drawText(QPointF(x + 2, 10), QString::number(k));
        }
        for (int k = 0; first.top() + k * cm < area.height(); ++k) {
            const double y = first.top() + k * cm;
            p.drawLine(QPointF(kRulerSize - 6, y), QPointF(kRulerSize, y));
        }
    }
    const RenderPage& shown = pages_->page(page());
    ds_->setFirstRowOnPage(shown.firstRow);
    ds_->setLastRowOnPage(shown.lastRow);
}

// --- hit testing and mouse ------------------------------------------------------------------

DwObjectRef DataWindow::objectAt(const QPoint& pos, long* rowOut) {
    long row = 0;
    DwObjectRef ref;
    if (!view_ || !ds_->hasDefinition()) {
        if (rowOut)
            *rowOut = 0;
        return ref;
    }
    const double hs = view_->horizontalScrollBar()->value();
    if (preview_) {
        const DataStore::PartialView partial(*ds_);
        const double scale = zoom_ / 100.0;
        for (int i = 1; i <= pagesReady(); ++i) {
            const QRect r = previewPageRect(i);
            if (!r.contains(pos))
                continue;
            // Back from screen to page pixels: at zoom 50, a point 100 pixels from the page's
            // corner is 200 on the page.
            const QPointF pp = QPointF(pos - r.topLeft()) / scale;
            for (const PlacedBand& b : pages_->page(i).bands) {
                // The lower edge is left out, so a point on the border of two bands belongs to the
                // lower one.
                if (pp.y() < b.y || pp.y() >= b.y + b.height)
                    continue;
                row = b.band == QLatin1String("detail") ? b.row : 0;
                // Objects are placed from the left margin, not from the edge of the paper.
                const QPointF inBand(pp.x() - pages_->setup().margins.left(), pp.y() - b.y);
                ref = refOf(renderer_->objectAt(b.band, b.row, inBand), b.band);
                break;
            }
        }
        if (rowOut)
            *rowOut = row;
        return ref;
    }
    const double hh = headerHeight(), fh = footerHeight();
    const double vh = view_->viewport()->height();
    QString band;
    long bandRow = 0;
    double top = 0;
    if (pos.y() < hh) {
        band = QStringLiteral("header");
    } else if (fh > 0 && pos.y() >= vh - fh) {
        band = QStringLiteral("footer");
        top = vh - fh;
    } else {
        const double y = pos.y() - hh + view_->verticalScrollBar()->value();
        const long n = lineCount();
        if (n > 0 && y < lineY(n)) {
            const long i = lineOfY(y);
            const Line l = lineAt(i);
            band = l.band;
            bandRow = l.row;
            top = hh + lineY(i) - view_->verticalScrollBar()->value();
            if (band == QLatin1String("detail"))
                row = l.row;
        } else {
            // Below the last line the band is detail with row 0. No object is looked for, and the
            // reference names the datawindow.
            band = QStringLiteral("detail");
        }
    }
    const int oi = bandRow || band != QLatin1String("detail")
                       ? renderer_->objectAt(band, bandRow, QPointF(pos.x() + hs, pos.y() - top))
                       : -1;
    ref = refOf(oi, band);
    if (rowOut)
        *rowOut = row;
    return ref;
}

// The event comes first, then the row, the column, the toggle, the button and the focus; each step
// relies on those before it.
void DataWindow::mousePress(QMouseEvent* e) {
    long row = 0;
    const QPoint pos = e->position().toPoint();
    const DwObjectRef ref = objectAt(pos, &row);
    const Args args{Value(pixelsToUnitsX(pos.x())),
                    Value(pixelsToUnitsY(pos.y())),
                    Value(int(row)),
                    Value(ref.name),
                    Value(ref.type),
                    Value(ref.band)};
    if (e->button() == Qt::RightButton) {
        raise(QStringLiteral("rbuttondown"), args, ref);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // Raised before the row moves, so the script still finds the old current row. An answer of 1
    // ends the click here, and a preview has nothing to edit.
    if (answer(raise(QStringLiteral("clicked"), args, ref)) == 1 || preview_)
        return;
    if (row > 0 && row != ds_->getRow()) {
        // When the row does not change, the rest of the click is dropped, or it would act on a row
        // that is not current.
        if (setRow(row) != 1)
            return;
    }
    if (ref.type == QLatin1String("column") && row > 0) {
        if (ref.column != column_ && isEditable(ref.column, row))
            setColumn(ref.column);
        const RenderObject* o = renderer_->columnObject(ref.column);
        if (o &&
            (o->editStyle == QLatin1String("checkbox") ||
             o->editStyle == QLatin1String("radiobuttons")) &&
            isEditable(ref.column, row)) {
            const QRect cell = cellRect(row, ref.column);
            // These styles change on the click itself; the point is passed relative to the cell,
            // as radio buttons have several places in one.
            toggleItem(row, ref.column, QPointF(pos - cell.topLeft()));
        }
    }
    if (ref.type == QLatin1String("button")) {
        const RenderObject* o = renderer_->object(ds_->definition().objectIndex(ref.name));
        // The action is read for the clicked row; a text that is no number gives 0.
        const int action =
            o ? renderer_->property(o->index, QStringLiteral("action"), row).toInt() : 0;
        raise(QStringLiteral("buttonclicked"), {Value(int(row)), Value(action), Value(ref.name)},
              ref);
    }
    if (editor_ && editor_->isVisible())
        editor_->setFocus();
}

void DataWindow::mouseDoubleClick(QMouseEvent* e) {
    long row = 0;
    const QPoint pos = e->position().toPoint();
    const DwObjectRef ref = objectAt(pos, &row);
    raise(QStringLiteral("doubleclicked"),
          {Value(pixelsToUnitsX(pos.x())), Value(pixelsToUnitsY(pos.y())), Value(int(row)),
           Value(ref.name), Value(ref.type), Value(ref.band)},
          ref);
}

int DataWindow::setFocus() {
    if (!view_)
        return -1;
    if (editor_ && editor_->isVisible())
        editor_->setFocus(Qt::OtherFocusReason);
    else
        view_->setFocus(Qt::OtherFocusReason);
    return 1;
}

// While redraw is off, rowsChanged() marks the layouts but leaves the scroll ranges and the screen
// as they are. Switching it on makes up for that once.
int DataWindow::setRedraw(bool on) {
    redraw_ = on;
    if (on && view_) {
        updateScrollBars();
        placeEditor();
        view_->viewport()->update();
    }
    return 1;
}

// --- printing and clipboard -----------------------------------------------------------------

int DataWindow::print(bool cancelDialog, bool prompt) {
    Q_UNUSED(cancelDialog);
    if (acceptText() != 1)
        return -1;
    const auto& p = ds_->definition().props;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(p.value(QStringLiteral("print.documentname")));
    printer.setCopyCount(
        std::max(1, p.value(QStringLiteral("print.copies"), QStringLiteral("1")).toInt()));
    const QString file = p.value(QStringLiteral("print.filename")).trimmed();
    if (!file.isEmpty())
        printer.setOutputFileName(file);
    if (prompt || yes(p.value(QStringLiteral("print.prompt")))) {
        const int rc = dialogs().printDialog(&printer);
        if (rc != 1)
            return rc == 0 ? 0 : -1;
    }
    // Tested after the dialog, which may have chosen another printer.
    if (!printer.isValid())
        return -1;
    ds_->finishFetch();
    pagesDirty_ = true;
    PageRenderer& pr = pages();
    // Both stay 0 unless the dialog chose a range of pages.
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    return pr.printTo(printer, from, to);
}

// The rows as tab-separated lines, data columns first and computed fields after them, in the same
// order in headings and cells. The text ends with a line break.
QString DataWindow::rowsText(bool headings) {
    ds_->finishFetch();
    if (const CrosstabLayout* xt = renderer_->crosstab())
        return crosstabText(*xt, headings);
    QStringList lines;
    const int cols = ds_->columnCount();
    const std::vector<int> computes = exportedComputes(ds_->definition());
    if (headings) {
        QStringList h;
        for (int c = 1; c <= cols; ++c)
            h << neutralizedField(exportHeading(*ds_, ds_->columnName(c)));
        for (int k : computes)
            h << neutralizedField(exportHeading(*ds_, ds_->definition().computes[size_t(k)].name));
        lines << h.join(QLatin1Char('\t'));
    }
    for (long r = 1; r <= ds_->rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= cols; ++c) {
            QString t = renderer_->editText(c, r);
            const RenderObject* o = renderer_->columnObject(c);
            // Drop-down columns give their stored value, not the text shown for it; null becomes
            // an empty cell.
            if (o &&
                (o->editStyle == QLatin1String("dddw") || o->editStyle == QLatin1String("ddlb")))
                t = ds_->getItem(r, c).isNull() ? QString() : ds_->getItem(r, c).toString();
            t = neutralizedField(t);
            // A tab or line break within a value would start a new cell or line and shift the
            // rest, so each becomes a blank.
            t.replace(QLatin1Char('\t'), QLatin1Char(' '));
            t.replace(QLatin1Char('\n'), QLatin1Char(' '));
            cells << t;
        }
        for (int k : computes) {
            QString t = renderer_->displayText(ds_->definition().computes[size_t(k)].object, r);
            t = neutralizedField(t);
            t.replace(QLatin1Char('\t'), QLatin1Char(' '));
            t.replace(QLatin1Char('\n'), QLatin1Char(' '));
            cells << t;
        }
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The headings go along in any case; -1 when the application has no clipboard.
int DataWindow::copy() {
    if (!QGuiApplication::clipboard())
        return -1;
    QGuiApplication::clipboard()->setText(rowsText(true));
    return 1;
}

} // namespace rt
