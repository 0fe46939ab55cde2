/*
 * Keeps the rows of a data object and works on them: reading and setting cells, item status,
 * filtering, sorting, finding, grouping, copying and sharing. Cells sit in a RowStore by slot id,
 * and the primary, filter and delete buffers are lists of such ids, so sorting or filtering
 * rearranges ids and leaves the cells in place. Expressions are parsed and cached by bind and read
 * cells through DataStoreContext, over the primary buffer or over a temporary id list. Sharing
 * stores hold one RowStore; its version, with each store's localVersion_, tells when cached
 * results are stale. Operations that rebuild buffers, such as filter, sort and rowsCopy, call
 * settle first.
 */
#include "runtime/dw/datastore.h"

#include <algorithm>
#include <mutex>
#include <numeric>

#include <QHash>

#include "runtime/core/convert.h"
#include "runtime/core/expression.h"
#include "runtime/core/strings.h"
#include "runtime/dw/datastore_p.h"
#include "runtime/dw/dwcell.h"
#include "runtime/ui/dialog_service.h"

namespace rt {

// --- context ----------------------------------------------------------------------------------

const std::vector<uint32_t>& DataStoreContext::view() const {
    // While filter or sortIds runs, view_ points at its working id list, and row numbers are
    // positions in that list; otherwise they are rows of the primary buffer.
    return view_ ? *view_ : ds_.rows_->primary;
}

// Counts the rows of the current view, so during a filter it covers the filtered rows under test
// too.
long DataStoreContext::rowCount() const {
    return long(view().size());
}

// Columns and computes share one range of ids: columns are 1 to n and computes follow. With 5
// columns the first compute is id 6. A column wins over a compute of the same name, and 0 means
// neither was found.
int DataStoreContext::resolveName(const QString& name) const {
    if (!ds_.def_)
        return 0;
    if (int c = ds_.def_->columnNumber(name))
        return c;
    const int k = ds_.def_->computeIndex(name);
    return k < 0 ? 0 : int(ds_.def_->columns.size()) + k + 1;
}

// A number can name a real column only; the ids above columnCount() that resolveName gives to
// computes are refused here with 0.
int DataStoreContext::resolveColumnNumber(int n) const {
    return n >= 1 && n <= ds_.columnCount() ? n : 0;
}

Value DataStoreContext::value(int id, long row) const {
    // Called for every item of every row a filter or find visits: no call that is not needed.
    const std::vector<uint32_t>& rows = view();
    // Row and id are checked on each call because expressions may ask for rows beyond the ends of
    // the list; such a cell reads as a default Value.
    if (!ds_.def_ || row < 1 || size_t(row) > rows.size() || id < 1)
        return Value();
    const int ncols = int(ds_.def_->columns.size());
    if (id <= ncols)
        return ds_.rows_->columns[size_t(id - 1)].get(rows[size_t(row - 1)]);
    // Turns the id back into a 0-based compute index: with 5 columns, id 6 gives 6 - 5 - 1 = 0.
    const int k = id - ncols - 1;
    // A compute may name other computes, or itself. The depth counter cuts such a circle off with
    // a default Value instead of letting the recursion exhaust the stack.
    if (k >= int(ds_.def_->computes.size()) || depth_ > 16)
        return Value();
    ++depth_;
    QString err;
    // The parsed expression comes from the store's cache, so a compute read for every row is not
    // parsed for every row.
    auto e = ds_.bind(ds_.def_->computes[size_t(k)].expression, &err);
    Value v = e ? e->evaluate(*this, row) : Value();
    --depth_;
    return v;
}

// Hands out the stored UTF-8 of a char cell without building a Value. On false, for a null,
// another kind of column or a compute, *utf8 is left alone. The text is not copied, so it must be
// used before the column changes.
bool DataStoreContext::itemText(int id, long row, std::string_view* utf8) const {
    const std::vector<uint32_t>& rows = view();
    if (!ds_.def_ || row < 1 || size_t(row) > rows.size() || id < 1 ||
        id > int(ds_.def_->columns.size()))
        return false;
    const ColumnStore& c = ds_.rows_->columns[size_t(id - 1)];
    const uint32_t slot = rows[size_t(row - 1)];
    if (c.type().kind != ColumnKind::Char || c.isNull(slot))
        return false;
    *utf8 = c.text(slot);
    return true;
}

bool DataStoreContext::isRowNew(long row) const {
    if (row < 1 || row > rowCount())
        return false;
    return ds_.rows_->neverWritten(idAt(row));
}

// The flag is kept by slot id and not by row number, so a selection stays with its row when the
// rows are sorted.
bool DataStoreContext::isSelected(long row) const {
    return row >= 1 && row <= rowCount() && ds_.rows_->selected[idAt(row)];
}

long DataStoreContext::currentRow() const {
    return ds_.currentRow_;
}

// Without a page callback the whole store counts as one page.
long DataStoreContext::page(long row) const {
    return ds_.onPageOfRow ? ds_.onPageOfRow(row) : 1;
}

// The callback may answer a negative count while the pages are not known yet. This method then
// gives 1, and pageCountPending gives true: -1 reads as 1 here and as pending there.
long DataStoreContext::pageCount() const {
    return ds_.onPageCount ? std::max(1L, ds_.onPageCount()) : 1;
}

bool DataStoreContext::pageCountPending() const {
    return ds_.onPageCount && ds_.onPageCount() < 0;
}

ExpressionContext::RowRange DataStoreContext::groupRange(int level, long row) const {
    // Groups are worked out over the primary buffer, so under a temporary view only level 0, the
    // whole list, has a meaning; other levels get a default range.
    if (view_)
        return level == 0 ? RowRange{1, rowCount()} : RowRange{};
    auto [first, last] = ds_.groupRange(level, row);
    return RowRange{first, last};
}

// A key for results cached by expressions. Bit 0 tells a temporary view from the primary buffer,
// so a total computed during a filter is not reused afterwards; the shift by 8 keeps the row
// version clear of that bit. localVersion_ covers changes the RowStore does not count, such as
// another RowStore taking its place.
quint64 DataStoreContext::dataVersion() const {
    return (ds_.rows_->version << 8) ^ (view_ ? 1 : 0) ^ (quint64(ds_.localVersion_) << 40);
}

int compareValues(const Value& a, const Value& b) {
    // Nulls sort before any value and equal each other, which gives the sort a consistent order.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    if (a.isNumber() && b.isNumber())
        return compareNumbers(a, b);
    // Text is compared in display order, not by character code, in line with the ranks sortIds
    // uses for text columns.
    if (a.isString() && b.isString())
        return compareForDisplay(a.toString(), b.toString());
    switch (a.type()) {
    case Value::Type::Date: {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Value::Type::DateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case Value::Type::Time: {
        const QTime x = a.toTime(), y = b.toTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Other types have no order of their own here and are compared by their text.
    default: {
        const int r = a.toString().compare(b.toString());
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    }
}

// Splits at separators that lie outside quotes and parentheses. With a comma, "if(x, 1, 2) d, name
// a" gives "if(x, 1, 2) d" and " name a". Pieces are not trimmed. An empty piece in the middle is
// kept, but a blank last one is dropped: "a,,b" gives three pieces and "a," gives one.
QStringList splitTopLevel(const QString& text, QChar sep) {
    QStringList out;
    int depth = 0;
    QChar quote;
    QString cur;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            cur += c;
            // A tilde inside quotes escapes the next character, so both are taken together;
            // otherwise an escaped quote would end the string early and a separator after it would
            // split.
            if (c == QLatin1Char('~') && i + 1 < text.size()) {
                cur += text[++i];
                continue;
            }
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == sep && depth == 0) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty())
        out << cur;
    return out;
}

// --- definition -------------------------------------------------------------------------------

namespace {
// One shared empty definition lets definition() return a reference even when no data object is
// set.
const DataObject& emptyDefinition() {
    static const DataObject d;
    return d;
}
} // namespace

// The store starts with a RowStore without columns, so rows_ can be used before any definition is
// set.
DataStore::DataStore(QObject* parent)
    : QObject(parent), rows_(std::make_shared<RowStore>(std::vector<DwColumn>{})),
      ctx_(std::make_unique<DataStoreContext>(*this)) {}

DataStore::~DataStore() {
    cancelFetch();
    // A store going away tells only the stores that stay; its own view is being destroyed.
    blockSignals(true);
    detachShares();
}

const DataObject& DataStore::definition() const {
    return def_ ? *def_ : emptyDefinition();
}

// Definitions are shared between stores, so the first change makes a private copy and later
// changes reuse it. The const_cast is valid because the object it reaches was created here as a
// non-const DataObject. Without a definition the copy is made from the empty one.
DataObject& DataStore::mutableDefinition() {
    if (!ownsCopy_) {
        def_ = std::make_shared<DataObject>(definition());
        ownsCopy_ = true;
    }
    return const_cast<DataObject&>(*def_);
}

// A blank name removes the data object. A name that fails to load returns -1 and leaves the
// present definition and rows as they were.
int DataStore::setDataObject(const QString& name) {
    if (name.trimmed().isEmpty()) {
        dataObjectName_.clear();
        return setDefinition(nullptr);
    }
    QString err;
    auto d = DataObjectLibrary::load(name, &err);
    if (!d) {
        lastError_ = err;
        return -1;
    }
    const int r = setDefinition(d);
    // setDefinition puts the definition's own name into dataObjectName_, so the name asked for has
    // to be stored after that call.
    dataObjectName_ = name;
    return r;
}

namespace {

// Definitions given as text, parsed once per process: a window that builds the same text again
// (the same report opened twice) shares the parsed definition, which a store copies before it
// changes it. Keyed by the whole text, so any change of the text parses anew; a text that
// does not parse is never kept. Bounded: emptied when full.
struct ParsedTexts {
    // Guards byText, which is common to all stores of the process.
    std::mutex mutex;
    QHash<QByteArray, std::shared_ptr<const DataObject>> byText;
};

ParsedTexts& parsedTexts() {
    static ParsedTexts p;
    return p;
}

constexpr int kParsedTextsKept = 64;

} // namespace

// The lock is held for the lookup and for the insert, but not while parsing, so a long text does
// not hold up other threads. Two threads may then parse the same text at once; the later insert
// replaces the earlier entry, and both results stay usable.
int DataStore::create(const QString& syntax, QString* error) {
    const QByteArray text = syntax.toUtf8();
    std::shared_ptr<const DataObject> d;
    {
        ParsedTexts& p = parsedTexts();
        std::lock_guard lock(p.mutex);
        d = p.byText.value(text);
    }
    QString err;
    if (!d) {
        d = DataObject::fromYaml(text, QStringLiteral("create"), &err);
        if (d) {
            ParsedTexts& p = parsedTexts();
            std::lock_guard lock(p.mutex);
            // Dropping all entries at once is harmless to stores that use them, since each store
            // holds its definition through a shared_ptr.
            if (p.byText.size() >= kParsedTextsKept)
                p.byText.clear();
            p.byText.insert(text, d);
        }
    }
    // Written on success too, where it clears any message left in the caller's string.
    if (error)
        *error = err;
    if (!d) {
        lastError_ = err;
        return -1;
    }
    dataObjectName_.clear();
    return setDefinition(d);
}

// Starts the store over with another definition, or with none for null. The running fetch and the
// shares belong to the old rows, so they are ended before def_ and rows_ change. The transaction
// is dropped as well, and setTransObject has to be called again.
int DataStore::setDefinition(std::shared_ptr<const DataObject> definition) {
    cancelFetch();
    detachShares();
    def_ = std::move(definition);
    ownsCopy_ = false;
    dataObjectName_ = def_ ? def_->name : QString();
    rows_ = std::make_shared<RowStore>(def_ ? def_->columns : std::vector<DwColumn>{});
    trans_ = nullptr;
    filter_ = def_ ? def_->filter : QString();
    // The definition's sort is not copied here: while sortSet_ is false, sort() reads it from the
    // definition.
    sort_.clear();
    sortSet_ = false;
    currentRow_ = 0;
    // Cached expressions were parsed against the old columns, so they cannot serve the new
    // definition.
    exprCache_.clear();
    children_.clear();
    groupStarts_.clear();
    groupVersion_ = 0;
    // A new RowStore may show a version number the old one had already reached; this step keeps
    // keys built from both from matching old results.
    ++localVersion_;
    emit definitionChanged();
    emitRowsChanged();
    return 1;
}

int DataStore::columnCount() const {
    return def_ ? int(def_->columns.size()) : 0;
}

// Accepts a name or "#n". "#3" is column 3 when there are at least three columns; "#0", "#x" or a
// number past the end gives 0, which callers treat as no column.
int DataStore::resolveColumn(const QString& name) const {
    if (!def_)
        return 0;
    const QString n = name.trimmed();
    if (n.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const int c = n.mid(1).toInt(&ok);
        return ok && c >= 1 && c <= columnCount() ? c : 0;
    }
    return def_->columnNumber(n);
}

int DataStore::columnNumber(const QString& name) const {
    return resolveColumn(name);
}

QString DataStore::columnName(int col) const {
    return col >= 1 && col <= columnCount() ? def_->columns[size_t(col - 1)].name : QString();
}

// Outside the column range the answer is a default ColumnType, that is char with size 0.
ColumnType DataStore::columnType(int col) const {
    return col >= 1 && col <= columnCount() ? def_->columns[size_t(col - 1)].type : ColumnType{};
}

// Null is accepted and takes the transaction away, but the call then answers -1.
int DataStore::setTransObject(Transaction* t) {
    settle();
    trans_ = t;
    return t ? 1 : -1;
}

// Returns the parsed form of an expression, cached by its exact text. A text that fails to parse
// is not cached, so each attempt reports its error again. Names are resolved through ctx_, hence
// the clearing of the cache in setDefinition.
std::shared_ptr<const Expression> DataStore::bind(const QString& text, QString* error) {
    auto it = exprCache_.constFind(text);
    if (it != exprCache_.constEnd())
        return *it;
    QString err;
    auto e = Expression::parse(text, *ctx_, &err);
    if (!e) {
        if (error)
            *error = err;
        return nullptr;
    }
    // Bounds the cache when a program builds many different texts. Expressions still in use, such
    // as the keys of a running sort, live on through their shared_ptr.
    if (exprCache_.size() > 512)
        exprCache_.clear();
    exprCache_.insert(text, e);
    return e;
}

// The version lives in the RowStore, so every store sharing these rows sees its cached results as
// stale. No signal goes out from here; callers emit their own.
void DataStore::changed() {
    ++rows_->version;
}

// --- rows -------------------------------------------------------------------------------------

const std::vector<uint32_t>& DataStore::buffer(DwBuffer b) const {
    switch (b) {
    case DwBuffer::Filter:
        return rows_->filter;
    case DwBuffer::Delete:
        return rows_->deleted;
    default:
        return rows_->primary;
    }
}

std::vector<uint32_t>& DataStore::buffer(DwBuffer b) {
    switch (b) {
    case DwBuffer::Filter:
        return rows_->filter;
    case DwBuffer::Delete:
        return rows_->deleted;
    default:
        return rows_->primary;
    }
}

// Looks at the rows now in the buffer and does not settle, so a caller that needs the complete
// rows has to settle before it asks.
int DataStore::checkRow(long row, DwBuffer b) const {
    return row >= 1 && row <= long(buffer(b).size()) ? 1 : 0;
}

long DataStore::rowCount() const {
    settle();
    return long(rows_->primary.size());
}
long DataStore::filteredCount() const {
    settle();
    return long(rows_->filter.size());
}
long DataStore::deletedCount() const {
    settle();
    return long(rows_->deleted.size());
}

// Counts changed rows in the primary and filter buffers. Rows inserted but not filled (New) and
// rows in the delete buffer are left out.
long DataStore::modifiedCount() const {
    settle();
    long n = 0;
    for (const auto* b : {&rows_->primary, &rows_->filter})
        for (uint32_t id : *b) {
            const auto s = RowStatus(rows_->status[id]);
            n += (s == RowStatus::DataModified || s == RowStatus::NewModified);
        }
    return n;
}

// Gives a new row's value for a column, from the "initial" property of the first object bound to
// it. Without such a property, or when its text does not convert, the result is a null of the
// column's type. Needs a definition and a valid column number.
Value DataStore::initialFor(int col) const {
    const DwObject* o = nullptr;
    for (const DwObject& obj : def_->objects)
        if (obj.column == col) {
            o = &obj;
            break;
        }
    const ColumnType& t = def_->columns[size_t(col - 1)].type;
    if (!o || !o->props.contains(QStringLiteral("initial")))
        return Value::null(t.valueType());
    auto v = dwcell::initialValue(t, o->props.value(QStringLiteral("initial")), nullptr);
    return v ? *v : Value::null(t.valueType());
}

// Puts ids before a 1-based position and returns where the first one landed. Any position outside
// the buffer appends: with 3 rows, 0 and 9 both give 4, while 2 gives 2.
long DataStore::insertIdsAt(std::vector<uint32_t>& buf, long before,
                            const std::vector<uint32_t>& ids) {
    if (before < 1 || before > long(buf.size()))
        before = long(buf.size()) + 1;
    buf.insert(buf.begin() + (before - 1), ids.begin(), ids.end());
    return before;
}

// Inserts before beforeRow, where 0 or a number past the end appends and a negative one is
// refused. Returns the new row's number, or -1.
long DataStore::insertRow(long beforeRow) {
    if (!def_) {
        lastError_ = QStringLiteral("No hay objeto de datos");
        return -1;
    }
    if (beforeRow < 0)
        return -1;
    settle();
    RowStore& rs = *rows_;
    const uint32_t id = rs.allocate();
    // Initial values are written straight into the columns, not through setItemRaw, so the row
    // stays New until somebody really sets an item.
    for (int c = 1; c <= columnCount(); ++c)
        rs.columns[size_t(c - 1)].set(id, initialFor(c));
    rs.status[id] = uint8_t(RowStatus::New);
    const long at = insertIdsAt(rs.primary, beforeRow, {id});
    // Keeps the current row on the same data: if row 3 is current and a row goes in at 2, the
    // current row becomes 4. An empty position of 0 stays 0.
    if (currentRow_ >= at)
        ++currentRow_;
    changed();
    emitRowsChanged();
    return at;
}

// Row 0 stands for the current row.
int DataStore::deleteRow(long row) {
    settle();
    if (row == 0)
        row = currentRow_;
    if (!checkRow(row, DwBuffer::Primary))
        return -1;
    RowStore& rs = *rows_;
    const uint32_t id = rs.primary[size_t(row - 1)];
    rs.primary.erase(rs.primary.begin() + (row - 1));
    // A row the database does not have is freed at once. Any other goes to the delete buffer,
    // where it is still known when the deletion is to be written.
    if (!rs.releaseIfNeverWritten(id))
        rs.deleted.push_back(id);
    if (currentRow_ > rowCount())
        currentRow_ = rowCount();
    changed();
    emitRowsChanged();
    return 1;
}

int DataStore::reset() {
    // The fetch is cancelled rather than settled, because its rows would be cleared straight away.
    cancelFetch();
    rows_->clear();
    currentRow_ = 0;
    emitRowsChanged();
    return 1;
}

int DataStore::setRow(long row) {
    settleFor(row);
    if (!checkRow(row, DwBuffer::Primary))
        return -1;
    // Listeners hear only of a real change. currentRow_ is set before they are told, so code that
    // reads it in the signal or the callback sees the new row.
    if (row != currentRow_) {
        currentRow_ = row;
        emit currentRowChanged(row);
        if (onRowFocusChanged)
            onRowFocusChanged(row);
    }
    return 1;
}

// Out-of-range rows are brought to the nearest end: with 10 rows, 25 goes to 10 and -3 to 1. An
// empty store answers -1.
int DataStore::scrollToRow(long row) {
    if (rowCount() == 0)
        return -1;
    return setRow(std::clamp<long>(row, 1, rowCount()));
}

// --- items ------------------------------------------------------------------------------------

Value DataStore::getItem(long row, int col, DwBuffer b, bool original) const {
    if (b == DwBuffer::Primary)
        settleFor(row);
    else
        settle();
    if (col < 1 || col > columnCount() || !checkRow(row, b))
        return Value();
    const uint32_t id = buffer(b)[size_t(row - 1)];
    // Originals are kept for a row only once it is changed. A row without an entry, which includes
    // inserted rows, answers with its current value.
    if (original) {
        auto it = rows_->originals.find(id);
        if (it != rows_->originals.end())
            return it->second[size_t(col - 1)];
    }
    return rows_->columns[size_t(col - 1)].get(id);
}

Value DataStore::getItem(long row, const QString& col, DwBuffer b, bool original) const {
    const int c = resolveColumn(col);
    if (!c && def_) {
        // A computed field reads like a column.
        const int k = def_->computeIndex(col);
        // Computes are evaluated over the primary buffer only; in the other buffers a compute name
        // falls through with column 0 and reads as a default Value. The const_cast is needed
        // because evaluating may add to the expression cache.
        if (k >= 0 && b == DwBuffer::Primary && checkRow(row, b))
            return const_cast<DataStore*>(this)->computeValue(k, row);
    }
    return getItem(row, c, b, original);
}

namespace {
// Brings a value to the type a typed getter promises. Null stays null but takes the wanted type.
// Date kinds are not parsed from other types: a date read as a datetime becomes midnight of that
// day, while a date read as a time gives null.
Value typed(const Value& v, Value::Type t) {
    if (v.isNull())
        return Value::null(t);
    switch (t) {
    case Value::Type::String:
        return Value(v.toString());
    case Value::Type::Double:
        return Value(v.toDouble());
    case Value::Type::Decimal:
        return Value(v.toDecimal());
    case Value::Type::Date:
        return v.type() == Value::Type::Date || v.type() == Value::Type::DateTime
                   ? Value(v.toDate())
                   : Value::null(t);
    case Value::Type::DateTime:
        return v.type() == Value::Type::DateTime || v.type() == Value::Type::Date
                   ? Value(v.type() == Value::Type::Date ? QDateTime(v.toDate(), QTime(0, 0))
                                                         : v.toDateTime())
                   : Value::null(t);
    case Value::Type::Time:
        return v.type() == Value::Type::Time || v.type() == Value::Type::DateTime
                   ? Value(v.toTime())
                   : Value::null(t);
    default:
        return v;
    }
}
} // namespace

Value DataStore::getItemString(long row, const QString& col, DwBuffer b) const {
    return typed(getItem(row, col, b), Value::Type::String);
}
Value DataStore::getItemNumber(long row, const QString& col, DwBuffer b) const {
    return typed(getItem(row, col, b), Value::Type::Double);
}
Value DataStore::getItemDecimal(long row, const QString& col, DwBuffer b) const {
    return typed(getItem(row, col, b), Value::Type::Decimal);
}
Value DataStore::getItemDate(long row, const QString& col, DwBuffer b) const {
    return typed(getItem(row, col, b), Value::Type::Date);
}
Value DataStore::getItemDateTime(long row, const QString& col, DwBuffer b) const {
    return typed(getItem(row, col, b), Value::Type::DateTime);
}
Value DataStore::getItemTime(long row, const QString& col, DwBuffer b) const {
    return typed(getItem(row, col, b), Value::Type::Time);
}

// Setting an item moves NotModified to DataModified and New to NewModified; rows already marked
// keep their status. That difference separates rows to update from rows to insert. Columns count
// from 1 here and from 0 in the RowStore's flags, hence c - 1.
void DataStore::markModified(uint32_t id, int c) {
    RowStore& rs = *rows_;
    switch (RowStatus(rs.status[id])) {
    case RowStatus::NotModified:
        rs.status[id] = uint8_t(RowStatus::DataModified);
        break;
    case RowStatus::New:
        rs.status[id] = uint8_t(RowStatus::NewModified);
        break;
    default:
        break;
    }
    rs.setModified(id, c - 1, true);
}

// Writes a value that already fits the column's type; setItem does the conversion.
void DataStore::setItemRaw(uint32_t id, int c, const Value& v) {
    RowStore& rs = *rows_;
    const auto s = RowStatus(rs.status[id]);
    // The original must be saved before the cell is overwritten. Rows with status New or
    // NewModified have no earlier database value to save.
    if (s == RowStatus::NotModified || s == RowStatus::DataModified)
        rs.keepOriginal(id);
    rs.columns[size_t(c - 1)].set(id, v);
    markModified(id, c);
    changed();
}

int DataStore::setItem(long row, int col, const Value& v, DwBuffer b) {
    settle();
    if (col < 1 || col > columnCount() || !checkRow(row, b)) {
        lastError_ = QStringLiteral("Fila %1 o columna %2 inexistente").arg(row).arg(col);
        return -1;
    }
    QString err;
    // The value is converted before anything is touched, so one that does not fit leaves the cell
    // and its status unchanged.
    auto fit = dwcell::convert(def_->columns[size_t(col - 1)].type, v, &err);
    if (!fit) {
        lastError_ = err;
        return -1;
    }
    setItemRaw(buffer(b)[size_t(row - 1)], col, *fit);
    // Sharing stores have the same primary buffer, so the row number holds for each of them and
    // every view can refresh that one cell.
    if (b == DwBuffer::Primary)
        for (DataStore* v : shareGroup())
            emit v->itemChanged(row, col);
    return 1;
}

int DataStore::setItem(long row, const QString& col, const Value& v, DwBuffer b) {
    const int c = resolveColumn(col);
    if (!c) {
        lastError_ = QStringLiteral("Columna inexistente «%1»").arg(col);
        return -1;
    }
    return setItem(row, c, v, b);
}

// Returns an empty string when the candidate is acceptable and the message to show otherwise. The
// stored row is the same after the call as before it.
QString DataStore::validate(long row, int col, const Value& candidate) {
    settle();
    if (col < 1 || col > columnCount() || !checkRow(row, DwBuffer::Primary))
        return QStringLiteral("Fila o columna inexistente");
    const DwObject* o = nullptr;
    for (const DwObject& obj : def_->objects)
        if (obj.column == col)
            o = &obj;
    if (!o)
        return QString();
    // The property differs by edit style, so the four are joined and a "yes" in one of them makes
    // the column required. Null and empty text both count as missing.
    const QString req = o->props.value(QStringLiteral("edit.required")) +
                        o->props.value(QStringLiteral("editmask.required")) +
                        o->props.value(QStringLiteral("ddlb.required")) +
                        o->props.value(QStringLiteral("dddw.required"));
    if (req.contains(QLatin1String("yes"), Qt::CaseInsensitive) &&
        (candidate.isNull() || candidate.toString().isEmpty()))
        return QStringLiteral("Se requiere un valor para %1").arg(o->name);
    const QString rule = o->props.value(QStringLiteral("validation"));
    if (rule.trimmed().isEmpty())
        return QString();
    // The rule sees the candidate in its own column: evaluate over a scratch copy of the cell.
    RowStore& rs = *rows_;
    const uint32_t id = rs.primary[size_t(row - 1)];
    const Value old = rs.columns[size_t(col - 1)].get(id);
    // Written directly into the column, without status flags or originals, because the old value
    // is put back a few lines below.
    rs.columns[size_t(col - 1)].set(id, candidate);
    // Totals cached before the candidate went in would otherwise be reused by the rule; the second
    // step after the old value returns discards those computed with the candidate.
    ++localVersion_;
    QString err;
    // Starts as false, so a rule that does not parse refuses the value.
    bool holds = false;
    if (auto e = bind(rule, &err))
        holds = e->holds(*ctx_, row);
    rs.columns[size_t(col - 1)].set(id, old);
    ++localVersion_;
    if (holds)
        return QString();
    const QString msg = o->props.value(QStringLiteral("validationmsg"));
    return msg.isEmpty() ? QStringLiteral("El valor no es válido para %1").arg(o->name) : msg;
}

// Takes typed text through three stages: conversion to the column's type, validation, then
// setItem. Nothing is stored unless the first two succeed.
int DataStore::setItemFromText(long row, int col, const QString& text, QString* error) {
    auto fail = [&](const QString& m) {
        lastError_ = m;
        if (error)
            *error = m;
        return -1;
    };
    if (col < 1 || col > columnCount() || !checkRow(row, DwBuffer::Primary))
        return fail(QStringLiteral("Fila o columna inexistente"));
    QString err;
    auto v = dwcell::fromText(def_->columns[size_t(col - 1)].type, text, &err);
    if (!v)
        return fail(err);
    const QString bad = validate(row, col, *v);
    if (!bad.isEmpty())
        return fail(bad);
    return setItem(row, col, *v);
}

ItemStatus DataStore::getItemStatus(long row, int col, DwBuffer b) const {
    if (b == DwBuffer::Primary)
        settleFor(row);
    else
        settle();
    if (!checkRow(row, b) || col < 0 || col > columnCount())
        return ItemStatus::NotModified;
    const uint32_t id = buffer(b)[size_t(row - 1)];
    // Column 0 asks for the status of the whole row. A single column knows just two answers,
    // DataModified and NotModified.
    if (col == 0)
        return ItemStatus(rows_->status[id]);
    return rows_->isModified(id, col - 1) ? ItemStatus::DataModified : ItemStatus::NotModified;
}

int DataStore::setItemStatus(long row, int col, DwBuffer b, ItemStatus to) {
    settle();
    if (!checkRow(row, b) || col < 0 || col > columnCount())
        return -1;
    RowStore& rs = *rows_;
    const uint32_t id = buffer(b)[size_t(row - 1)];
    const auto from = RowStatus(rs.status[id]);
    auto set = [&](RowStatus s) { rs.status[id] = uint8_t(s); };
    if (col > 0) {
        if (to == ItemStatus::DataModified) {
            // Marking a column by hand needs the original too, taken before the row counts as
            // changed.
            if (from == RowStatus::NotModified || from == RowStatus::DataModified)
                rs.keepOriginal(id);
            markModified(id, col);
        } else if (to == ItemStatus::NotModified) {
            rs.setModified(id, col - 1, false);
            // When the last column flag goes, the row itself returns to NotModified: a row with
            // only column 2 flagged is unchanged once column 2 is cleared. Inserted rows keep
            // their status.
            if (from == RowStatus::DataModified && !rs.anyModified(id))
                set(RowStatus::NotModified);
        } else {
            // New and NewModified describe a whole row and are refused for a single column.
            return -1;
        }
        changed();
        return 1;
    }
    switch (to) {
    case ItemStatus::NotModified:
        // A row not yet in the database cannot become NotModified: New is refused and NewModified
        // goes back to New, so it still counts as an inserted row.
        if (from == RowStatus::New)
            return -1;
        if (from == RowStatus::NewModified) {
            set(RowStatus::New);
            rs.clearModified(id);
        } else {
            set(RowStatus::NotModified);
            rs.clearModified(id);
        }
        break;
    case ItemStatus::DataModified:
        // An inserted row stays an inserted row: it becomes NewModified instead of DataModified,
        // since there is no database row to update.
        if (from == RowStatus::New || from == RowStatus::NewModified) {
            set(RowStatus::NewModified);
        } else {
            rs.keepOriginal(id);
            set(RowStatus::DataModified);
            // Only updatable columns are flagged.
            for (int c = 0; c < columnCount(); ++c)
                if (def_->columns[size_t(c)].updatable)
                    rs.setModified(id, c, true);
        }
        break;
    case ItemStatus::New:
        // The step from NewModified to New is made by asking for NotModified, not for New.
        if (from == RowStatus::NewModified)
            return -1;
        // A row with changes becomes NewModified and keeps its column flags, so the changes are
        // not forgotten; an unchanged row becomes plain New with no flags.
        if (from == RowStatus::DataModified) {
            set(RowStatus::NewModified);
        } else {
            set(RowStatus::New);
            rs.clearModified(id);
        }
        break;
    case ItemStatus::NewModified:
        // A retrieved row forced to NewModified is inserted by the next update, every column.
        set(RowStatus::NewModified);
        for (int c = 0; c < columnCount(); ++c)
            rs.setModified(id, c, true);
        break;
    }
    changed();
    return 1;
}

// Takes the present values as the new baseline: deleted rows are freed, column flags are cleared
// and the originals are dropped. Rows neither move nor change value, so propertiesChanged is
// emitted and not rowsChanged.
int DataStore::resetUpdate() {
    settle();
    RowStore& rs = *rows_;
    for (uint32_t id : rs.deleted)
        rs.release(id);
    rs.deleted.clear();
    // A row inserted and never filled was not written: it stays New, so filling it later
    // inserts it (an update of it would name a row the table does not have).
    for (const auto* b : {&rs.primary, &rs.filter})
        for (uint32_t id : *b) {
            if (RowStatus(rs.status[id]) != RowStatus::New)
                rs.status[id] = uint8_t(RowStatus::NotModified);
            rs.clearModified(id);
        }
    rs.originals.clear();
    changed();
    emit propertiesChanged();
    return 1;
}

// --- filter, sort, find, groups ---------------------------------------------------------------

int DataStore::setFilter(const QString& expr) {
    // Checks and stores the filter; the rows stay as they are until filter() runs. A text that
    // does not parse leaves the former filter in force, and a blank one means no filter.
    settle();
    if (!expr.trimmed().isEmpty()) {
        QString err;
        if (!bind(expr.trimmed(), &err)) {
            lastError_ = err;
            return -1;
        }
    }
    filter_ = expr.trimmed();
    return 1;
}

namespace {

// Reads ahead the cells an expression names while the evaluator walks a buffer: after a sort the
// slots come in no order, and each cell read would otherwise wait on memory.
class ScanAhead {
public:
    ScanAhead(const DataStore& ds, const RowStore& rs, const Expression& e,
              const std::vector<uint32_t>& ids)
        : ids_(ids) {
        // Only columns can be read ahead; a name that is a compute gives 0 and is skipped.
        for (const QString& name : e.names())
            if (const int c = ds.columnNumber(name))
                cols_.push_back(&rs.columns[size_t(c - 1)]);
    }
    // Called with the index (0-based) about to be evaluated; `step` is the scan's direction.
    void at(long i, long step) const {
        if (cols_.empty())
            return;
        // Cells are asked for 16 rows ahead and their text 8 rows ahead, so a row's cell is
        // requested before its text. Scanning up at index 100 touches 116 and 108; scanning down,
        // 84 and 92.
        const long far = i + step * kCells, near = i + step * kText;
        if (far >= 0 && far < long(ids_.size()))
            for (const ColumnStore* c : cols_)
                c->prefetch(ids_[size_t(far)]);
        if (near >= 0 && near < long(ids_.size()))
            for (const ColumnStore* c : cols_)
                c->prefetchText(ids_[size_t(near)]);
    }

private:
    static constexpr long kCells = 16, kText = 8;
    // Held by reference, so the list must outlive this object and must not change during the scan.
    const std::vector<uint32_t>& ids_;
    std::vector<const ColumnStore*> cols_;
};

} // namespace

int DataStore::filter() {
    settle();
    RowStore& rs = *rows_;
    // Rows filtered out earlier are tested again, so each call applies the filter from scratch and
    // filters do not add up. They follow the primary rows, so a row that comes back stands after
    // those that stayed until the next sort.
    std::vector<uint32_t> all;
    all.reserve(rs.primary.size() + rs.filter.size());
    all.insert(all.end(), rs.primary.begin(), rs.primary.end());
    all.insert(all.end(), rs.filter.begin(), rs.filter.end());
    if (filter_.isEmpty()) {
        rs.primary = std::move(all);
        rs.filter.clear();
    } else {
        QString err;
        auto e = bind(filter_, &err);
        // Leaves before either buffer is touched, so a bad filter loses no rows.
        if (!e) {
            lastError_ = err;
            return -1;
        }
        std::vector<uint32_t> keep, out;
        keep.reserve(all.size());
        FastPredicate fast;
        // FastPredicate works directly on slot ids. A filter it cannot compile goes through the
        // general evaluator below.
        if (fast.compile(filter_, *this)) {
            for (uint32_t id : all)
                (fast.holds(rs, id) ? keep : out).push_back(id);
        } else {
            // The evaluator works by row number, so the context has to number the rows of the
            // joined list. The view must be taken off before the list goes away.
            ctx_->setView(&all);
            const ScanAhead ahead(*this, rs, *e, all);
            const long n = long(all.size());
            for (long r = 1; r <= n; ++r) {
                ahead.at(r - 1, 1);
                (e->holds(*ctx_, r) ? keep : out).push_back(all[size_t(r - 1)]);
            }
            ctx_->setView(nullptr);
        }
        rs.primary = std::move(keep);
        rs.filter = std::move(out);
    }
    // The current row keeps its number, not its data, and is pulled back when fewer rows remain;
    // with no rows left it is 0.
    currentRow_ = std::min<long>(currentRow_, rowCount());
    changed();
    emitRowsChanged();
    return 1;
}

// A null string opens the dialog, an empty one sets "no sort". The result is 1 when set, 0 when
// the dialog does not end with 1, and -1 when the criteria do not parse. Sorting itself waits for
// sort().
int DataStore::setSort(const QString& criteria) {
    settle();
    if (criteria.isNull()) {
        // SetSort with null: the user picks the columns in the runtime's sort dialog.
        SortDialogRequest request;
        for (int c = 1; c <= columnCount(); ++c)
            request.columns << columnName(c);
        request.current = sort_;
        QString chosen;
        if (dialogs().sortDialog(request, chosen) != 1)
            return 0;
        // A null choice is turned into an empty string, as passing null on would open the dialog
        // again.
        return setSort(chosen.isNull() ? QStringLiteral("") : chosen);
    }
    if (!sortValid(criteria, nullptr))
        return -1;
    sort_ = criteria.trimmed();
    // Sets an empty sort chosen on purpose apart from no choice at all, where sort() uses the
    // definition's criteria.
    sortSet_ = true;
    return 1;
}

// Runs sortIds over an empty list, which parses every key and stops before sorting anything.
bool DataStore::sortValid(const QString& criteria, QString* err) {
    bool ok = true;
    std::vector<uint32_t> none;
    sortIds(none, criteria, &ok);
    if (!ok && err)
        *err = lastError_;
    return ok;
}

namespace {

// Display places of a text column's values over `ids`, by slot id (0 for null): each distinct
// text is collated once, the sort then compares numbers.
std::vector<uint32_t> displayRanks(const ColumnStore& c, const std::vector<uint32_t>& ids,
                                   size_t slotCount) {
    // Sized by slots and not by rows, because the sort looks ranks up by slot id.
    std::vector<uint32_t> rank(slotCount, 0);
    // The keys point into the column's own text, so the column must not be written while the map
    // is in use.
    std::unordered_map<std::string_view, uint32_t> index;
    QStringList distinct;
    for (uint32_t id : ids) {
        if (c.isNull(id))
            continue;
        // Distinct texts are numbered from 1 in order of appearance, leaving 0 for null: "b", "a",
        // "b", null become 1, 2, 1, 0. The second loop replaces these numbers with display places.
        const auto [it, fresh] = index.try_emplace(c.text(id), uint32_t(distinct.size()) + 1);
        if (fresh)
            distinct << QString::fromUtf8(it->first.data(), qsizetype(it->first.size()));
        rank[id] = it->second;
    }
    const std::vector<uint32_t> places = displayPlaces(distinct);
    for (uint32_t id : ids)
        if (rank[id])
            rank[id] = places[rank[id] - 1];
    return rank;
}

} // namespace

// Sorts slot ids by criteria such as "name a, price d". Each part is a column or an expression
// with an optional direction, ascending by default. ok must point to a bool; on a bad key it
// becomes false, lastError_ is set and ids keep their order.
void DataStore::sortIds(std::vector<uint32_t>& ids, const QString& criteria, bool* ok) {
    struct Key {
        int col = 0; // 1-based, or 0 for an expression
        std::shared_ptr<const Expression> expr;
        bool desc = false;
        std::vector<Value> values;  // by slot id, for expressions
        std::vector<uint32_t> rank; // by slot id, for text columns: display place, 0 for null
    };
    std::vector<Key> keys;
    *ok = true;
    for (QString part : splitTopLevel(criteria, QLatin1Char(','))) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        Key k;
        // The direction is a single letter after white space, so "price d" is descending by price,
        // while a column called just "d" is still read as a name.
        static const QRegularExpression dir(QStringLiteral("^(.*\\S)\\s+([aAdD])$"));
        auto m = dir.match(part);
        QString what = part;
        if (m.hasMatch()) {
            what = m.captured(1).trimmed();
            k.desc = m.captured(2).compare(QLatin1String("d"), Qt::CaseInsensitive) == 0;
        }
        // Column names are tried first; only what is not a column is parsed as an expression.
        k.col = resolveColumn(what);
        if (!k.col) {
            QString err;
            k.expr = bind(what, &err);
            if (!k.expr) {
                lastError_ = err;
                *ok = false;
                return;
            }
        }
        keys.push_back(std::move(k));
    }
    // Comes after parsing so that sortValid can check criteria with no rows at all.
    if (ids.empty() || keys.empty())
        return;
    // Keys are prepared before the sort: expressions are evaluated once per row and text is
    // collated once per distinct value, not once per comparison. It has to happen while ids keeps
    // its order, since the evaluator finds rows by position in it.
    for (Key& k : keys) {
        if (!k.expr) {
            if (rows_->columns[size_t(k.col - 1)].type().kind == ColumnKind::Char)
                k.rank = displayRanks(rows_->columns[size_t(k.col - 1)], ids, rows_->slotCount());
            continue;
        }
        k.values.resize(rows_->slotCount());
        ctx_->setView(&ids);
        for (long r = 1; r <= long(ids.size()); ++r)
            k.values[ids[size_t(r - 1)]] = k.expr->evaluate(*ctx_, r);
        ctx_->setView(nullptr);
    }
    const RowStore& rs = *rows_;
    // Later keys count only when earlier ones tie, and the stable sort leaves rows that tie on all
    // keys in their present order.
    std::stable_sort(ids.begin(), ids.end(), [&](uint32_t a, uint32_t b) {
        for (const Key& k : keys) {
            // Expression keys compare their stored values, text columns their ranks, and other
            // columns their cells directly.
            const int c = k.expr            ? compareValues(k.values[a], k.values[b])
                          : !k.rank.empty() ? (k.rank[a] < k.rank[b] ? -1 : k.rank[a] > k.rank[b])
                                            : rs.columns[size_t(k.col - 1)].compare(a, b);
            // Descending turns the result round, so in expression and text keys nulls, which are
            // lowest, then come last.
            if (c)
                return k.desc ? c > 0 : c < 0;
        }
        return false;
    });
}

// Orders the primary buffer only. The current row keeps its number and may therefore show other
// data afterwards.
int DataStore::sort() {
    settle();
    const QString criteria = sortSet_ ? sort_ : definition().sort;
    bool ok = true;
    sortIds(rows_->primary, criteria, &ok);
    if (!ok)
        return -1;
    changed();
    emitRowsChanged();
    return 1;
}

// Returns the first matching row, 0 when none matches and -1 when the expression does not parse.
// With start greater than end the search runs backwards.
long DataStore::find(const QString& expr, long start, long end) {
    settle();
    QString err;
    auto e = bind(expr.trimmed(), &err);
    if (!e) {
        lastError_ = err;
        return -1;
    }
    // Only the rows of the range that exist are searched: a range past the last row finds
    // nothing (a "find next" loop from getRow() + 1 then ends).
    const long n = rowCount();
    if (n < 1 || std::max(start, end) < 1 || std::min(start, end) > n)
        return 0;
    // Trims the range to existing rows: with 10 rows, 8 to 99 searches 8 to 10, while 11 to 20 has
    // already been answered with 0.
    start = std::clamp<long>(start, 1, n);
    end = std::clamp<long>(end, 1, n);
    FastPredicate fast;
    if (fast.compile(expr, *this)) {
        const auto& p = rows_->primary;
        const long step = start <= end ? 1 : -1;
        for (long r = start;; r += step) {
            if (fast.holds(*rows_, p[size_t(r - 1)]))
                return r;
            // The end is tested after the row, so the last row of the range is searched as well,
            // in either direction.
            if (r == end)
                break;
        }
        return 0;
    }
    const ScanAhead ahead(*this, *rows_, *e, rows_->primary);
    if (start <= end) {
        for (long r = start; r <= end; ++r) {
            ahead.at(r - 1, 1);
            if (e->holds(*ctx_, r))
                return r;
        }
    } else {
        for (long r = start; r >= end; --r) {
            ahead.at(r - 1, -1);
            if (e->holds(*ctx_, r))
                return r;
        }
    }
    return 0;
}

// Changes with the rows and with this store's own state, so group starts are worked out again
// after either changes.
quint64 DataStore::groupsKey() const {
    return rows_->version ^ (quint64(localVersion_) << 40);
}

bool DataStore::groupsCurrent() const {
    return groupStarts_.size() == definition().groups.size() && groupVersion_ == groupsKey();
}

// Groups are worked out when first needed and reused while the key holds; otherwise every level
// starts empty and is rebuilt from the first row.
void DataStore::computeGroups() {
    if (groupsCurrent())
        return;
    groupStarts_.assign(definition().groups.size(), {});
    extendGroups(0);
}

int DataStore::groupCalc() {
    settle();
    // Makes the kept starts look stale, so that they are computed again even if nothing has
    // changed.
    groupVersion_ = 0;
    computeGroups();
    emitRowsChanged();
    return 1;
}

// First and last row of the group that holds `row`; level 0 is all rows. {0, -1} means no range,
// so a loop from first to last must not be run without checking for it.
std::pair<long, long> DataStore::groupRange(int level, long row) const {
    settle();
    const long n = rowCount();
    if (level == 0)
        return n ? std::pair<long, long>{1, n} : std::pair<long, long>{0, -1};
    auto* self = const_cast<DataStore*>(this);
    self->computeGroups();
    if (level < 0 || level > int(groupStarts_.size()) || row < 1 || row > n)
        return {0, -1};
    const auto& starts = groupStarts_[size_t(level - 1)];
    // Finds the first start after the row; the group begins one entry before it. With starts 1, 4,
    // 9 and 12 rows, row 5 gives 4 to 8 and row 10 gives 9 to 12. It relies on the starts
    // ascending from row 1.
    auto it = std::upper_bound(starts.begin(), starts.end(), row);
    const long first = *(it - 1);
    const long last = it == starts.end() ? n : *it - 1;
    return {first, last};
}

std::vector<long> DataStore::groupStarts(int level) const {
    settle();
    auto* self = const_cast<DataStore*>(this);
    self->computeGroups();
    if (level < 1 || level > int(groupStarts_.size()))
        return {};
    return groupStarts_[size_t(level - 1)];
}

// --- copy, share, children, selection ---------------------------------------------------------

int DataStore::rowsCopy(long start, long end, DwBuffer from, DataStore* target, long beforeRow,
                        DwBuffer to) {
    settle();
    if (target)
        target->settle();
    // Copied rows become new rows of the target, which would make no sense in its delete buffer.
    if (!target || !def_ || !target->def_ || to == DwBuffer::Delete)
        return -1;
    const auto& src = buffer(from);
    end = std::min<long>(end, long(src.size()));
    if (start < 1 || start > end)
        return -1;
    if (target->columnCount() != columnCount())
        return -1;
    // Columns are matched by position and kind; their names may differ.
    for (int c = 0; c < columnCount(); ++c)
        if (target->def_->columns[size_t(c)].type.kind != def_->columns[size_t(c)].type.kind) {
            lastError_ = QStringLiteral("Las columnas de destino no coinciden");
            return -1;
        }
    // Copy the ids first: the target may be this same store.
    const std::vector<uint32_t> ids(src.begin() + (start - 1), src.begin() + end);
    // Columns of another size (scale, length) take each value as setItem would: a decimal is
    // rounded to the target's scale; a value that does not fit refuses the whole copy.
    std::vector<int> resized;
    for (int c = 0; c < columnCount(); ++c)
        if (target->def_->columns[size_t(c)].type.size != def_->columns[size_t(c)].type.size)
            resized.push_back(c);
    std::vector<Value> fitted; // per row, per resized column
    fitted.reserve(ids.size() * resized.size());
    // Every value is converted before the target gets its first row, so a refused copy leaves the
    // target's rows unchanged.
    for (size_t i = 0; i < ids.size() && !resized.empty(); ++i)
        for (int c : resized) {
            QString err;
            auto v = dwcell::convert(target->def_->columns[size_t(c)].type,
                                     rows_->columns[size_t(c)].get(ids[i]), &err);
            if (!v) {
                lastError_ = QStringLiteral("Fila %1, columna «%2»: %3")
                                 .arg(start + long(i))
                                 .arg(target->def_->columns[size_t(c)].name, err);
                target->lastError_ = lastError_;
                return -1;
            }
            fitted.push_back(std::move(*v));
        }
    RowStore& trs = *target->rows_;
    std::vector<uint32_t> fresh;
    fresh.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const uint32_t id = ids[i];
        const uint32_t nid = trs.allocate();
        // fitted holds the converted cells row after row: with 2 resized columns, those of the
        // third row (i = 2) start at 4. j then walks through them as c climbs.
        const Value* fit = resized.empty() ? nullptr : &fitted[i * resized.size()];
        size_t j = 0;
        for (int c = 0; c < columnCount(); ++c) {
            if (j < resized.size() && resized[size_t(j)] == c)
                trs.columns[size_t(c)].set(nid, fit[j++]);
            else
                trs.columns[size_t(c)].copyCell(nid, rows_->columns[size_t(c)], id);
            // All columns are flagged and the row is NewModified, so it counts as a complete row
            // still to be inserted, whatever its status in the source.
            trs.setModified(nid, c, true);
        }
        trs.status[nid] = uint8_t(RowStatus::NewModified);
        fresh.push_back(nid);
    }
    const long at = target->insertIdsAt(target->buffer(to), beforeRow, fresh);
    // Keeps the target's current row on the same data when rows go in at or above it.
    if (to == DwBuffer::Primary && target->currentRow_ >= at)
        target->currentRow_ += long(fresh.size());
    target->changed();
    target->emitRowsChanged();
    return 1;
}

int DataStore::rowsMove(long start, long end, DwBuffer from, DataStore* target, long beforeRow,
                        DwBuffer to) {
    settle();
    if (target)
        target->settle();
    if (!target)
        return -1;
    // True for the same store and for stores that share data.
    if (target->rows_ == rows_) {
        // Within one set of buffers the rows move as they are, statuses kept.
        auto& src = buffer(from);
        end = std::min<long>(end, long(src.size()));
        if (start < 1 || start > end)
            return -1;
        std::vector<uint32_t> ids(src.begin() + (start - 1), src.begin() + end);
        src.erase(src.begin() + (start - 1), src.begin() + end);
        if (to == DwBuffer::Delete) {
            // A row never written has nothing to delete in the database: it just goes.
            std::erase_if(ids, [&](uint32_t id) { return rows_->releaseIfNeverWritten(id); });
        }
        insertIdsAt(target->buffer(to), beforeRow, ids);
        currentRow_ = std::min<long>(currentRow_, rowCount());
        changed();
        emitRowsChanged();
        return 1;
    }
    const long before = long(buffer(from).size());
    // Copy first, discard after: if the copy is refused, the source keeps its rows. The rows
    // arrive as NewModified, unlike in a move within one set of buffers.
    if (rowsCopy(start, end, from, target, beforeRow, to) != 1)
        return -1;
    end = std::min<long>(end, before);
    return rowsDiscard(start, end, from);
}

// Removes rows without passing them to the delete buffer, so they are not remembered as deletions
// to write.
int DataStore::rowsDiscard(long start, long end, DwBuffer b) {
    settle();
    auto& buf = buffer(b);
    end = std::min<long>(end, long(buf.size()));
    if (start < 1 || start > end)
        return -1;
    // The slots are released before the erase, while their ids can still be read from the buffer.
    for (long r = start; r <= end; ++r)
        rows_->release(buf[size_t(r - 1)]);
    buf.erase(buf.begin() + (start - 1), buf.begin() + end);
    currentRow_ = std::min<long>(currentRow_, rowCount());
    changed();
    emitRowsChanged();
    return 1;
}

int DataStore::shareData(DataStore* target) {
    settle();
    if (target)
        target->settle();
    if (!target || target == this || !def_ || !target->def_)
        return -1;
    if (target->columnCount() != columnCount())
        return -1;
    for (int c = 0; c < columnCount(); ++c)
        if (target->def_->columns[size_t(c)].type.kind != def_->columns[size_t(c)].type.kind) {
            lastError_ = QStringLiteral("Las columnas de los dos objetos de datos no coinciden");
            return -1;
        }
    // A store that is itself a target passes on its source, so sharing stays one level deep and
    // the whole group can be found from the source.
    DataStore* source = shareSource_ ? shareSource_ : this;
    // Must come before rows_ is set, because leaving a former share gives the target an empty
    // RowStore.
    target->shareDataOff();
    target->rows_ = source->rows_;
    target->shareSource_ = source;
    ++target->localVersion_; // totals and groups cached over the old rows no longer hold
    target->currentRow_ = target->rowCount() ? 1 : 0;
    source->shareTargets_.push_back(target);
    target->emitRowsChanged();
    return 1;
}

// A target leaves its source and gets an empty RowStore of its own. A source lets all its targets
// go and keeps its rows. The answer is -1 when nothing was shared.
int DataStore::shareDataOff() {
    settle();
    if (shareSource_) {
        auto& v = shareSource_->shareTargets_;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        shareSource_ = nullptr;
        rows_ = std::make_shared<RowStore>(definition().columns);
        ++localVersion_;
        currentRow_ = 0;
        emitRowsChanged();
        return 1;
    }
    if (!shareTargets_.empty()) {
        // A copy, because each target removes itself from shareTargets_ while the loop runs.
        const auto targets = shareTargets_;
        for (DataStore* t : targets)
            t->shareDataOff();
        return 1;
    }
    return -1;
}

// The source first and then its targets; a store that shares nothing is a group of one. The list
// is a copy, so it can be walked while shares change.
std::vector<DataStore*> DataStore::shareGroup() {
    DataStore* source = shareSource_ ? shareSource_ : this;
    std::vector<DataStore*> all{source};
    all.insert(all.end(), source->shareTargets_.begin(), source->shareTargets_.end());
    return all;
}

void DataStore::emitRowsChanged() {
    // Every view over the same rows redraws, whichever of them changed them; a view whose
    // current row went with the rows another view removed moves onto the last row.
    for (DataStore* v : shareGroup()) {
        // rowsRead is asked instead of rowCount because rowCount settles first, which a mere
        // notification should not start.
        const long n = v->rowsRead();
        if (v->currentRow_ > n)
            v->currentRow_ = n;
        emit v->rowsChanged();
    }
}

void DataStore::detachShares() {
    if (shareSource_ || !shareTargets_.empty())
        shareDataOff();
}

// The store behind a drop-down column, created on first request and then reused. This store owns
// it, so the pointer is good until setDefinition or the destructor clears the children. Null when
// the column is unknown or its edit style is not dddw.
DataStore* DataStore::getChild(const QString& column) {
    const int c = resolveColumn(column);
    if (!c)
        return nullptr;
    auto it = children_.find(c);
    if (it != children_.end())
        return it->second.get();
    const int oi = def_->objectIndex(columnName(c));
    if (oi < 0)
        return nullptr;
    const DwObject& o = def_->objects[size_t(oi)];
    if (o.props.value(QStringLiteral("edit.style")) != QLatin1String("dddw"))
        return nullptr;
    auto child = std::make_unique<DataStore>();
    // A child that fails to load is not kept, so the next call tries again.
    if (child->setDataObject(o.props.value(QStringLiteral("dddw.name"))) != 1) {
        lastError_ = child->lastError();
        return nullptr;
    }
    DataStore* raw = child.get();
    children_.emplace(c, std::move(child));
    return raw;
}

// Row 0 selects or clears every primary row. The flags live in the RowStore, so sharing stores
// have the same selection.
int DataStore::selectRow(long row, bool select) {
    settle();
    if (row == 0) {
        for (uint32_t id : rows_->primary)
            rows_->selected[id] = select;
    } else {
        if (!checkRow(row, DwBuffer::Primary))
            return -1;
        rows_->selected[rows_->primary[size_t(row - 1)]] = select;
    }
    // Expressions can ask whether a row is selected, so cached results have to be dropped even
    // though no cell changed.
    ++localVersion_;
    emit propertiesChanged();
    return 1;
}

bool DataStore::isSelected(long row) const {
    return checkRow(row, DwBuffer::Primary) && rows_->selected[rows_->primary[size_t(row - 1)]];
}

// Meant for a loop: start with 0 and pass in the row last returned; 0 says there are no more.
long DataStore::getSelectedRow(long afterRow) const {
    settle();
    for (long r = std::max<long>(afterRow, 0) + 1; r <= rowCount(); ++r)
        if (rows_->selected[rows_->primary[size_t(r - 1)]])
            return r;
    return 0;
}

// --- expressions ------------------------------------------------------------------------------

std::optional<Value> DataStore::evaluate(const QString& expr, long row, QString* error) {
    // Gives nullopt both for a text that does not parse and for one that fails while evaluated,
    // with the message in error if wanted. A null result is a value, not a failure.
    settle();
    QString err;
    auto e = bind(expr, &err);
    if (!e) {
        if (error)
            *error = err;
        return std::nullopt;
    }
    err.clear();
    Value v = e->evaluate(*ctx_, row, &err);
    if (!err.isEmpty()) {
        if (error)
            *error = err;
        return std::nullopt;
    }
    return v;
}

Value DataStore::computeValue(int k, long row) {
    settle();
    if (!def_ || k < 0 || k >= int(def_->computes.size()))
        return Value();
    // Rebuilds the id resolveName would give: with 5 columns, compute 0 is id 6.
    return ctx_->value(columnCount() + k + 1, row);
}

size_t DataStore::dataBytes() const {
    return rows_->bytes();
}

} // namespace rt
