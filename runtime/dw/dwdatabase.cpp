// Retrieve and update: a data store's rows read from and written back to the database.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

#ifdef __linux__
#include <sched.h>
#endif

#include <QElapsedTimer>
#include <QThread>

#include "runtime/core/expression.h"
#include "runtime/db/frozen_readers.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"
#include "runtime/dw/datastore.h"
#include "runtime/dw/datastore_p.h"
#include "runtime/dw/dwcell.h"
#include "runtime/ui/pointer.h"

namespace rt {

namespace {

// ":name" markers of the definition's SQL become "?" in the order they appear, each taking the
// argument of that name (an argument may appear more than once). Quoted text is left alone.
struct BoundSql {
    QString sql;
    std::vector<int> args; // argument index per "?" (or one of the part markers below)
    QString error;
};

// The markers of a definition read in parts: the part's number and the count of parts.
constexpr int kPartArg = -2;
constexpr int kPartsArg = -3;

// `text` is the definition's SQL or one of its lookups' (which take no part markers).
BoundSql bindArguments(const DataObject& d, const QString& text, bool parts) {
    BoundSql out;
    if (d.verbatim) {
        out.sql = text;
        return out;
    }
    const QString& s = text;
    int plain = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = s.indexOf(c, i + 1);
            const int stop = end < 0 ? s.size() - 1 : end;
            out.sql += s.mid(i, stop - i + 1);
            i = stop;
            continue;
        }
        if (c == QLatin1Char('?')) {
            out.sql += c;
            out.args.push_back(plain++);
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < s.size() &&
            (s[i + 1].isLetter() || s[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
                ++j;
            const QString name = s.mid(i + 1, j - i - 1);
            int idx = -1;
            for (size_t a = 0; a < d.arguments.size(); ++a)
                if (d.arguments[a].name.compare(name, Qt::CaseInsensitive) == 0)
                    idx = int(a);
            if (idx < 0 && parts && !d.parallelOrder.isEmpty()) {
                if (name.compare(QLatin1String("dw_part"), Qt::CaseInsensitive) == 0)
                    idx = kPartArg;
                else if (name.compare(QLatin1String("dw_parts"), Qt::CaseInsensitive) == 0)
                    idx = kPartsArg;
            }
            if (idx == -1) {
                out.error = QStringLiteral("argumento desconocido «:%1» en el SQL").arg(name);
                return out;
            }
            out.sql += QLatin1Char('?');
            out.args.push_back(idx);
            i = j - 1;
            continue;
        }
        out.sql += c;
    }
    return out;
}

std::optional<Value> argumentValue(const RetrieveArgument& a, const Value& v, QString* error) {
    ColumnType t;
    if (a.type == QLatin1String("string"))
        t = {ColumnKind::Char, 0};
    else if (a.type == QLatin1String("number"))
        t = {ColumnKind::Number, 0};
    else if (a.type == QLatin1String("decimal")) {
        if (v.isNull())
            return Value::null(Value::Type::Decimal);
        if (v.type() == Value::Type::String) {
            auto d = Decimal::parse(v.toString());
            if (!d) {
                *error = QStringLiteral("«%1» no es un número").arg(v.toString());
                return std::nullopt;
            }
            return Value(*d);
        }
        return Value(v.toDecimal());
    } else if (a.type == QLatin1String("date"))
        t = {ColumnKind::Date, 0};
    else if (a.type == QLatin1String("datetime"))
        t = {ColumnKind::DateTime, 0};
    else if (a.type == QLatin1String("time"))
        t = {ColumnKind::Time, 0};
    else if (a.type == QLatin1String("integer")) {
        auto r = dwcell::convert({ColumnKind::Long, 0}, v, error);
        if (r && !r->isNull()) {
            if (r->toLongLong() < -32768 || r->toLongLong() > 32767) {
                *error = QStringLiteral("El valor %1 no cabe en un integer").arg(r->toLongLong());
                return std::nullopt;
            }
            return Value::fromInt16(int16_t(r->toLongLong()));
        }
        return r ? std::optional<Value>(Value::null(Value::Type::Int16)) : std::nullopt;
    } else
        t = {ColumnKind::Long, 0};
    return dwcell::convert(t, v, error);
}

// A value read that goes into its column as it is: same kind, and for decimals the same scale.
bool storesAsRead(const ColumnType& t, const Value& v) {
    if (v.type() != t.valueType())
        return false;
    return t.kind != ColumnKind::Decimal || v.toDecimal().scale() == t.size;
}

// How a fetched column goes into its column without a Value made of each cell: only where
// every value it can hold would be stored as read.
enum class Direct : uint8_t { None, Text, Integer, Date };

Direct directStore(const ColumnInfo& info, const ColumnType& t) {
    if (info.type != t.valueType())
        return Direct::None;
    switch (t.kind) {
    case ColumnKind::Char:
        return Direct::Text;
    case ColumnKind::Decimal:
        return info.scale == t.size ? Direct::Integer : Direct::None;
    case ColumnKind::Long:
    case ColumnKind::Int:
        return Direct::Integer;
    case ColumnKind::Date:
        return Direct::Date;
    default:
        return Direct::None;
    }
}

// How each result column goes into the store's column mapped to it.
std::vector<Direct> directColumns(const Statement& st, const std::vector<int>& map,
                                  const RowStore& rs) {
    const auto& info = st.columns();
    std::vector<Direct> direct(map.size(), Direct::None);
    for (size_t i = 0; i < map.size(); ++i)
        if (map[i] >= 0)
            direct[i] = directStore(info[qsizetype(i)], rs.columns[size_t(map[i])].type());
    return direct;
}

// One fetched row into slot `id`: the direct columns as they came, the others made to fit as
// setItem does. The message of the first value that does not fit, "" when all do.
QString storeFetchedRow(Statement& st, const std::vector<int>& map,
                        const std::vector<Direct>& direct, RowStore& rs, uint32_t id,
                        long rowNumber, const DataObject& def) {
    for (size_t i = 0; i < map.size(); ++i) {
        const int c = map[i];
        if (c < 0)
            continue;
        ColumnStore& col = rs.columns[size_t(c)];
        if (st.isNull(int(i))) {
            col.setNull(id);
            continue;
        }
        std::string_view text;
        int64_t x = 0;
        switch (direct[i]) {
        case Direct::Text:
            if (st.rawText(int(i), &text)) {
                col.setUtf8(id, text.data(), text.size());
                continue;
            }
            break;
        case Direct::Integer:
            if (st.rawInteger(int(i), &x)) {
                col.setRaw(id, x);
                continue;
            }
            break;
        case Direct::Date:
            if (st.rawDate(int(i), &x)) {
                col.setRaw(id, x);
                continue;
            }
            break;
        case Direct::None:
            break;
        }
        const Value v = st.value(int(i));
        if (storesAsRead(col.type(), v)) {
            col.set(id, v);
            continue;
        }
        // Made to fit as setItem does; a value that does not fit is never wrapped or cut.
        QString err;
        if (auto fit = dwcell::convert(col.type(), v, &err))
            col.set(id, *fit);
        else
            return QStringLiteral("La fila %1 no se puede leer: columna «%2». %3.")
                .arg(rowNumber)
                .arg(def.columns[size_t(c)].name, err);
    }
    return QString();
}

} // namespace

// A key as the lookup holds it: a CHAR key comes padded with blanks.
static std::string lookupKey(std::string key) {
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    return key;
}

// One of the definition's lookups on the transaction that reads the rows: its rows are read
// there once, with the first row (a part that brings none reads nothing), so they see what the
// rows see. A key the rows bring that the lookup did not give (written since it was read) has
// the lookup read again, once per reading.
class LookupFill {
public:
    LookupFill(QString sql, QList<Value> params, int key, std::vector<int> targets)
        : sql_(std::move(sql)), params_(std::move(params)), key_(key),
          targets_(std::move(targets)) {}

    // The rows of the lookup; false with the database's or the fit's error in `error`.
    bool load(Transaction& t, const RowStore& rs, DbStatus* error) {
        values_.clear();
        Statement st(t);
        if (!st.prepare(sql_) || st.open(params_) != 0) {
            *error = t.status();
            return false;
        }
        std::vector<Value> row;
        int code = 0;
        while ((code = st.fetch(row)) == 0) {
            if (row.empty() || row[0].isNull())
                continue;
            std::vector<Value> fit;
            for (size_t i = 0; i < targets_.size(); ++i) {
                const Value v = i + 1 < row.size() ? row[i + 1] : Value();
                QString err;
                auto f = dwcell::convert(rs.columns[size_t(targets_[i])].type(), v, &err);
                if (!f) {
                    *error = DbStatus{-1, 0, 0,
                                      QStringLiteral("La búsqueda de %1 no cabe en su columna: %2")
                                          .arg(row[0].toString(), err)};
                    return false;
                }
                fit.push_back(*f);
            }
            values_[lookupKey(row[0].toString().toStdString())] = std::move(fit);
        }
        st.close();
        if (code < 0) {
            *error = t.status();
            return false;
        }
        return true;
    }

    bool fill(Statement& st, Transaction& t, RowStore& rs, uint32_t id, DbStatus* error) {
        if (!loaded_) {
            loaded_ = true;
            if (!load(t, rs, error))
                return false;
        }
        if (st.isNull(key_))
            return true;
        std::string_view text;
        const std::string key = lookupKey(st.rawText(key_, &text)
                                              ? std::string(text)
                                              : st.value(key_).toString().toStdString());
        auto it = values_.find(key);
        if (it == values_.end() && !reread_) {
            reread_ = true;
            if (!load(t, rs, error))
                return false;
            it = values_.find(key);
        }
        if (it == values_.end()) {
            values_[key]; // not there even read again: left as the row gave it
            return true;
        }
        for (size_t i = 0; i < targets_.size() && i < it->second.size(); ++i)
            rs.columns[size_t(targets_[i])].set(id, it->second[i]);
        return true;
    }

private:
    QString sql_;
    QList<Value> params_;
    int key_;
    std::vector<int> targets_;
    std::unordered_map<std::string, std::vector<Value>> values_; // empty: known not there
    bool loaded_ = false;
    bool reread_ = false;
};

namespace {

const QString kRowChanged =
    QStringLiteral("La fila cambió entre la lectura y la actualización (otro usuario la modificó o "
                   "la eliminó).");

} // namespace

void DataStore::reportDbError(const DbStatus& s, const QString& sql, DwBuffer b, long row) {
    dbStatus_ = s;
    lastError_ = s.sqlErrText;
    if (onDbError)
        onDbError(int(s.sqlDbCode ? s.sqlDbCode : s.sqlCode), s.sqlErrText, sql, b, row);
}

// --- retrieval in slices -----------------------------------------------------------------------

namespace {
// A first slice holds the first pages of any report; later slices leave the event loop free
// often enough that the window answers while the rest arrives.
constexpr int kFirstSliceMs = 40;
constexpr int kSliceMs = 15;
// A statement that kept its first row back for long had its whole result ready (it sorted it):
// its rows then come fast, so the first slice reads on for half that wait (up to this), and a
// last page asked at once does not wait for them.
constexpr qint64 kLongestFirstSliceMs = 300;
} // namespace

// A read in parts: one thread per part reads its rows, on its own reader, into blocks of
// rows of its own; the store takes the blocks' rows in the order column's order. Nothing of a
// block is touched by two threads at once: a block is handed over whole, under the lock.
struct PartsRead {
    struct Block {
        std::unique_ptr<RowStore> rows;
        std::vector<uint32_t> ids;
        std::vector<int64_t> order;
    };
    struct Part {
        Transaction* reader = nullptr;
        std::thread thread;
        // Under the lock.
        std::deque<Block> blocks;
        bool done = false;
        bool failed = false;
        bool misfit = false; // a value did not fit its column (not the database's error)
        DbStatus error;
        // The store's thread only: the block being taken and its next row.
        Block current;
        size_t at = 0;
        bool exhausted = false;
    };

    ~PartsRead() {
        stop = true;
        for (auto& p : parts)
            if (p->thread.joinable())
                p->thread.join();
        if (readers)
            for (auto& p : parts)
                readers->release(p->reader);
    }

    void read(Part& part, const QString& sql, const QList<Value>& params,
              const std::vector<int>& map, const std::vector<Direct>& direct, int orderColumn,
              std::vector<LookupFill>& lookups);

    std::shared_ptr<const DataObject> def;
    FrozenReaders* readers = nullptr;
    std::vector<std::unique_ptr<Part>> parts;
    std::mutex lock;
    std::condition_variable arrived;
    std::atomic<bool> stop{false};
};

namespace {
// Rows handed over at a time: small enough that a first page comes at once, large enough that
// the lock is seldom taken.
constexpr size_t kPartBlockRows = 256;
// A block is handed over younger than this, so that slow rows still reach the page at once.
constexpr qint64 kPartBlockMs = 5;
std::atomic<int> gParallelParts{0};
// More parts than this gain little: the year's journal in six parts reads two months a part,
// and its slowest part then takes about as long as the store's own work on its rows.
constexpr int kMostParts = 6;
} // namespace

void PartsRead::read(Part& part, const QString& sql, const QList<Value>& params,
                     const std::vector<int>& map, const std::vector<Direct>& direct,
                     int orderColumn, std::vector<LookupFill>& lookups) {
    auto newBlock = [&] {
        Block b;
        b.rows = std::make_unique<RowStore>(def->columns);
        return b;
    };
    auto hand = [&](Block& b, bool last, const DbStatus* error, bool misfit = false) {
        {
            std::lock_guard<std::mutex> g(lock);
            if (!b.ids.empty())
                part.blocks.push_back(std::move(b));
            if (last) {
                part.done = true;
                if (error) {
                    part.failed = true;
                    part.misfit = misfit;
                    part.error = *error;
                }
            }
        }
        arrived.notify_all();
    };
    Block b = newBlock();
    {
        Statement st(*part.reader);
        if (!st.prepare(sql) || st.open(params) != 0) {
            const DbStatus e = part.reader->status();
            part.reader->rollback();
            hand(b, true, &e);
            return;
        }
        long n = 0;
        int code = 0;
        QElapsedTimer age; // since the block's first row
        DbStatus error;
        bool failed = false;
        bool notFitting = false;
        while (!stop && (code = st.fetchNext()) == 0) {
            const uint32_t id = b.rows->allocate();
            const QString misfit = storeFetchedRow(st, map, direct, *b.rows, id, ++n, *def);
            if (!misfit.isEmpty()) {
                error = DbStatus{-1, 0, 0, misfit};
                failed = notFitting = true;
                break;
            }
            for (LookupFill& l : lookups)
                failed = failed || !l.fill(st, *part.reader, *b.rows, id, &error);
            if (failed)
                break;
            int64_t o = 0;
            if (!st.rawInteger(orderColumn, &o))
                o = st.value(orderColumn).toLongLong();
            b.ids.push_back(id);
            b.order.push_back(o);
            if (b.ids.size() == 1)
                age.start();
            if (b.ids.size() >= kPartBlockRows || age.elapsed() >= kPartBlockMs) {
                hand(b, false, nullptr);
                b = newBlock();
            }
        }
        if (code < 0) {
            error = part.reader->status();
            failed = true;
        }
        st.close();
        part.reader->commit();
        hand(b, true, failed ? &error : nullptr, notFitting);
    }
}

int DataStore::parallelParts() {
    const int n = gParallelParts.load();
    if (n > 0)
        return n;
    // One part per processor this process may run on: more parts than that only contend.
    int processors = QThread::idealThreadCount();
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        processors = CPU_COUNT(&set);
#endif
    return std::clamp(processors, 1, kMostParts);
}

void DataStore::setParallelParts(int n) {
    gParallelParts = std::max(0, n);
}

DataStore::Fetch::Fetch(DataStore& store, Transaction& transaction)
    : ds(store), trans(&transaction), st(transaction) {
    timer.setSingleShot(true);
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, &store, [this] { ds.readNextSlice(); });
}

DataStore::Fetch::~Fetch() {
    timer.stop();
    if (registered && trans)
        trans->removePendingFetch(this);
    st.close();
}

void DataStore::Fetch::transactionGone() {
    // The transaction's destructor already took this fetch off its list.
    registered = false;
    trans = nullptr;
    ds.cancelFetch();
}

long DataStore::rowsRead() const {
    return long(rows_->primary.size());
}

void DataStore::settle() const {
    if (fetch_ && !partial_ && !fetch_->reading)
        const_cast<DataStore*>(this)->finishFetch();
}

void DataStore::settleFor(long row) const {
    if (fetch_ && row > long(rows_->primary.size()))
        settle();
}

void DataStore::cancelFetch() {
    // What arrived stays; the cursor closes and nothing more of this read is raised.
    fetch_.reset();
}

void DataStore::finishFetch() {
    if (!fetch_ || fetch_->reading)
        return;
    // The rest is read now, before what asked for it: the hourglass says so meanwhile.
    setPointer(Pointer::HourGlass);
    fetch_->timer.stop();
    const int code = readRows(*fetch_, -1);
    if (code == 100)
        finishRead(std::move(fetch_));
}

void DataStore::finishFetchInSlices() {
    if (!fetch_ || fetch_->reading)
        return;
    setPointer(Pointer::HourGlass);
    while (fetch_ && !fetch_->reading)
        readNextSlice();
}

void DataStore::readNextSlice() {
    if (!fetch_ || fetch_->reading)
        return;
    const size_t from = rows_->primary.size();
    // Groups laid out over the rows there were are extended over the new ones, not redone.
    const bool groupsHeld = groupsCurrent();
    const int code = readRows(*fetch_, kSliceMs);
    if (code == 100) {
        finishRead(std::move(fetch_));
        return;
    }
    if (code < 0)
        return;
    if (groupsHeld)
        extendGroups(from);
    if (rows_->primary.size() > from)
        for (DataStore* v : shareGroup())
            emit v->rowsArrived();
    if (fetch_)
        fetch_->timer.start();
}

void DataStore::extendGroups(size_t from) {
    const auto& groups = definition().groups;
    const auto& p = rows_->primary;
    for (size_t level = 0; level < groups.size(); ++level) {
        auto& starts = groupStarts_[level];
        for (size_t r = from; r < p.size(); ++r) {
            bool brk = r == 0;
            for (size_t l = 0; l <= level && !brk; ++l)
                for (int c : groups[l].columns)
                    if (!rows_->columns[size_t(c - 1)].equal(p[r], p[r - 1])) {
                        brk = true;
                        break;
                    }
            if (brk)
                starts.push_back(long(r) + 1);
        }
    }
    groupVersion_ = groupsKey();
}

long DataStore::retrieve(const QList<Value>& args) {
    return startRetrieve(args, false);
}

long DataStore::retrieveInSlices(const QList<Value>& args) {
    return startRetrieve(args, true);
}

long DataStore::startRetrieve(const QList<Value>& args, bool sliced) {
    // A read still arriving is dropped, whatever comes of this one.
    cancelFetch();
    lastArgs_ = args;
    if (!def_) {
        lastError_ = QStringLiteral("No hay objeto de datos");
        return -1;
    }
    if (!trans_ || !trans_->isConnected()) {
        lastError_ = QStringLiteral("El objeto de datos no tiene una transacción conectada");
        return -1;
    }
    if (def_->isExternal()) {
        lastError_ = QStringLiteral("Un objeto de datos externo no se lee de la base de datos");
        return -1;
    }
    bool append = false;
    if (onRetrieveStart) {
        const int r = onRetrieveStart();
        if (r == 1)
            return rowCount();
        append = r == 2;
    }
    const BoundSql bound = bindArguments(*def_, def_->sql, true);
    if (!bound.error.isEmpty()) {
        lastError_ = bound.error;
        return -1;
    }
    std::vector<qsizetype> partAt, partsAt; // where the part markers are bound
    auto bindParams = [&](const BoundSql& b, QList<Value>* params) {
        for (int idx : b.args) {
            if (idx == kPartArg || idx == kPartsArg) {
                (idx == kPartArg ? partAt : partsAt).push_back(params->size());
                *params << Value(1);
                continue;
            }
            if (idx >= int(def_->arguments.size()) || idx >= args.size()) {
                lastError_ = QStringLiteral("Faltan argumentos para leer %1").arg(def_->name);
                return false;
            }
            QString err;
            auto v = argumentValue(def_->arguments[size_t(idx)], args[idx], &err);
            if (!v) {
                lastError_ = QStringLiteral("Argumento %1 de %2: %3")
                                 .arg(def_->arguments[size_t(idx)].name, def_->name, err);
                return false;
            }
            *params << *v;
        }
        return true;
    };
    QList<Value> params;
    if (!bindParams(bound, &params))
        return -1;

    if (!append) {
        rows_->clear();
        currentRow_ = 0;
    }
    auto f = std::make_unique<Fetch>(*this, *trans_);
    f->sql = bound.sql;
    f->since.start();
    if (!f->st.prepare(bound.sql)) {
        reportDbError(trans_->status(), bound.sql, DwBuffer::Primary, 0);
        emitRowsChanged();
        return -1;
    }
    int orderColumn = -1;
    if (!def_->parallelOrder.isEmpty()) {
        for (qsizetype i = 0; i < f->st.columns().size() && orderColumn < 0; ++i)
            if (f->st.columns()[i].alias.compare(def_->parallelOrder, Qt::CaseInsensitive) == 0)
                orderColumn = int(i);
        if (orderColumn < 0) {
            lastError_ = QStringLiteral("%1 se lee en partes por «%2», que su SQL no da")
                             .arg(def_->name, def_->parallelOrder);
            return -1;
        }
    }
    // The lookups' statements, bound as the rows' statement is, each by its key column.
    std::vector<LookupFill> lookups;
    QString everyStatement = bound.sql;
    for (const DataObject::Lookup& l : def_->lookups) {
        const BoundSql b = bindArguments(*def_, l.sql, false);
        QList<Value> lp;
        if (!b.error.isEmpty()) {
            lastError_ = b.error;
            return -1;
        }
        if (!bindParams(b, &lp))
            return -1;
        everyStatement += QLatin1Char('\n') + b.sql;
        int key = -1;
        for (qsizetype i = 0; i < f->st.columns().size() && key < 0; ++i)
            if (f->st.columns()[i].alias.compare(l.key, Qt::CaseInsensitive) == 0)
                key = int(i);
        if (key < 0) {
            lastError_ = QStringLiteral("%1 busca por «%2», que su SQL no da").arg(def_->name, l.key);
            return -1;
        }
        std::vector<int> targets;
        for (const QString& c : l.columns)
            targets.push_back(def_->columnNumber(c) - 1);
        lookups.emplace_back(b.sql, lp, key, std::move(targets));
    }
    // In parts side by side when the definition allows it and the books can be held still
    // for a moment; otherwise one statement on the store's own transaction.
    std::vector<Transaction*> readers;
    const int n = orderColumn >= 0 ? parallelParts() : 1;
    if (n > 1)
        if (FrozenReaders* pool = trans_->frozenReaders())
            readers = pool->start(n, everyStatement);
    if (readers.empty() && f->st.open(params) != 0) {
        reportDbError(trans_->status(), bound.sql, DwBuffer::Primary, 0);
        emitRowsChanged();
        return -1;
    }
    // Result columns to definition columns: by name first, else by position.
    const auto& info = f->st.columns();
    const int ncols = columnCount();
    f->map.assign(size_t(info.size()), -1);
    std::vector<bool> used(size_t(ncols), false);
    for (qsizetype i = 0; i < info.size() && !def_->verbatim; ++i) {
        int c = def_->columnNumber(info[i].alias);
        if (!c)
            for (int k = 0; k < ncols && !c; ++k)
                if (def_->columns[size_t(k)].dbName.compare(info[i].alias, Qt::CaseInsensitive) ==
                        0 ||
                    def_->columns[size_t(k)].dbName.compare(info[i].relation + "." + info[i].name,
                                                            Qt::CaseInsensitive) == 0)
                    c = k + 1;
        if (c && !used[size_t(c - 1)]) {
            f->map[size_t(i)] = c - 1;
            used[size_t(c - 1)] = true;
        }
    }
    for (qsizetype i = 0; i < info.size(); ++i)
        if (f->map[size_t(i)] < 0 && i < ncols && !used[size_t(i)]) {
            f->map[size_t(i)] = int(i);
            used[size_t(i)] = true;
        }
    f->before = rows_->primary.size();
    if (!readers.empty()) {
        const std::vector<Direct> direct = directColumns(f->st, f->map, *rows_);
        auto pr = std::make_unique<PartsRead>();
        pr->def = def_;
        pr->readers = trans_->frozenReaders();
        for (Transaction* r : readers) {
            auto part = std::make_unique<PartsRead::Part>();
            part->reader = r;
            pr->parts.push_back(std::move(part));
        }
        for (size_t k = 0; k < pr->parts.size(); ++k) {
            QList<Value> mine = params;
            for (qsizetype at : partAt)
                mine[at] = Value(int(k + 1));
            for (qsizetype at : partsAt)
                mine[at] = Value(int(readers.size()));
            PartsRead::Part* part = pr->parts[k].get();
            PartsRead* self = pr.get();
            part->thread = std::thread([self, part, sql = bound.sql, mine, map = f->map, direct,
                                        orderColumn, lookups]() mutable {
                self->read(*part, sql, mine, map, direct, orderColumn, lookups);
            });
        }
        f->parts = std::move(pr);
    } else {
        f->lookups = std::move(lookups);
    }

    // A filter or a sort in force thins or orders the whole result: it is read at once.
    if (sliced && (!filter_.isEmpty() || !(sortSet_ ? sort_ : def_->sort).isEmpty()))
        sliced = false;
    const int code = readRows(*f, sliced ? kFirstSliceMs : -1);
    if (code < 0)
        return -1;
    if (code == 100)
        return finishRead(std::move(f));
    // More to come: the first pages are shown with what arrived.
    fetch_ = std::move(f);
    fetch_->registered = true;
    trans_->addPendingFetch(fetch_.get());
    emitRowsChanged();
    if (fetch_ && rows_->primary.size() > 0 && currentRow_ == 0)
        setRow(1);
    if (fetch_)
        fetch_->timer.start();
    return long(rows_->primary.size());
}

int DataStore::readRows(Fetch& f, int budgetMs) {
    if (f.parts)
        return readParts(f, budgetMs);
    RowStore& rs = *rows_;
    f.reading = true;
    QElapsedTimer clock;
    clock.start();
    // Which result columns go into their column as they came, found once per slice.
    const std::vector<Direct> direct = directColumns(f.st, f.map, rs);
    int code = 0;
    bool stopped = false;
    long taken = 0;
    while ((code = f.st.fetchNext()) == 0) {
        const uint32_t id = rs.allocate();
        const QString misfit = storeFetchedRow(f.st, f.map, direct, rs, id, f.count + 1, *def_);
        if (!misfit.isEmpty()) {
            rs.release(id);
            return failRead(f, DbStatus{-1, 0, 0, misfit}, f.count + 1, true);
        }
        for (LookupFill& l : f.lookups) {
            DbStatus e;
            if (!l.fill(f.st, *f.trans, rs, id, &e)) {
                rs.release(id);
                return failRead(f, e, f.count + 1, false);
            }
        }
        const int after = rowTaken(f, id, &taken, &budgetMs, clock);
        if (after == 2)
            stopped = true;
        if (after)
            break;
    }
    f.reading = false;
    if (code < 0)
        return failRead(f, f.trans ? f.trans->status() : DbStatus{-1, 0, 0, QString()}, 0, false);
    changed();
    return stopped || code == 100 ? 100 : 0;
}

int DataStore::rowTaken(Fetch& f, uint32_t id, long* taken, int* budgetMs,
                        const QElapsedTimer& clock) {
    RowStore& rs = *rows_;
    rs.status[id] = uint8_t(RowStatus::NotModified);
    rs.primary.push_back(id);
    ++f.count;
    if (onRetrieveRow && onRetrieveRow(long(rs.primary.size())) == 1)
        return 2;
    ++*taken;
    if (*budgetMs >= 0 && sliceRows_ > 0 && *taken >= sliceRows_)
        return 1;
    if (*budgetMs >= 0 && f.count == 1)
        *budgetMs =
            int(std::max<qint64>(*budgetMs, std::min(f.since.elapsed() / 2, kLongestFirstSliceMs)));
    // The clock is read now and then: a slice is many rows.
    if (*budgetMs >= 0 && (f.count & 31) == 0 && clock.elapsed() >= *budgetMs)
        return 1;
    return 0;
}

int DataStore::failRead(Fetch& f, const DbStatus& s, long at, bool dropRows) {
    // A value that did not fit leaves nothing of the read (a wrong row must not be saved back);
    // after a database error the rows read so far stay, as after any retrieval that fails.
    if (dropRows) {
        RowStore& rs = *rows_;
        for (size_t r = f.before; r < rs.primary.size(); ++r)
            rs.release(rs.primary[r]);
        rs.primary.resize(f.before);
        if (currentRow_ > long(rs.primary.size()))
            currentRow_ = long(rs.primary.size());
    }
    const QString sql = f.sql;
    const bool sliced = f.registered;
    f.st.close();
    f.reading = false;
    if (fetch_.get() == &f)
        fetch_.reset();
    reportDbError(s, sql, DwBuffer::Primary, at);
    changed();
    emitRowsChanged();
    if (sliced)
        for (DataStore* v : shareGroup())
            emit v->fetchEnded();
    return -1;
}

int DataStore::readParts(Fetch& f, int budgetMs) {
    RowStore& rs = *rows_;
    PartsRead& pr = *f.parts;
    f.reading = true;
    QElapsedTimer clock;
    clock.start();
    long taken = 0;
    bool stopped = false;
    for (;;) {
        // Every part still reading has a block in hand, or the one that has none is waited for.
        PartsRead::Part* next = nullptr;
        PartsRead::Part* waitFor = nullptr;
        PartsRead::Part* failed = nullptr;
        for (auto& p : pr.parts) {
            if (p->exhausted)
                continue;
            if (p->at >= p->current.ids.size()) {
                std::lock_guard<std::mutex> g(pr.lock);
                if (!p->blocks.empty()) {
                    p->current = std::move(p->blocks.front());
                    p->blocks.pop_front();
                    p->at = 0;
                } else if (p->done && p->failed) {
                    failed = p.get();
                    break;
                } else if (p->done) {
                    p->exhausted = true;
                    p->current = {};
                    continue;
                } else {
                    waitFor = p.get();
                    break;
                }
            }
            // The lowest order first; between equals the earlier part.
            if (!next || p->current.order[p->at] < next->current.order[next->at])
                next = p.get();
        }
        if (failed) {
            // Failed with the lock let go: the failure may end the fetch, whose parts are then
            // joined, and a part still reading needs the lock to hand its last block over.
            const DbStatus e = failed->error;
            return failRead(f, e, f.count + 1, failed->misfit);
        }
        if (waitFor) {
            // Until its first row a read waits as one statement would in its first fetch.
            const qint64 left = budgetMs < 0 || f.count == 0 ? 50 : budgetMs - clock.elapsed();
            if (left <= 0)
                break;
            std::unique_lock<std::mutex> g(pr.lock);
            pr.arrived.wait_for(g, std::chrono::milliseconds(left),
                                [waitFor] { return waitFor->done || !waitFor->blocks.empty(); });
            continue;
        }
        if (!next) {
            f.reading = false;
            changed();
            return 100;
        }
        const uint32_t from = next->current.ids[next->at++];
        const RowStore& src = *next->current.rows;
        const uint32_t id = rs.allocate();
        for (size_t c = 0; c < rs.columns.size(); ++c)
            rs.columns[c].copyCell(id, src.columns[c], from);
        const int after = rowTaken(f, id, &taken, &budgetMs, clock);
        if (after == 2)
            stopped = true;
        if (after)
            break;
    }
    f.reading = false;
    changed();
    return stopped ? 100 : 0;
}

long DataStore::finishRead(std::unique_ptr<Fetch> f) {
    const bool sliced = f->registered;
    f.reset(); // closes the cursor, leaves the transaction's list
    changed();
    if (sliced) {
        // Rows were only appended (no filter or sort is in force): the groups and the pages
        // laid out so far hold, and are extended over the last rows.
        if (onRetrieveEnd)
            onRetrieveEnd(rowCount());
        for (DataStore* v : shareGroup()) {
            emit v->rowsArrived();
            emit v->fetchEnded();
        }
        if (rowCount() > 0 && currentRow_ == 0)
            setRow(1);
        return rowCount();
    }
    // A filter set earlier stays in force; then the sort of the definition or the one set.
    if (!filter_.isEmpty())
        filter();
    const QString criteria = sortSet_ ? sort_ : def_->sort;
    if (!criteria.isEmpty())
        sort();
    groupCalc();
    if (onRetrieveEnd)
        onRetrieveEnd(rowCount());
    emitRowsChanged();
    if (rowCount() > 0) {
        currentRow_ = 0;
        setRow(1);
    }
    return rowCount();
}

int DataStore::update(bool accept, bool resetFlags) {
    settle();
    lastSql_.clear();
    if (!def_) {
        lastError_ = QStringLiteral("No hay objeto de datos");
        return -1;
    }
    if (accept && onAcceptText && onAcceptText() != 1)
        return -1;
    if (!trans_ || !trans_->isConnected()) {
        lastError_ = QStringLiteral("El objeto de datos no tiene una transacción conectada");
        return -1;
    }
    if (def_->updateTable.isEmpty()) {
        lastError_ = QStringLiteral("El objeto de datos %1 no es actualizable").arg(def_->name);
        return -1;
    }
    const auto& cols = def_->columns;
    const int ncols = int(cols.size());
    bool hasKey = false;
    for (const DwColumn& c : cols)
        hasKey |= c.key;
    if (onUpdateStart && onUpdateStart() == 1)
        return 0;

    RowStore& rs = *rows_;
    // Statements differ by the columns they name; each distinct text is prepared once.
    std::map<QString, std::unique_ptr<Statement>> prepared;
    auto run = [&](const QString& sql, const QList<Value>& params, bool checkOne, DwBuffer b,
                   long row) -> bool {
        auto& st = prepared[sql];
        if (!st) {
            st = std::make_unique<Statement>(*trans_);
            if (!st->prepare(sql)) {
                reportDbError(trans_->status(), sql, b, row);
                return false;
            }
            lastSql_ << sql;
        }
        if (st->execute(params) != 0) {
            reportDbError(trans_->status(), sql, b, row);
            return false;
        }
        if (checkOne && trans_->sqlNRows() != 1) {
            reportDbError(DbStatus{-1, -3, 0, kRowChanged}, sql, b, row);
            return false;
        }
        return true;
    };
    auto original = [&](uint32_t id, int c) {
        auto it = rs.originals.find(id);
        return it != rs.originals.end() ? it->second[size_t(c)] : rs.columns[size_t(c)].get(id);
    };
    // WHERE of an update or delete, by the definition's kind, over the values as retrieved.
    auto where = [&](uint32_t id, QList<Value>& params) {
        QStringList parts;
        for (int c = 0; c < ncols; ++c) {
            const DwColumn& col = cols[size_t(c)];
            bool include = col.key;
            if (!include && col.updatable) {
                if (def_->whereKind == WhereKind::KeyAndUpdatable)
                    include = true;
                else if (def_->whereKind == WhereKind::KeyAndModified)
                    include = rs.isModified(id, c);
            }
            if (!include)
                continue;
            const Value v = original(id, c);
            if (v.isNull()) {
                parts << col.dbName + QStringLiteral(" IS NULL");
            } else {
                parts << col.dbName + QStringLiteral(" = ?");
                params << v;
            }
        }
        return parts.join(QStringLiteral(" AND "));
    };

    // Nothing half-written: a failure undoes this call's statements, the caller's earlier work
    // in the transaction stays as it was.
    static const QString kSavepoint = QStringLiteral("DW_UPDATE");
    if (trans_->execute(QStringLiteral("SAVEPOINT ") + kSavepoint) != 0) {
        reportDbError(trans_->status(), QStringLiteral("SAVEPOINT"), DwBuffer::Primary, 0);
        return -1;
    }
    auto fail = [&]() {
        const DbStatus s = dbStatus_;
        trans_->execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kSavepoint);
        trans_->setStatus(s);
        dbStatus_ = s;
        return -1;
    };
    long inserted = 0, updated = 0, deleted = 0;
    // Rows of the delete buffer that were never written (a status set by hand) send nothing.
    std::vector<std::pair<uint32_t, long>> toDelete; // slot, row in the delete buffer
    for (size_t r = 0; r < rs.deleted.size(); ++r)
        if (!rs.neverWritten(rs.deleted[r]))
            toDelete.emplace_back(rs.deleted[r], long(r) + 1);
    if ((!toDelete.empty() || modifiedCount() > 0) && !hasKey && (!toDelete.empty() || [&] {
            for (const auto* b : {&rs.primary, &rs.filter})
                for (uint32_t id : *b)
                    if (RowStatus(rs.status[id]) == RowStatus::DataModified)
                        return true;
            return false;
        }())) {
        reportDbError(
            DbStatus{
                -1, 0, 0,
                QStringLiteral("El objeto de datos %1 no tiene columnas clave").arg(def_->name)},
            QString(), DwBuffer::Primary, 0);
        return fail();
    }
    for (const auto& [id, row] : toDelete) {
        QList<Value> params;
        const QString sql =
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(def_->updateTable, where(id, params));
        if (!run(sql, params, true, DwBuffer::Delete, row))
            return fail();
        ++deleted;
    }
    for (DwBuffer b : {DwBuffer::Primary, DwBuffer::Filter}) {
        const auto& buf = buffer(b);
        for (size_t r = 0; r < buf.size(); ++r) {
            const uint32_t id = buf[r];
            const auto s = RowStatus(rs.status[id]);
            if (s == RowStatus::DataModified) {
                QStringList sets;
                QList<Value> params;
                for (int c = 0; c < ncols; ++c)
                    if (cols[size_t(c)].updatable && rs.isModified(id, c)) {
                        sets << cols[size_t(c)].dbName + QStringLiteral(" = ?");
                        params << rs.columns[size_t(c)].get(id);
                    }
                if (sets.isEmpty())
                    continue; // only display columns changed
                const QString sql =
                    QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                        .arg(def_->updateTable, sets.join(QStringLiteral(", ")), where(id, params));
                if (!run(sql, params, true, b, long(r) + 1))
                    return fail();
                ++updated;
            } else if (s == RowStatus::NewModified) {
                QStringList names, marks;
                QList<Value> params;
                for (int c = 0; c < ncols; ++c)
                    if (cols[size_t(c)].updatable) {
                        names << cols[size_t(c)].dbName;
                        marks << QStringLiteral("?");
                        params << rs.columns[size_t(c)].get(id);
                    }
                if (names.isEmpty())
                    continue;
                const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(def_->updateTable, names.join(QStringLiteral(", ")),
                                             marks.join(QStringLiteral(", ")));
                if (!run(sql, params, false, b, long(r) + 1))
                    return fail();
                ++inserted;
            }
        }
    }
    prepared.clear();
    trans_->execute(QStringLiteral("RELEASE SAVEPOINT ") + kSavepoint + QStringLiteral(" ONLY"));
    dbStatus_.clear();
    trans_->setOk(inserted + updated + deleted);
    if (resetFlags)
        resetUpdate();
    if (onUpdateEnd)
        onUpdateEnd(inserted, updated, deleted);
    return 1;
}

} // namespace rt
