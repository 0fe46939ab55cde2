/*
 * Turns a data store's rows into a crosstab and lays it out as lines of text that a painter can
 * draw. The property map is parsed into row names, column names and measures, and build() then
 * reads the store twice over: once to collect the distinct keys and every measure value, once to
 * add those values into accumulators. The accumulators form one flat grid whose extra last row and
 * column hold the totals. Lookups from outside use 1-based rows, columns and measures, and acc()
 * underneath is 0-based. The layout takes over a finished crosstab and asks it for texts line by
 * line.
 */
#include "runtime/dw/crosstab.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

#include <QPainter>
#include <QRegularExpression>

#include "runtime/core/convert.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datastore_p.h"
#include "runtime/ui/units.h"

namespace rt {

namespace {

// Splits "a, f(b, c), d" at the commas outside parentheses and quotes.
QStringList splitTopLevel(const QString& text) {
    // Quotes and parentheses stay in the pieces, because the caller still has to parse each one.
    // Empty pieces are dropped, so "a,,b" gives two entries. Within quotes only the same quote
    // character ends the quoted part, so brackets and commas there count for nothing.
    QStringList out;
    QString cur;
    int depth = 0;
    QChar quote;
    for (QChar ch : text) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char('(')) {
            ++depth;
        } else if (ch == QLatin1Char(')')) {
            --depth;
        } else if (ch == QLatin1Char(',') && depth == 0) {
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += ch;
    }
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

// Removes one matching pair of outer quotes, after trimming the outside. Blanks inside the quotes
// are kept, and text whose two ends differ comes back trimmed but otherwise whole.
QString unquote(QString s) {
    s = s.trimmed();
    if (s.size() >= 2 && (s.front() == QLatin1Char('\'') || s.front() == QLatin1Char('"')) &&
        s.back() == s.front())
        return s.mid(1, s.size() - 2);
    return s;
}

// Orders keys part by part; the first part that differs decides, and a key that is a prefix of
// another comes first.
struct KeyLess {
    bool operator()(const QList<Value>& a, const QList<Value>& b) const {
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            if (const int c = compareValues(a[i], b[i]))
                return c < 0;
        return a.size() < b.size();
    }
};

// Two key values the ordering above holds equal: the same text, or values that compare equal.
bool sameValue(const Value& a, const Value& b) {
    // Strings are matched by exact text and not by compareValues(), so two texts that differ in
    // any character become separate keys however the ordering ranks them.
    if (a.isString() && b.isString())
        return a.toString() == b.toString();
    return compareValues(a, b) == 0;
}

// A hash that agrees with sameValue: numbers by their amount, the rest by their text.
size_t valueHash(const Value& v, size_t seed) {
    // Nulls get a fixed hash input of their own. Numbers go through double so that equal amounts
    // held in different numeric kinds land in the same bucket.
    if (v.isNull())
        return qHash(0, seed);
    if (v.isNumber())
        return qHash(v.toDouble(), seed);
    return qHash(v.toString(), seed);
}

// The distinct keys of a crosstab's rows or columns in the order they first came, and then
// their places in ascending order.
class KeyIndex {
public:
    // Returns the key's index in order of arrival, adding the key when it is new. That index stays
    // valid as more keys come in, which lets build() note it per source row before the sorted
    // order is known.
    int insert(const QList<Value>& key) {
        size_t h = 0;
        for (const Value& v : key)
            h = valueHash(v, h * 31 + 7);
        // Different keys can share a hash, so each candidate is compared part by part before it is
        // taken as the same key.
        auto [first, last] = byHash_.equal_range(h);
        for (auto it = first; it != last; ++it) {
            const QList<Value>& k = keys_[size_t(it->second)];
            bool same = k.size() == key.size();
            for (qsizetype i = 0; same && i < k.size(); ++i)
                same = sameValue(k[i], key[i]);
            if (same)
                return it->second;
        }
        const int index = int(keys_.size());
        keys_.push_back(key);
        byHash_.emplace(h, index);
        return index;
    }
    // The keys in ascending order into `out`; returns each key's place in it.
    std::vector<int> sorted(std::vector<QList<Value>>* out) const {
        // order lists key indexes by rank, and place is its inverse. Keys that arrived as C, A, B
        // give order {1, 2, 0} and place {2, 0, 1}: C, inserted first, ends up third.
        std::vector<int> order(keys_.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(),
                  [&](int a, int b) { return KeyLess()(keys_[size_t(a)], keys_[size_t(b)]); });
        std::vector<int> place(keys_.size());
        out->clear();
        out->reserve(keys_.size());
        for (size_t i = 0; i < order.size(); ++i) {
            place[size_t(order[i])] = int(i);
            out->push_back(keys_[size_t(order[i])]);
        }
        return place;
    }

private:
    std::vector<QList<Value>> keys_;
    std::unordered_multimap<size_t, int> byHash_;
};

// A null part becomes empty text but keeps its separator, so the parts A and null give "A"
// followed by a blank. findRow() and findColumn() compare against exactly this text.
QString keyText(const QList<Value>& key) {
    QStringList parts;
    for (const Value& v : key)
        parts << (v.isNull() ? QString() : v.toString());
    return parts.join(QLatin1Char(' '));
}

// The display format of a column's object, "" when general.
QString columnFormat(const DataStore& ds, const QString& column) {
    const DataObject& d = ds.definition();
    const int oi = d.objectIndex(column);
    if (oi < 0)
        return QString();
    // Whatever follows a tab in the property is cut off, and only the part before it serves as the
    // format.
    QString f = d.objects[size_t(oi)].props.value(QStringLiteral("format"));
    const int tab = f.indexOf(QLatin1Char('\t'));
    if (tab >= 0)
        f = f.left(tab);
    f = unquote(f);
    return f == QLatin1String("[general]") || f == QLatin1String("!") || f == QLatin1String("?")
               ? QString()
               : f;
}

double objectWidth(const DataStore& ds, const QString& name, double fallback) {
    const DataObject& d = ds.definition();
    const int oi = d.objectIndex(name);
    // A missing object, a missing width and a width that is not a number all come out as 0 and
    // lead to the fallback. The 40 pixel minimum applies only to widths taken from the definition.
    const int w = oi >= 0 ? d.objects[size_t(oi)].props.value(QStringLiteral("width")).toInt() : 0;
    return w > 0 ? std::max(40.0, double(unitsToPixelsX(w))) : fallback;
}

} // namespace

// Reads the three crosstab properties. Row and column lists are plain names split at each comma,
// while the values may hold function calls with commas of their own and so go through
// splitTopLevel().
CrosstabDefinition CrosstabDefinition::fromProperties(const QMap<QString, QString>& props) {
    CrosstabDefinition def;
    auto names = [](const QString& text) {
        QStringList out;
        for (const QString& n : unquote(text).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!n.trimmed().isEmpty())
                out << n.trimmed();
        return out;
    };
    def.rows = names(props.value(QStringLiteral("crosstab.rows")));
    def.columns = names(props.value(QStringLiteral("crosstab.columns")));
    static const QRegularExpression agg(QStringLiteral("^(sum|count|avg|min|max)\\s*\\((.*)\\)$"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression forCrosstab(QStringLiteral("\\s+for\\s+crosstab\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    for (const QString& text :
         splitTopLevel(unquote(props.value(QStringLiteral("crosstab.values"))))) {
        Measure m;
        m.text = text;
        const auto match = agg.match(text);
        // "avg(price for crosstab)" gives the aggregate "avg" and the expression "price". Text
        // without one of the five functions is summed, so plain "price" acts like "sum(price)".
        // The full text is kept in m.text for headings and error messages.
        if (match.hasMatch()) {
            m.aggregate = match.captured(1).toLower();
            m.expression = match.captured(2).remove(forCrosstab).trimmed();
        } else {
            m.aggregate = QStringLiteral("sum");
            m.expression = text.trimmed();
        }
        def.values.push_back(m);
    }
    return def;
}

// Nulls change nothing, not even the count. Values that are not numbers are counted and compete
// for min and max, but add nothing to the sums.
void Crosstab::Acc::add(const Value& v) {
    if (v.isNull())
        return;
    ++count;
    if (v.isNumber()) {
        // The double sum runs alongside the decimal one from the start. Once a decimal addition
        // yields no result, decimalOk stays false and result() can still answer from dsum, which
        // has missed no number.
        dsum += v.toDouble();
        if (decimalOk) {
            if (const auto s = sum.add(v.toDecimal()))
                sum = *s;
            else
                decimalOk = false;
        }
    }
    if (min.isNull() || compareValues(v, min) < 0)
        min = v;
    if (max.isNull() || compareValues(v, max) > 0)
        max = v;
}

Value Crosstab::Acc::result(const QString& aggregate) const {
    // count is answered before the empty check, so it gives 0 where the other aggregates give
    // null.
    if (aggregate == QLatin1String("count"))
        return Value(long(count));
    if (count == 0)
        return Value();
    if (aggregate == QLatin1String("min"))
        return min;
    if (aggregate == QLatin1String("max"))
        return max;
    if (aggregate == QLatin1String("avg")) {
        // The decimal average keeps at least two decimals, or as many as the sum has if that is
        // more: 10 over 3 values, with a sum scale of 2 or less, gives 3.33. When the decimal
        // division has no result, the double average below is used.
        if (decimalOk)
            if (const auto q = sum.div(Decimal(static_cast<long long>(count))))
                return Value(q->round(std::max(2, sum.scale())).normalized());
        return Value(dsum / double(count));
    }
    return decimalOk ? Value(sum) : Value(dsum);
}

Crosstab Crosstab::build(DataStore& ds, const CrosstabDefinition& def, QString* error) {
    Crosstab xt;
    xt.def_ = def;
    // A failed build returns a fresh crosstab that carries only the definition, so keys and values
    // gathered before the error are not passed on.
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        Crosstab empty;
        empty.def_ = def;
        return empty;
    };
    if (!def.isValid())
        return fail(QStringLiteral("El crosstab necesita filas, columnas y valores"));
    // Names are resolved to column numbers once, before the rows are read; 0 means the store has
    // no such column and ends the build.
    std::vector<int> rowCols, colCols;
    for (const QString& n : def.rows) {
        const int c = ds.columnNumber(n);
        if (!c)
            return fail(
                QStringLiteral("Columna desconocida «%1» en las filas del crosstab").arg(n));
        rowCols.push_back(c);
    }
    for (const QString& n : def.columns) {
        const int c = ds.columnNumber(n);
        if (!c)
            return fail(
                QStringLiteral("Columna desconocida «%1» en las columnas del crosstab").arg(n));
        colCols.push_back(c);
    }
    const long n = ds.rowCount();
    const size_t nv = def.values.size();
    // A measure that names a column is read as it is; another is evaluated on each row.
    std::vector<int> valueCols;
    // 0 marks a measure that is not a column name, which the row loop below tests to choose
    // between getItem() and evaluate().
    for (const auto& m : def.values)
        valueCols.push_back(ds.columnNumber(m.expression));
    // The distinct keys are found by exact value first and put in order once: ordering every
    // source row's key among the others compared texts as they are displayed, many times a row.
    KeyIndex rowIndex, colIndex;
    // at0 holds each source row's key indexes in order of arrival. values is flat with nv entries
    // per row: with 2 measures, row 3's second measure sits at (3 - 1) * 2 + 1 = 5. Both are kept
    // because the grid can't be sized or addressed until all keys are known.
    std::vector<std::pair<int, int>> at0(size_t(std::max(0L, n)));
    std::vector<Value> values(size_t(std::max(0L, n)) * nv);
    QList<Value> key;
    for (long r = 1; r <= n; ++r) {
        key.clear();
        for (int c : rowCols)
            key << ds.getItem(r, c);
        const int ri = rowIndex.insert(key);
        key.clear();
        for (int c : colCols)
            key << ds.getItem(r, c);
        const int ci = colIndex.insert(key);
        at0[size_t(r - 1)] = {ri, ci};
        for (size_t v = 0; v < nv; ++v) {
            if (valueCols[v]) {
                values[size_t(r - 1) * nv + v] = ds.getItem(r, valueCols[v]);
                continue;
            }
            QString err;
            // One row whose expression fails ends the whole build.
            const auto x = ds.evaluate(def.values[v].expression, r, &err);
            if (!x)
                return fail(
                    QStringLiteral("Valor del crosstab «%1»: %2").arg(def.values[v].text, err));
            values[size_t(r - 1) * nv + v] = *x;
        }
    }
    const std::vector<int> rowPlace = rowIndex.sorted(&xt.rowKeys_);
    const std::vector<int> colPlace = colIndex.sorted(&xt.columnKeys_);
    const size_t rows = xt.rowKeys_.size(), cols = xt.columnKeys_.size();
    // One more row and column than there are keys, for the totals. Two row keys, three column keys
    // and one measure make 3 * 4 * 1 = 12 accumulators, and 0-based row 1, column 2 is at 1 * 4 +
    // 2 = 6. acc() repeats this formula, so the two must change together.
    xt.acc_.assign((rows + 1) * (cols + 1) * nv, Acc());
    auto at = [&](size_t r, size_t c, size_t v) -> Acc& {
        return xt.acc_[(r * (cols + 1) + c) * nv + v];
    };
    for (size_t i = 0; i < at0.size(); ++i) {
        const size_t r = size_t(rowPlace[size_t(at0[i].first)]),
                     c = size_t(colPlace[size_t(at0[i].second)]);
        for (size_t v = 0; v < nv; ++v) {
            const Value& x = values[i * nv + v];
            // Each source value goes to its cell, its row total, its column total and the grand
            // total. Totals are thus aggregated from source rows and not from cells: a cell
            // averaging 10 over one row and another averaging 20 over three give a row total of 70
            // / 4 = 17.5, not 15.
            at(r, c, v).add(x);
            at(r, cols, v).add(x);
            at(rows, c, v).add(x);
            at(rows, cols, v).add(x);
        }
    }
    if (error)
        error->clear();
    return xt;
}

const QList<Value>& Crosstab::rowKey(int r) const {
    // The shared empty list gives an out-of-range row something lasting to refer to, as the method
    // returns a reference.
    static const QList<Value> none;
    return r >= 1 && r <= rowCount() ? rowKeys_[size_t(r - 1)] : none;
}

// r counts from 1 but part counts from 0. A null part and a position out of range both read as
// empty text.
QString Crosstab::rowKeyText(int r, int part) const {
    const QList<Value>& k = rowKey(r);
    return part >= 0 && part < k.size() && !k[part].isNull() ? k[part].toString() : QString();
}

QString Crosstab::columnKey(int c) const {
    return c >= 1 && c <= columnCount() ? keyText(columnKeys_[size_t(c - 1)]) : QString();
}

// Accepts either the full key text or its first part alone. Rows are tried in ascending key order
// and the first match of either kind wins, so "A" finds the first of "A 1" and "A 2". 0 means not
// found.
int Crosstab::findRow(const QString& key) const {
    for (int r = 1; r <= rowCount(); ++r)
        if (keyText(rowKeys_[size_t(r - 1)]) == key || rowKeyText(r, 0) == key)
            return r;
    return 0;
}

int Crosstab::findColumn(const QString& key) const {
    for (int c = 1; c <= columnCount(); ++c)
        if (columnKey(c) == key)
            return c;
    return 0;
}

// Indexes are 0-based here, and r equal to the row count or c equal to the column count is allowed
// on purpose: those are the totals.
const Crosstab::Acc* Crosstab::acc(int r, int c, int v) const {
    const int rows = rowCount(), cols = columnCount(), nv = valueCount();
    if (r < 0 || r > rows || c < 0 || c > cols || v < 0 || v >= nv)
        return nullptr;
    return &acc_[(size_t(r) * size_t(cols + 1) + size_t(c)) * size_t(nv) + size_t(v)];
}

Value Crosstab::cell(int r, int c, int v) const {
    // Stricter than acc(), so that a position just past the last key gives null and not a total.
    if (r < 1 || r > rowCount() || c < 1 || c > columnCount())
        return Value();
    const Acc* a = acc(r - 1, c - 1, v - 1);
    // A combination with no non-null values shows as null even for count, which leaves the cell
    // blank. The totals skip this test, so a count there can read 0.
    return a && a->count ? a->result(def_.values[size_t(v - 1)].aggregate) : Value();
}

Value Crosstab::rowTotal(int r, int v) const {
    if (r < 1 || r > rowCount())
        return Value();
    const Acc* a = acc(r - 1, columnCount(), v - 1);
    return a ? a->result(def_.values[size_t(v - 1)].aggregate) : Value();
}

Value Crosstab::columnTotal(int c, int v) const {
    if (c < 1 || c > columnCount())
        return Value();
    const Acc* a = acc(rowCount(), c - 1, v - 1);
    return a ? a->result(def_.values[size_t(v - 1)].aggregate) : Value();
}

Value Crosstab::grandTotal(int v) const {
    const Acc* a = acc(rowCount(), columnCount(), v - 1);
    return a ? a->result(def_.values[size_t(v - 1)].aggregate) : Value();
}

// --- drawing ---------------------------------------------------------------------------------

CrosstabLayout::CrosstabLayout(DataStore& ds, Crosstab crosstab) : xt_(std::move(crosstab)) {
    const DataObject& d = ds.definition();
    for (const QString& n : xt_.definition().rows) {
        keyWidths_.push_back(objectWidth(ds, n, 110));
        // A key column's heading is the text of the object named after it with "_t" added; without
        // such an object the column name itself is used.
        const int t = d.objectIndex(n + QStringLiteral("_t"));
        keyHeadings_ << (t >= 0 ? unquote(d.objects[size_t(t)].props.value(QStringLiteral("text")))
                                : n);
    }
    double cw = 0;
    for (const auto& m : xt_.definition().values) {
        const bool isColumn = ds.columnNumber(m.expression) > 0;
        // A count is a number of rows, so it does not take the display format of the column it
        // counts. Expressions have no column object to take a format from.
        formats_ << (isColumn && m.aggregate != QLatin1String("count")
                         ? columnFormat(ds, m.expression)
                         : QString());
        cw = std::max(cw, isColumn ? objectWidth(ds, m.expression, 90) : 90.0);
    }
    // All value cells share one width, that of the widest measure and at least 60 pixels, which
    // lets paintLine() step across them without looking up the measure.
    cellWidth_ = std::max(60.0, cw);
    const int detail = d.bandHeights.value(QStringLiteral("detail"));
    lineHeight_ = detail > 0 ? std::max(12.0, double(unitsToPixelsY(detail))) : 20;
}

double CrosstabLayout::keysWidth() const {
    double w = 0;
    for (double k : keyWidths_)
        w += k;
    return w;
}

double CrosstabLayout::width() const {
    // The extra column is the totals group to the right of the last key.
    return keysWidth() + columnWidth() * (xt_.columnCount() + 1) + 2;
}

int CrosstabLayout::fontPixels() const {
    // The font follows the line height: 20 pixels give 11, and the 12 pixel minimum line would
    // give 6 and is raised to 8.
    return std::max(8, int(lineHeight_ * 0.55));
}

QString CrosstabLayout::valueText(const Value& v, int measure) const {
    if (v.isNull())
        return QString();
    return formatValue(v, formats_.value(measure));
}

QStringList CrosstabLayout::lineTexts(int line) const {
    QStringList out;
    const int nk = int(keyWidths_.size()), nv = xt_.valueCount(), cols = xt_.columnCount();
    const int rows = xt_.rowCount();
    if (line == 0) {
        out << keyHeadings_;
        auto heading = [&](const QString& key, int v) {
            // The measure's text is added only when there are several, since with one the column
            // key is enough.
            return nv > 1 ? key + QLatin1Char(' ') + xt_.definition().values[size_t(v)].text : key;
        };
        for (int c = 1; c <= cols; ++c)
            for (int v = 0; v < nv; ++v)
                out << heading(xt_.columnKey(c), v);
        for (int v = 0; v < nv; ++v)
            out << heading(QStringLiteral("Total"), v);
        return out;
    }
    if (line <= rows) {
        for (int k = 0; k < nk; ++k)
            out << xt_.rowKeyText(line, k);
        for (int c = 1; c <= cols; ++c)
            for (int v = 1; v <= nv; ++v)
                out << valueText(xt_.cell(line, c, v), v - 1);
        for (int v = 1; v <= nv; ++v)
            out << valueText(xt_.rowTotal(line, v), v - 1);
        return out;
    }
    for (int k = 0; k < nk; ++k)
        out << (k == 0 ? QStringLiteral("Total") : QString());
    for (int c = 1; c <= cols; ++c)
        for (int v = 1; v <= nv; ++v)
            out << valueText(xt_.columnTotal(c, v), v - 1);
    for (int v = 1; v <= nv; ++v)
        out << valueText(xt_.grandTotal(v), v - 1);
    return out;
}

// xOffset shifts the line to the left, while from and to bound the visible part in unshifted
// layout coordinates, which is why xOffset is added back before comparing.
void CrosstabLayout::paintLine(QPainter& p, int line, double y, double xOffset, bool screen,
                               double from, double to) const {
    const QStringList texts = lineTexts(line);
    const int nk = int(keyWidths_.size());
    const bool heading = line == 0, totals = line > xt_.rowCount();
    if (heading && screen)
        p.fillRect(QRectF(-xOffset, y, width(), lineHeight_), QColor(240, 240, 240));
    QFont f;
    f.setPixelSize(fontPixels());
    f.setBold(heading || totals);
    p.setFont(f);
    double x = -xOffset;
    for (int i = 0; i < texts.size(); ++i) {
        const double w = i < nk ? keyWidths_[size_t(i)] : cellWidth_;
        const QRectF cell(x, y, w, lineHeight_);
        // Only cells entirely outside the range are skipped; one that is partly inside is drawn
        // whole. With a 110 pixel key, 90 pixel cells and a range of 200 to 300, the cell ending
        // at 200 is left out and those starting at 200 and 290 are drawn. x must still advance for
        // skipped cells, or later ones would shift and the rules below would end short.
        if (x + xOffset + w <= from || x + xOffset >= to) {
            x += w;
            continue;
        }
        p.setPen(Qt::black);
        const Qt::Alignment a = Qt::AlignVCenter | (i < nk    ? Qt::AlignLeft
                                                    : heading ? Qt::AlignHCenter
                                                              : Qt::AlignRight);
        p.drawText(cell.adjusted(3, 0, -3, 0), a | Qt::TextSingleLine, texts[i]);
        p.setPen(QColor(200, 200, 200));
        p.drawLine(QPointF(cell.right(), y), QPointF(cell.right(), y + lineHeight_));
        x += w;
    }
    p.setPen(totals ? QColor(0, 0, 0) : QColor(200, 200, 200));
    // The half pixel keeps the rule within this line's own height. The totals line gets a second
    // rule at its top, setting it apart from the data.
    p.drawLine(QPointF(-xOffset, y + lineHeight_ - 0.5), QPointF(x, y + lineHeight_ - 0.5));
    if (totals)
        p.drawLine(QPointF(-xOffset, y + 0.5), QPointF(x, y + 0.5));
}

} // namespace rt
