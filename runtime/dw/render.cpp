/*
 * Lays out the objects of a report definition and paints them band by band, on screen or on a
 * printed page. build() turns the definition into objects_, byBand_ and bandHeights_, and runs
 * again at the first objects() call after invalidate() or setObjectWidth(). Measuring, hit testing
 * and painting work from those tables, while property() supplies per-row values where a property
 * holds an expression. setPage() has to run before a page is painted, because computed fields read
 * the page numbers from the shared context. Fonts, parsed expressions, raw properties and
 * drop-down texts are cached, so a changed definition needs invalidate().
 */
#include "runtime/dw/render.h"

#include <algorithm>
#include <functional>

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QPainter>
#include <QPixmap>

#include "runtime/core/convert.h"
#include "runtime/core/datetime.h"
#include "runtime/core/expression.h"
#include "runtime/core/masks.h"
#include "runtime/dw/crosstab.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datastore_p.h"
#include "runtime/dw/dwproperties.h"
#include "runtime/dw/render_graph.h"
#include "runtime/dw/render_pdf.h"
#include "runtime/ui/pictures.h"
#include "runtime/ui/units.h"

namespace rt {

// The store's own view of its rows, with the page being drawn for page() and pagecount().
class PagedContext : public ExpressionContext {
public:
    explicit PagedContext(DataStore& ds) : base_(ds) {}
    long rowCount() const override { return base_.rowCount(); }
    int resolveName(const QString& name) const override { return base_.resolveName(name); }
    int resolveColumnNumber(int n) const override { return base_.resolveColumnNumber(n); }
    Value value(int id, long row) const override { return base_.value(id, row); }
    bool isRowNew(long row) const override { return base_.isRowNew(row); }
    bool isSelected(long row) const override { return base_.isSelected(row); }
    long currentRow() const override { return base_.currentRow(); }
    RowRange groupRange(int level, long row) const override { return base_.groupRange(level, row); }
    quint64 dataVersion() const override { return base_.dataVersion(); }
    // The row is ignored: a page is drawn as a whole, so all rows on it share the number that
    // setPage() stored.
    long page(long) const override { return page_; }
    long pageCount() const override { return pageCount_; }
    bool pageCountPending() const override { return pending_; }

    // setPage() fills these three before a page is drawn; until then an expression sees page 1 of
    // 1.
    long page_ = 1;
    long pageCount_ = 1;
    bool pending_ = false;
    // Parsed computed fields by expression text, filled by computeValue(). An entry may be null,
    // which records that the text does not parse, so it is not parsed again for the next row.
    QHash<QString, std::shared_ptr<const Expression>> cache;

private:
    DataStoreContext base_;
};

namespace {

// Geometry is stored as text in layout units. Text that is not a whole number counts as 0, and so
// does a property with a tab and an expression in it; rectAt() works those out per row.
double px(const QString& units, bool vertical) {
    const int u = units.trimmed().toInt();
    return vertical ? unitsToPixelsY(u) : unitsToPixelsX(u);
}

// Takes off one matching outer pair only: "'a'" loses its double quotes and keeps the single ones.
// The size test keeps a lone quote character from matching itself.
QString stripQuotes(QString s) {
    s = s.trimmed();
    if (s.size() >= 2 && (s.front() == QLatin1Char('\'') || s.front() == QLatin1Char('"')) &&
        s.back() == s.front())
        return s.mid(1, s.size() - 2);
    return s;
}

// Decided by exclusion, so a kind added to ColumnKind counts as numeric until it is listed here.
bool isNumericKind(ColumnKind k) {
    return k != ColumnKind::Char && k != ColumnKind::Date && k != ColumnKind::DateTime &&
           k != ColumnKind::Time;
}

} // namespace

// The number holds red in its lowest byte, then green, then blue: 255 is pure red and 16711680
// (0xFF0000) pure blue. Negative values, text that is no number and anything above 24 bits give
// the fallback. A caller that passes no fallback checks isValid() before it fills.
QColor dwColor(const QString& value, const QColor& fallback) {
    bool ok = false;
    const long long v = value.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v >= 0x1000000)
        return fallback;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QStringList splitValueList(const QString& values) {
    // "~/" is a slash inside an entry ("CxP~/C 1\t1"), any other "/" ends the entry.
    QStringList out;
    QString item;
    for (int i = 0; i < values.size(); ++i) {
        // "a~/b/c" becomes "a/b" and "c". A "~" before any other character, or at the very end, is
        // ordinary text.
        if (values[i] == QLatin1Char('~') && i + 1 < values.size() &&
            values[i + 1] == QLatin1Char('/')) {
            item += QLatin1Char('/');
            ++i;
        } else if (values[i] == QLatin1Char('/')) {
            out << item;
            item.clear();
        } else {
            item += values[i];
        }
    }
    // The last entry has no slash to end it, so it is added here. Empty input therefore yields one
    // empty entry, and a trailing slash an empty last one; parseValueList() drops both.
    out << item;
    return out;
}

// Gives pairs of shown text and stored data: "Yes\t1/No\t0/" becomes ("Yes", "1") and ("No", "0").
// Only the first tab splits an entry, and an entry without a tab serves as both halves.
std::vector<std::pair<QString, QString>> parseValueList(const QString& values) {
    std::vector<std::pair<QString, QString>> out;
    for (const QString& item : splitValueList(values)) {
        if (item.isEmpty())
            continue;
        const int tab = item.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            out.emplace_back(item, item);
        else
            out.emplace_back(item.left(tab), item.mid(tab + 1));
    }
    return out;
}

// guard_ is the context object of the connections made in dddwDisplay(). It is destroyed with the
// renderer, which cuts them, so a child store that lives longer cannot call into a dead renderer.
Renderer::Renderer(DataStore& ds)
    : ds_(ds), ctx_(std::make_unique<PagedContext>(ds)), guard_(std::make_unique<QObject>()) {}

// Defined here because ctx_ owns a PagedContext, which is a complete type only in this source;
// unique_ptr needs that to delete it.
Renderer::~Renderer() = default;

// Drops what was derived from the definition. Two things stay on purpose: widthOverride_, so
// resized columns keep their width, and watched_, so child stores are not connected a second time.
// The level is reset to -2, since -1 is a valid answer of completeGroupLevel().
void Renderer::invalidate() {
    built_ = false;
    elided_.clear();
    completeLevel_ = -2;
    rawCache_.clear();
    fonts_.clear();
    ctx_->cache.clear();
    dddwCache_.clear();
    xtBuilt_ = false;
}

// Null for other styles and when the build reports an error. The layout is rebuilt when the data
// version moves on, so a pointer from an earlier call must not be kept across a change of the
// rows.
CrosstabLayout* Renderer::crosstab() {
    if (style() != QLatin1String("crosstab"))
        return nullptr;
    if (!xtBuilt_ || xtVersion_ != ctx_->dataVersion()) {
        // Set before the build, so a definition that fails is not tried again at each call but
        // only after new data or invalidate().
        xtBuilt_ = true;
        xtVersion_ = ctx_->dataVersion();
        const CrosstabDefinition def = CrosstabDefinition::fromProperties(ds_.definition().props);
        Crosstab xt = Crosstab::build(ds_, def, &xtError_);
        xt_ = xtError_.isEmpty() ? std::make_unique<CrosstabLayout>(ds_, std::move(xt)) : nullptr;
    }
    return xt_.get();
}

void Renderer::setPage(long page, long pageCount, bool countPending) {
    ctx_->page_ = page;
    ctx_->pageCount_ = pageCount;
    ctx_->pending_ = countPending;
}

// Finds the smallest total scope that a band prints before that scope has ended, or -1 when there
// is none. Row counts enter as scope 0. The result is kept until invalidate(), because the scan
// parses each expression of the definition.
int Renderer::completeGroupLevel() {
    if (completeLevel_ != -2)
        return completeLevel_;
    const DataObject& d = ds_.definition();
    int level = -1;
    // The totals an expression prints in `band`, through the computed fields it names too.
    std::function<void(const QString&, const QString&, int)> scan = [&](const QString& text,
                                                                        const QString& band,
                                                                        int depth) {
        // Parsed without a context, since only the names and scopes are needed, not values. Text
        // that does not parse adds nothing, and the summary is skipped because it comes after the
        // rows it totals.
        auto e = Expression::parse(text);
        if (!e || band == QLatin1String("summary"))
            return;
        // A trailer prints once its group has ended, and its inner groups with it.
        const int trailer = band.startsWith(QLatin1String("trailer.")) ? band.mid(8).toInt() : 0;
        QList<int> scopes = e->totalScopes();
        if (e->usesRowCount())
            scopes << 0;
        // In "trailer.2" a total over group 2 or 3 is already complete and is passed over, while
        // one over group 1 counts and lowers the level to 1.
        for (int scope : scopes)
            if (!(trailer > 0 && scope >= trailer))
                level = level < 0 ? scope : std::min(level, scope);
        // The depth limit ends the recursion when computed fields name each other in a circle.
        if (depth < 8)
            for (const QString& name : e->names()) {
                const int k = d.computeIndex(name);
                if (k >= 0)
                    scan(d.computes[size_t(k)].expression, band, depth + 1);
            }
    };
    for (const DwObject& o : d.objects) {
        // A compute object keeps its expression in the definition's computes, found by name, and
        // not among its own properties.
        const int k = o.type == QLatin1String("compute") ? d.computeIndex(o.name) : -1;
        if (k >= 0)
            scan(d.computes[size_t(k)].expression, o.band, 0);
        for (auto it = o.props.cbegin(); it != o.props.cend(); ++it) {
            const int tab = it.value().indexOf(QLatin1Char('\t'));
            // A tab divides a property's fixed value from its expression. "values" is left out
            // because there the tab divides shown text from data.
            if (tab >= 0 && it.key() != QLatin1String("values"))
                scan(it.value().mid(tab + 1), o.band, 0);
        }
    }
    // Band properties by expression ("detail.color") belong to their band; the others to all.
    for (auto it = d.props.cbegin(); it != d.props.cend(); ++it) {
        const int tab = it.value().indexOf(QLatin1Char('\t'));
        if (tab >= 0)
            scan(it.value().mid(tab + 1), it.key().section(QLatin1Char('.'), 0, 0), 0);
    }
    completeLevel_ = level;
    return level;
}

QString Renderer::style() {
    return ds_.definition().style;
}

bool Renderer::isGrid() {
    return style() == QLatin1String("grid");
}

int Renderer::groupCount() {
    return int(ds_.definition().groups.size());
}

// The property as the definition has it, with any expression left unevaluated, or the type's
// default when it is not set. Answers are cached by object index, so a property changed in the
// definition shows only after invalidate() or the next build().
QString Renderer::rawProperty(const RenderObject& o, const QString& prop) const {
    const DataObject& d = ds_.definition();
    if (o.index < 0 || o.index >= int(d.objects.size()))
        return QString();
    // A page of a long report asks the same few properties of each object thousands of times.
    QHash<QString, QString>& known = rawCache_[o.index];
    auto hit = known.constFind(prop);
    if (hit != known.constEnd())
        return *hit;
    const DwObject& src = d.objects[size_t(o.index)];
    auto it = src.props.constFind(prop);
    const QString v = it != src.props.constEnd() ? *it : dwprops::defaultValue(o.type, prop);
    known.insert(prop, v);
    return v;
}

// Lays out all objects in pixels, in the order of the definition. The steps build on each other:
// default geometry first, then resized grid columns, then the headings that follow them, and band
// heights last, as these depend on the final rectangles.
void Renderer::build() {
    built_ = true;
    rawCache_.clear();
    fonts_.clear();
    objects_.clear();
    byBand_.clear();
    bandHeights_.clear();
    buttonPictures_.clear();
    const DataObject& d = ds_.definition();
    const bool grid = isGrid();
    // Left edge for the next column that has no geometry of its own; it moves past each column,
    // placed or not.
    double autoX = 2;
    // One RenderObject is pushed for each definition object, so an index into the definition is
    // also an index into objects_. byBand_, property() and the heading lookup in paintBand()
    // depend on this.
    for (size_t i = 0; i < d.objects.size(); ++i) {
        const DwObject& src = d.objects[i];
        RenderObject o;
        o.index = int(i);
        o.name = src.name;
        o.type = src.type;
        o.band = src.band;
        o.column = src.column;
        o.compute = o.type == QLatin1String("compute") ? d.computeIndex(src.name) : -1;
        // A tab in the value marks an expression. Properties listed in dynamic are asked of the
        // store per row; the rest are answered from rawCache_.
        for (auto it = src.props.cbegin(); it != src.props.cend(); ++it)
            if (it.value().contains(QLatin1Char('\t')))
                o.dynamic.insert(it.key());
        auto raw = [&](const char* p) { return rawProperty(o, QString::fromLatin1(p)); };
        if (o.type == QLatin1String("line")) {
            o.line = QLineF(px(raw("x1"), false), px(raw("y1"), true), px(raw("x2"), false),
                            px(raw("y2"), true));
            // A horizontal or vertical line has a rectangle without area. Two pixels on each side
            // make it something objectAt() can hit.
            o.rect = QRectF(o.line.p1(), o.line.p2()).normalized().adjusted(-2, -2, 2, 2);
        } else {
            o.rect = QRectF(px(raw("x"), false), px(raw("y"), true), px(raw("width"), false),
                            px(raw("height"), true));
        }
        // A width written as 0 keeps the object out of sight (a key column); only a definition
        // that gives no width at all is laid out here.
        const bool givenWidth = src.props.contains(QStringLiteral("width"));
        if (o.type == QLatin1String("column")) {
            // A definition that gives no geometry gets columns side by side.
            if (o.rect.width() <= 0 && !givenWidth) {
                // Column numbers start at 1. Characters are estimated at 7 pixels each, within 60
                // to 260: size 10 gives 70, size 3 gives 60 and size 50 gives 260.
                const ColumnType t = d.columns[size_t(o.column - 1)].type;
                const double w = t.kind == ColumnKind::Char   ? std::clamp(t.size * 7, 60, 260)
                                 : t.kind == ColumnKind::Date ? 80
                                                              : 90;
                o.rect = QRectF(autoX, 1, w, 18);
            }
            // With the first column at 2 and 70 wide, the next one starts at 75. Columns that do
            // have geometry push the position along too, so generated ones do not land on top of
            // them.
            autoX = std::max(autoX, o.rect.right() + 3);
            o.editStyle = raw("edit.style");
            if (o.editStyle == QLatin1String("editmask"))
                o.mask = raw("editmask.mask");
            if (o.editStyle == QLatin1String("ddlb") ||
                o.editStyle == QLatin1String("radiobuttons"))
                o.values = parseValueList(raw("values"));
            o.tabSequence = raw("tabsequence").toInt();
        }
        // Objects without a height get 18 pixels, the same as a generated column. Lines are left
        // alone, since their size comes from their end points.
        if (o.rect.height() <= 0 && o.type != QLatin1String("line"))
            o.rect.setHeight(18);
        if (o.rect.width() <= 0 && o.type != QLatin1String("line") && !givenWidth)
            o.rect.setWidth(80);
        objects_.push_back(o);
    }
    // Grid headers follow the column below them ("<column>_t").
    if (grid) {
        // A resized column pushes the columns to its right along.
        std::vector<RenderObject*> cols;
        // These pointers stay valid because nothing is added to objects_ while they are in use.
        for (RenderObject& o : objects_)
            if (o.type == QLatin1String("column") && o.band == QLatin1String("detail"))
                cols.push_back(&o);
        // The pass below needs the columns from left to right, which need not be their order in
        // the definition. Sorting pointers leaves objects_ itself, and with it the drawing order,
        // untouched; columns at the same x keep their order.
        std::stable_sort(
            cols.begin(), cols.end(),
            [](const RenderObject* a, const RenderObject* b) { return a->rect.x() < b->rect.x(); });
        double shift = 0;
        // Each column first moves by what the columns before it have gained, then adds its own
        // gain for the next. If a column at 0 grows from 90 to 120, shift becomes 30 and a
        // neighbour at 93 moves to 123.
        for (RenderObject* o : cols) {
            o->rect.translate(shift, 0);
            if (widthOverride_.contains(o->index)) {
                shift += widthOverride_.value(o->index) - o->rect.width();
                o->rect.setWidth(widthOverride_.value(o->index));
            }
        }
        for (RenderObject& h : objects_) {
            if (h.band != QLatin1String("header") || !h.name.endsWith(QLatin1String("_t")))
                continue;
            const int c = d.columnNumber(h.name.left(h.name.size() - 2));
            if (const RenderObject* col = c ? columnObject(c) : nullptr) {
                // setX() moves the left edge and leaves the right one in place, which changes the
                // width. The width must therefore be set after it.
                h.rect.setX(col->rect.x());
                h.rect.setWidth(col->rect.width());
            }
        }
    }
    // Each list keeps definition order. paintBand() draws it forwards, and objectAt() searches it
    // backwards to find the topmost object.
    for (const RenderObject& o : objects_)
        byBand_[o.band].push_back(o.index);
    // First guess at a band's height: the lowest edge of its objects plus 2 pixels. The two loops
    // below replace it where a height is given.
    for (const RenderObject& o : objects_) {
        double& h = bandHeights_[o.band];
        h = std::max(h, o.rect.bottom() + 2);
    }
    for (auto it = d.bandHeights.cbegin(); it != d.bandHeights.cend(); ++it)
        bandHeights_[it.key()] = unitsToPixelsY(it.value());
    // datawindow.<band>.height set by Modify wins over the definition.
    for (auto it = d.props.cbegin(); it != d.props.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String(".height")))
            continue;
        const QString band = it.key().left(it.key().size() - 7);
        // A height of 0, or one that is no number, is accepted only for a band the definition gave
        // a height, which lets Modify close it. For other bands the height measured from their
        // objects stands.
        if (it.value().toInt() > 0 || d.bandHeights.contains(band))
            bandHeights_[band] = unitsToPixelsY(it.value().toInt());
    }
    // A detail band without a usable height would put all rows on top of each other, so it gets 20
    // pixels.
    if (!bandHeights_.contains(QStringLiteral("detail")) || bandHeights_.value("detail") <= 0)
        bandHeights_[QStringLiteral("detail")] = 20;
    // A grid without header objects still shows the column names.
    if (grid && !bandHeights_.contains(QStringLiteral("header")))
        bandHeights_[QStringLiteral("header")] = 20;
}

// Builds on first use. The reference, and pointers to single objects, hold only until the next
// build().
const std::vector<RenderObject>& Renderer::objects() {
    if (!built_)
        build();
    return objects_;
}

const RenderObject* Renderer::object(int index) {
    objects();
    return index >= 0 && index < int(objects_.size()) ? &objects_[size_t(index)] : nullptr;
}

// Reads objects_ directly instead of through objects(), because build() itself calls it. Other
// callers have to make sure the objects are built, as editText() does. Null when no object shows
// the column.
const RenderObject* Renderer::columnObject(int column) {
    for (const RenderObject& o : objects_)
        if (o.type == QLatin1String("column") && o.column == column)
            return &o;
    return nullptr;
}

std::vector<int> Renderer::objectsOf(const QString& band) {
    objects();
    return byBand_.value(band);
}

// The height that holds for all rows. A band that sizes itself to its text needs bandHeightAt().
// The crosstab band takes its line height from its own layout and has none when that could not be
// built.
double Renderer::bandHeight(const QString& band) {
    if (band == QLatin1String("crosstab")) {
        const CrosstabLayout* xt = crosstab();
        return xt ? xt->lineHeight() : 0;
    }
    objects();
    return bandHeights_.value(band, 0);
}

bool Renderer::hasAutosizeBand() {
    const auto& props = ds_.definition().props;
    for (auto it = props.cbegin(); it != props.cend(); ++it)
        if (it.key().endsWith(QLatin1String(".height.autosize")) &&
            it.value().trimmed().toLower() == QLatin1String("yes"))
            return true;
    return false;
}

bool Renderer::autosizes(const RenderObject& o) const {
    return rawProperty(o, QStringLiteral("height.autosize")).trimmed().toLower() ==
           QLatin1String("yes");
}

// The object's place within its band for this row. Only properties holding an expression are
// worked out again; the others come from build(), which includes the shifts of resized columns. A
// negative width is raised to 0. The height is left to heightAt().
QRectF Renderer::rectAt(const RenderObject& o, long row) {
    QRectF r = o.rect;
    if (o.dynamic.contains(QStringLiteral("y")))
        r.moveTop(px(property(o.index, QStringLiteral("y"), row), true));
    if (o.dynamic.contains(QStringLiteral("x")))
        r.moveLeft(px(property(o.index, QStringLiteral("x"), row), false));
    if (o.dynamic.contains(QStringLiteral("width")))
        r.setWidth(std::max(0.0, px(property(o.index, QStringLiteral("width"), row), false)));
    return r;
}

// Autosizing only lets an object grow: a text that needs 41.3 pixels in a box of 18 gets 42 + 2 =
// 44, while a short or empty one keeps 18.
double Renderer::heightAt(const RenderObject& o, long row) {
    if (!autosizes(o) || o.type == QLatin1String("line"))
        return o.rect.height();
    const QString text = displayText(o.index, row);
    if (text.isEmpty())
        return o.rect.height();
    const QRectF r = rectAt(o, row);
    // The width is 2 less than the box because paintObject() keeps one pixel free on each side.
    // Measuring at another width would break the lines differently from the drawing. The 1e6 is
    // simply more height than a text will need.
    const QRectF need =
        QFontMetricsF(font(o.index, row))
            .boundingRect(QRectF(0, 0, std::max(1.0, r.width() - 2), 1e6), Qt::TextWordWrap, text);
    return std::max(o.rect.height(), std::ceil(need.height()) + 2);
}

// Height of the band for one row. Without "<band>.height.autosize" set to yes it is the fixed
// height. Otherwise it is measured from the visible objects, and a band with all of them hidden
// closes to 0.
double Renderer::bandHeightAt(const QString& band, long row) {
    const DataObject& d = ds_.definition();
    if (band == QLatin1String("crosstab") ||
        d.props.value(band + QStringLiteral(".height.autosize")).trimmed().toLower() !=
            QLatin1String("yes"))
        return bandHeight(band);
    objects();
    double h = 0;
    for (int i : byBand_.value(band)) {
        const RenderObject& o = objects_[size_t(i)];
        // Bands that belong to no row pass 0; visibility is then judged by row 1, as paintBand()
        // does.
        if (!isVisible(i, row ? row : 1))
            continue;
        h = std::max(h, o.type == QLatin1String("line") ? o.rect.bottom()
                                                        : rectAt(o, row).y() + heightAt(o, row));
    }
    return h > 0 ? h + 2 : 0;
}

// Right edge of the widest content plus a margin of 4 pixels, taken from the fixed rectangles and
// not from per-row positions.
double Renderer::contentWidth() {
    double w = 0;
    for (const RenderObject& o : objects())
        w = std::max(w, o.rect.right());
    if (const CrosstabLayout* xt = crosstab())
        w = std::max(w, xt->width());
    return w + 4;
}

// True for an object such as "price_t" in the header or footer when "price" itself stands in some
// other band. paintBand() uses this to draw headings apart from the rest.
bool Renderer::isColumnHeading(int index) {
    const RenderObject* o = object(index);
    if (!o || (o->band != QLatin1String("header") && o->band != QLatin1String("footer")) ||
        !o->name.endsWith(QLatin1String("_t")))
        return false;
    const QString column = o->name.chopped(2);
    for (const RenderObject& c : objects_)
        if (c.name == column)
            return c.band != QLatin1String("header") && c.band != QLatin1String("footer");
    return false;
}

// Only marks the layout as outdated; build() applies the width, and only to the detail columns of
// a grid. The minimum of 8 pixels leaves something to grab when widening the column again.
void Renderer::setObjectWidth(int index, double width) {
    widthOverride_[index] = std::max(8.0, width);
    built_ = false;
}

// The row matters only for a property with an expression, which the store evaluates. An index out
// of range gives an empty text.
QString Renderer::property(int index, const QString& prop, long row) {
    const RenderObject* o = object(index);
    if (!o)
        return QString();
    if (o->dynamic.contains(prop))
        return ds_.objectProperty(index, prop, row);
    return rawProperty(*o, prop);
}

// Visible unless the property clearly says no, so an empty or unknown text shows the object.
// isProtected() leans the other way and needs a clear yes.
bool Renderer::isVisible(int index, long row) {
    const QString v = property(index, QStringLiteral("visible"), row).trimmed().toLower();
    return !(v == QLatin1String("0") || v == QLatin1String("no") || v == QLatin1String("false"));
}

bool Renderer::isProtected(int index, long row) {
    const QString v = property(index, QStringLiteral("protect"), row).trimmed().toLower();
    return v == QLatin1String("1") || v == QLatin1String("yes") || v == QLatin1String("true");
}

// A font is cached by object only when none of its "font." properties is an expression.
// paintObject() relies on that: finding an object in fonts_ tells it that the font is the same for
// all rows.
QFont Renderer::font(int index, long row) {
    const RenderObject* o = object(index);
    bool fixed = o != nullptr;
    if (o)
        for (const QString& d : o->dynamic)
            fixed &= !d.startsWith(QLatin1String("font."));
    if (fixed) {
        auto it = fonts_.constFind(index);
        if (it != fonts_.constEnd())
            return *it;
    }
    QFont f;
    // An empty face and Tahoma both leave the application's default family in place.
    const QString face = property(index, QStringLiteral("font.face"), row);
    if (!face.isEmpty() && face != QLatin1String("Tahoma"))
        f.setFamily(face);
    const int h = property(index, QStringLiteral("font.height"), row).toInt();
    // Negative heights are points; positive ones layout units.
    const double pixels = h < 0 ? -h * 96.0 / 72.0 : (h > 0 ? unitsToPixelsY(h) : 11);
    f.setPixelSize(std::max(6, int(pixels + 0.5)));
    const int weight = property(index, QStringLiteral("font.weight"), row).toInt();
    f.setBold(weight >= 600);
    f.setItalic(property(index, QStringLiteral("font.italic"), row) == QLatin1String("1"));
    f.setUnderline(property(index, QStringLiteral("font.underline"), row) == QLatin1String("1"));
    if (fixed)
        fonts_.insert(index, f);
    return f;
}

namespace {

// One line of text that fits its box, placed where the box's alignment puts it. Drawing
// through the box (shaping, line breaking, a clip saved and restored around every text) is most
// of a printed page's cost; a text of the font's own glyphs that fits needs none of it. False
// when the box must do it (a glyph the font lacks, several lines, a text too wide).
bool drawFittingLine(QPainter& p, const QRectF& r, Qt::Alignment a, const QString& text) {
    // An empty text counts as drawn, so the caller does not go on to the slower way.
    if (text.isEmpty())
        return true;
    const QFont& f = p.font();
    // The glyph run below carries no underline or strike-out, so those fonts go back to the
    // caller, and so do texts with white space at either end.
    if (f.underline() || f.strikeOut() || text.front().isSpace() || text.back().isSpace())
        return false;
    // Limited to Latin letters and signs, where one character can stand for one glyph. Control
    // characters such as line breaks fall out here too.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x24f)
            return false;
    // A report draws in two or three fonts; comparing fonts is cheaper than naming them.
    static std::vector<std::pair<QFont, QRawFont>> raws;
    // The list lives as long as the program, is shared by all renderers and has no lock, so
    // painting has to stay on one thread.
    auto it = std::find_if(raws.begin(), raws.end(), [&](const auto& e) { return e.first == f; });
    if (it == raws.end()) {
        raws.emplace_back(f, QRawFont::fromFont(f));
        it = raws.end() - 1;
    }
    const QRawFont& raw = it->second;
    if (!raw.isValid())
        return false;
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    // Glyph 0 is the font's sign for a missing character. A differing count would mean that glyphs
    // and characters no longer match one to one.
    if (glyphs.size() != text.size() || glyphs.contains(0u))
        return false;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    positions.reserve(glyphs.size());
    double w = 0;
    // Each glyph starts where the one before it ends: advances of 6, 7 and 5 give positions 0, 6
    // and 13 and a width of 18.
    for (const QPointF& adv : advances) {
        positions << QPointF(w, 0);
        w += adv.x();
    }
    const double h = raw.ascent() + raw.descent();
    // A text larger than its box shows what the box holds, as a clipped line of the box does.
    const bool clipped = w > r.width() || h > r.height();
    double x = r.left();
    if (a & Qt::AlignRight)
        x = r.right() - w;
    else if (a & Qt::AlignHCenter)
        x = r.left() + (r.width() - w) / 2;
    double y = r.top();
    if (a & Qt::AlignVCenter)
        y += (r.height() - h) / 2;
    else if (a & Qt::AlignBottom)
        y = r.bottom() - h;
    // Saving and restoring the painter is part of the cost this function avoids, so it happens
    // only for a text that is larger than its box.
    if (clipped) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    // A PDF page takes the glyphs as they are, with what they read as.
    auto* pdf = dynamic_cast<PdfDevice*>(p.device());
    // Glyphs are placed by their baseline, which lies one ascent below the top of the text. When
    // the PDF device declines, or the target is no PDF, the painter draws the same glyphs.
    if (!pdf || !pdf->drawGlyphs(p, QPointF(x, y + raw.ascent()), raw, glyphs, positions, text)) {
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        p.drawGlyphRun(QPointF(x, y + raw.ascent()), run);
    }
    if (clipped)
        p.restore();
    return true;
}

} // namespace

// Value of computed field k for the row, with page numbers as last given to setPage(). Fields with
// the same expression text share one parsed copy. An index out of range or a text that does not
// parse gives a null value.
Value Renderer::computeValue(int k, long row) {
    const DataObject& d = ds_.definition();
    if (k < 0 || k >= int(d.computes.size()))
        return Value();
    const QString& text = d.computes[size_t(k)].expression;
    auto it = ctx_->cache.find(text);
    if (it == ctx_->cache.end())
        it = ctx_->cache.insert(text, Expression::parse(text, *ctx_));
    if (!*it)
        return Value();
    return (*it)->evaluate(*ctx_, row);
}

// Text shown for a stored value in a drop-down that takes its entries from a child store. The
// whole child is read into a map once per column, so painting many rows costs one lookup each. A
// value without an entry is shown as it is.
QString Renderer::dddwDisplay(int column, const QString& dataText) {
    auto cache = dddwCache_.find(column);
    if (cache == dddwCache_.end()) {
        QHash<QString, QString> map;
        const QString name = ds_.columnName(column);
        const int oi = ds_.definition().objectIndex(name);
        if (DataStore* child = ds_.getChild(name)) {
            const QString dataCol = property(oi, QStringLiteral("dddw.datacolumn"), 0);
            const QString dispCol = property(oi, QStringLiteral("dddw.displaycolumn"), 0);
            const int dc = child->columnNumber(dataCol);
            const int sc = child->columnNumber(dispCol);
            // Column number 0 means the child has no such column; the map then stays empty. Keys
            // are compared as text, and the first of several rows with the same key wins.
            for (long r = 1; dc && sc && r <= child->rowCount(); ++r) {
                const QString key = child->getItem(r, dc).toString();
                if (!map.contains(key))
                    map.insert(key, child->getItem(r, sc).toString());
            }
            // The child may be retrieved later: forget the map when its rows change. (Qt makes
            // no unique connection to a lambda, so each child is connected once by hand.)
            if (!watched_.contains(child)) {
                watched_.insert(child);
                QObject::connect(child, &DataStore::rowsChanged, guard_.get(),
                                 [this, column] { dddwCache_.remove(column); });
            }
        }
        cache = dddwCache_.insert(column, map);
    }
    auto it = cache->constFind(dataText);
    return it == cache->constEnd() ? dataText : *it;
}

// The value as its edit control shows it: by mask, by drop-down text, or by the plain rule for its
// kind. The edit style is tried first, and a null is an empty text whatever the style.
QString Renderer::editText(int column, long row) {
    const Value v = ds_.getItem(row, column);
    if (v.isNull())
        return QString();
    // The comma runs objects() first, because columnObject() does not build the layout itself.
    const RenderObject* o = (objects(), columnObject(column));
    const ColumnType t = ds_.columnType(column);
    if (o && o->editStyle == QLatin1String("editmask") && !o->mask.isEmpty() &&
        o->mask != QLatin1String("?")) {
        if (isNumericKind(t.kind))
            return formatNumber(v, o->mask);
        if (t.kind == ColumnKind::Date)
            return formatDate(v.toDate(), o->mask);
        if (t.kind == ColumnKind::Char)
            return applyStringMask(v.toString(), o->mask);
    }
    if (o && o->editStyle == QLatin1String("dddw"))
        return dddwDisplay(column, v.toString());
    if (o && o->editStyle == QLatin1String("ddlb")) {
        // A stored value missing from the list leaves the loop without a result and is shown by
        // the plain rules below.
        for (const auto& [disp, data] : o->values)
            if (data == v.toString())
                return disp;
    }
    if (t.kind == ColumnKind::Date)
        return formatDate(v.toDate());
    if (t.kind == ColumnKind::Number || t.kind == ColumnKind::Real)
        return numberToString(v.toDouble());
    return v.toString();
}

// The text painted for any kind of object. Text and buttons use their "text" property, computed
// fields and columns their value, and shapes and pictures give an empty text.
QString Renderer::displayText(int index, long row) {
    const RenderObject* o = object(index);
    if (!o)
        return QString();
    if (o->type == QLatin1String("text") || o->type == QLatin1String("button"))
        return stripQuotes(property(index, QStringLiteral("text"), row));
    // These three formats stand for no particular format and are treated as none.
    QString fmt = property(index, QStringLiteral("format"), row);
    if (fmt == QLatin1String("[general]") || fmt == QLatin1String("!") || fmt == QLatin1String("?"))
        fmt.clear();
    if (o->type == QLatin1String("compute"))
        return formatValue(computeValue(o->compute, row), fmt);
    if (o->type != QLatin1String("column"))
        return QString();
    const Value v = ds_.getItem(row, o->column);
    if (v.isNull())
        return QString();
    // On an edit mask column a format of its own beats the mask. Drop-downs ignore the format,
    // since they show the entry's text and not the stored value.
    if (o->editStyle == QLatin1String("editmask") || o->editStyle == QLatin1String("dddw") ||
        o->editStyle == QLatin1String("ddlb"))
        return fmt.isEmpty() || o->editStyle != QLatin1String("editmask") ? editText(o->column, row)
                                                                          : formatValue(v, fmt);
    return formatValue(v, fmt);
}

// pos is measured from the top left corner of the band, like the object rectangles. Hidden objects
// let the hit through to what lies beneath; -1 means nothing was hit.
int Renderer::objectAt(const QString& band, long row, const QPointF& pos) {
    const std::vector<int> list = objectsOf(band);
    // Topmost first: the last drawn wins.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const RenderObject& o = objects_[size_t(*it)];
        if (rectAt(o, row).contains(pos) && isVisible(o.index, row))
            return o.index;
    }
    return -1;
}

// Paints one object with its band's top left corner at origin. The object may be a squeezed copy
// from paintBand(), so geometry is taken from o, while properties are looked up by its index.
void Renderer::paintObject(QPainter& p, const RenderObject& o, long row, const QPointF& origin,
                           bool cellLines, bool printed) {
    const int i = o.index;
    QRectF r = rectAt(o, row).translated(origin);
    const bool grows = autosizes(o) && o.type != QLatin1String("line");
    if (grows)
        r.setHeight(heightAt(o, row));
    auto prop = [&](const char* name) { return property(i, QString::fromLatin1(name), row); };
    bool overPaper = printed;
    // This test must come before r is added to the list, or the object would always find itself
    // beneath and no white fill could be spared.
    for (size_t k = 0; overPaper && k < paintedInBand_.size(); ++k)
        overPaper = !paintedInBand_[k].intersects(r);
    if (printed)
        paintedInBand_.push_back(r);
    if (o.type == QLatin1String("line")) {
        // A quarter of the defined pen width, at least 1 pixel: 9 gives 2, and 0 or a missing
        // width gives 1.
        QPen pen(dwColor(prop("pen.color"), Qt::black), std::max(1, prop("pen.width").toInt() / 4));
        p.setPen(pen);
        p.drawLine(o.line.translated(origin));
        return;
    }
    if (o.type == QLatin1String("rectangle") || o.type == QLatin1String("roundrectangle") ||
        o.type == QLatin1String("ellipse")) {
        p.setPen(QPen(dwColor(prop("pen.color"), Qt::black),
                      std::max(1, prop("pen.width").toInt() / 4)));
        const QColor brush = dwColor(prop("brush.color"));
        p.setBrush(brush.isValid() && prop("brush.hatch") != QLatin1String("7") ? QBrush(brush)
                                                                                : QBrush());
        if (o.type == QLatin1String("ellipse"))
            p.drawEllipse(r);
        else if (o.type == QLatin1String("roundrectangle"))
            p.drawRoundedRect(r, unitsToPixelsX(prop("ellipsewidth").toInt()),
                              unitsToPixelsY(prop("ellipseheight").toInt()));
        else
            p.drawRect(r);
        // Brush and pen stay set on the painter, so the brush is emptied here to keep later
        // outlines from being filled.
        p.setBrush(QBrush());
        return;
    }
    if (o.type == QLatin1String("picture")) {
        QPixmap pix(stripQuotes(prop("filename")));
        if (!pix.isNull())
            p.drawPixmap(r.toRect(), pix);
        return;
    }
    const QColor back = dwColor(prop("background.color"));
    // On a printed page, white over white paper changes nothing unless something already
    // drawn in the band lies beneath.
    const bool blank = overPaper && back == Qt::white;
    // The fill has to come before the text and border it lies under. An invalid color, as
    // dwColor() gives for values out of range, paints no background.
    if (prop("background.mode") == QLatin1String("0") && back.isValid() && !blank)
        p.fillRect(r, back);
    p.setFont(font(i, row));
    const QColor fore = dwColor(prop("color"), Qt::black);
    if (o.type == QLatin1String("button")) {
        p.setPen(QColor(160, 160, 160));
        p.setBrush(QColor(235, 235, 235));
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setBrush(QBrush());
        p.setPen(fore);
        // A picture button shows its picture, and its text beside it when it has one.
        const QString file = stripQuotes(prop("filename"));
        QIcon icon;
        if (!file.isEmpty()) {
            // A picture that could not be found is remembered as well, so a missing file is looked
            // up once per build and not at each repaint.
            auto it = buttonPictures_.constFind(file);
            if (it == buttonPictures_.constEnd())
                it = buttonPictures_.insert(file, picture(file));
            icon = *it;
        }
        const QString text = displayText(i, row);
        if (!icon.isNull()) {
            // Four pixels less than the smaller side, kept within 8 to 16: a button 60 by 18 gets
            // 14, one 60 by 30 gets 16.
            const int side = std::max(8, std::min(16, int(std::min(r.width(), r.height())) - 4));
            const QSize size(side, side);
            // Alone, the picture is centered. Beside a text it starts 3 pixels in, and the text
            // begins at side + 6, which leaves 3 pixels between them.
            const double left = text.isEmpty() ? r.center().x() - side / 2.0 : r.x() + 3;
            p.drawPixmap(QPointF(left, r.center().y() - side / 2.0), icon.pixmap(size));
            if (!text.isEmpty())
                p.drawText(r.adjusted(side + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
            return;
        }
        p.drawText(r, Qt::AlignCenter, text);
        return;
    }
    if (o.type == QLatin1String("graph")) {
        paintGraph(p, *this, i, r);
        return;
    }
    p.setPen(fore);
    if (o.type == QLatin1String("column") && o.editStyle == QLatin1String("checkbox")) {
        const QString on = stripQuotes(prop("checkbox.on"));
        // Compared as text with the value that stands for "on"; whatever differs is drawn without
        // a tick.
        const bool checked = ds_.getItem(row, o.column).toString() == on;
        const double s = std::min(12.0, r.height() - 2);
        const QRectF box(r.x() + 1, r.center().y() - s / 2, s, s);
        p.drawRect(box);
        if (checked) {
            p.drawLine(QPointF(box.left() + 2, box.center().y()),
                       QPointF(box.center().x(), box.bottom() - 2));
            p.drawLine(QPointF(box.center().x(), box.bottom() - 2),
                       QPointF(box.right() - 2, box.top() + 2));
        }
        p.drawText(r.adjusted(s + 5, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   stripQuotes(prop("checkbox.text")));
        return;
    }
    if (o.type == QLatin1String("column") && o.editStyle == QLatin1String("radiobuttons")) {
        const int cols = std::max(1, prop("radiobuttons.columns").toInt());
        const QString current = ds_.getItem(row, o.column).toString();
        const int n = int(o.values.size());
        // Rounds up: 5 choices in 2 columns need (5 + 2 - 1) / 2 = 3 lines. Choices run from left
        // to right, so number 3, counted from 0, lands in the second column of the second line.
        const int lines = (n + cols - 1) / std::max(1, cols);
        // An empty list gives 0 lines; the test avoids dividing by it.
        const double cw = r.width() / cols, lh = lines ? r.height() / lines : r.height();
        for (int k = 0; k < n; ++k) {
            const QRectF cell(r.x() + (k % cols) * cw, r.y() + (k / cols) * lh, cw, lh);
            const double s = std::min(10.0, lh - 2);
            const QRectF dot(cell.x() + 1, cell.center().y() - s / 2, s, s);
            p.drawEllipse(dot);
            if (o.values[size_t(k)].second == current) {
                p.setBrush(fore);
                p.drawEllipse(dot.adjusted(2.5, 2.5, -2.5, -2.5));
                p.setBrush(QBrush());
            }
            p.drawText(cell.adjusted(s + 4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       o.values[size_t(k)].first);
        }
        return;
    }
    const int align = prop("alignment").toInt();
    Qt::Alignment a = Qt::AlignVCenter;
    // 1 is right, 2 is centered, and any other number, or none, is left.
    a |= align == 1 ? Qt::AlignRight : align == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
    QString text = displayText(i, row);
    // A heading wider than its column ends in "…" instead of being cut off.
    if (o.type == QLatin1String("text") && o.band == QLatin1String("header") &&
        !fonts_.contains(i)) {
        text = QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, r.width() - 2);
    } else if (o.type == QLatin1String("text") && o.band == QLatin1String("header")) {
        // Every page repeats its headings (in a font of their own: fixed).
        auto& known = elided_[{i, text}];
        // The width is compared because a resized column does not clear elided_. isNull()
        // recognizes an entry that was only just created by the lookup.
        if (known.first != r.width() - 2 || known.second.isNull()) {
            known.first = r.width() - 2;
            known.second = QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, known.first);
        }
        text = known.second;
    }
    // So does a cell's text where the grid's lines are drawn, which would otherwise cut it.
    else if (cellLines && o.band == QLatin1String("detail") &&
             rawProperty(o, QStringLiteral("edit.autovscroll")) != QLatin1String("yes"))
        text = QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, r.width() - 6);
    // One asterisk per character of the text prepared above. This branch comes first so that
    // neither the wrapping nor the fast drawing below gets the readable text.
    if (o.type == QLatin1String("column") &&
        rawProperty(o, QStringLiteral("edit.password")) == QLatin1String("yes"))
        p.drawText(r.adjusted(1, 0, -1, 0), a, QString(text.size(), QLatin1Char('*')));
    else if (grows || (o.type == QLatin1String("column") &&
                       rawProperty(o, QStringLiteral("edit.autovscroll")) == QLatin1String("yes")))
        // A column that scrolls down holds several lines: its text wraps from the top.
        p.drawText(r.adjusted(1, 0, -1, 0),
                   (a & ~Qt::AlignVertical_Mask) | Qt::AlignTop | Qt::TextWordWrap, text);
    else if (!printed || !drawFittingLine(p, r.adjusted(1, 0, -1, 0), a, text))
        p.drawText(r.adjusted(1, 0, -1, 0), a | Qt::TextSingleLine, text);
    // Drawn last, so that background and text do not cover it.
    paintBorder(p, o, row, origin);
}

// Any border number above 0 gives the same thin gray frame. An outline reaches one pixel past its
// rectangle to the right and below, hence the -1.
void Renderer::paintBorder(QPainter& p, const RenderObject& o, long row, const QPointF& origin) {
    if (property(o.index, QStringLiteral("border"), row).toInt() <= 0)
        return;
    p.setPen(QColor(128, 128, 128));
    p.drawRect(o.rect.translated(origin).adjusted(0, 0, -1, -1));
}

// Paints one placed band. Its objects are moved left by xOffset and down to placed.y, while
// options.from and options.to are compared with positions before that shift. A crosstab line is
// handed to its layout, with placed.row as the number of the line.
void Renderer::paintBand(QPainter& p, const PlacedBand& placed, const RenderOptions& options) {
    if (placed.band == QLatin1String("crosstab")) {
        if (const CrosstabLayout* xt = crosstab())
            xt->paintLine(p, int(placed.row), placed.y, options.xOffset, options.screen,
                          options.from, options.to);
        return;
    }
    const QPointF origin(-options.xOffset, placed.y);
    const bool detail = placed.band == QLatin1String("detail");
    // The selection color is half transparent and goes down before the objects, so they stay
    // readable on it. The extra 2000 pixels carry it past the last column.
    if (options.screen && detail && placed.row > 0 && ds_.isSelected(placed.row))
        p.fillRect(QRectF(0, placed.y, contentWidth() + 2000, placed.height),
                   QColor(0, 120, 215, 60));
    const std::vector<int> list = objectsOf(placed.band);
    const bool header = placed.band == QLatin1String("header");
    // The rectangles of the previous band must go, because paintObject() asks only what this band
    // has already drawn beneath an object.
    paintedInBand_.clear();
    if (isGrid() && header) {
        // Grid headers: every column gets a header cell, named by its text object if any.
        p.fillRect(QRectF(0, placed.y, contentWidth() + 2000, placed.height),
                   QColor(240, 240, 240));
        QFont f;
        f.setPixelSize(11);
        p.setFont(f);
        for (const RenderObject& c : objects_) {
            if (c.type != QLatin1String("column") || c.band != QLatin1String("detail") ||
                !isVisible(c.index, 1))
                continue;
            const int h = ds_.definition().objectIndex(c.name + QStringLiteral("_t"));
            // The column has a heading object of its own, which the loop over the band's objects
            // draws.
            if (h >= 0 && objects_[size_t(h)].band == QLatin1String("header"))
                continue;
            if (c.rect.right() <= options.from || c.rect.left() >= options.to ||
                options.part == RenderOptions::Part::Rest)
                continue;
            const QRectF cell(c.rect.x() - options.xOffset, placed.y, c.rect.width(),
                              placed.height);
            p.setPen(Qt::black);
            p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetricsF(f).elidedText(c.name, Qt::ElideRight, cell.width() - 4));
        }
    }
    for (int i : list) {
        const RenderObject& o = objects_[size_t(i)];
        if (i == options.editingObject && detail && placed.row == options.currentRow) {
            // The edit control stands inside the object's border, which stays drawn.
            if (isVisible(i, placed.row))
                paintBorder(p, o, placed.row, origin);
            continue;
        }
        // Bands without a row carry 0 and are judged by row 1.
        if (!isVisible(i, placed.row ? placed.row : 1))
            continue;
        if (options.part != RenderOptions::Part::All &&
            isColumnHeading(i) != (options.part == RenderOptions::Part::Headings))
            continue;
        // Only objects wholly outside the strip from options.from to options.to are skipped; one
        // that reaches into it is painted in full.
        if (o.rect.right() <= options.from || o.rect.left() >= options.to)
            continue;
        if (options.squeeze != 1) {
            // Works on a copy, since objects_ must keep its real sizes. Only the horizontal
            // direction shrinks: with 0.8, an object at 100 and 50 wide is drawn at 80 and 40
            // wide, with its height unchanged.
            RenderObject narrowed = o;
            const double k = options.squeeze;
            narrowed.rect = QRectF(o.rect.x() * k, o.rect.y(), o.rect.width() * k, o.rect.height());
            narrowed.line = QLineF(o.line.x1() * k, o.line.y1(), o.line.x2() * k, o.line.y2());
            paintObject(p, narrowed, placed.row, origin, options.gridLines, !options.screen);
            continue;
        }
        paintObject(p, o, placed.row, origin, options.gridLines, !options.screen);
    }
    // Lines go on after the objects, so that cell backgrounds do not cover them. Each column gets
    // one at its right edge, and the half pixel keeps the bottom line inside the band.
    if (options.gridLines && (detail || header)) {
        p.setPen(QColor(200, 200, 200));
        for (const RenderObject& c : objects_) {
            if (c.type != QLatin1String("column") || c.band != QLatin1String("detail"))
                continue;
            const double x = c.rect.right() + 1 - options.xOffset;
            p.drawLine(QPointF(x, placed.y), QPointF(x, placed.y + placed.height));
        }
        p.drawLine(QPointF(0, placed.y + placed.height - 0.5),
                   QPointF(contentWidth() - options.xOffset, placed.y + placed.height - 0.5));
    }
}

} // namespace rt
