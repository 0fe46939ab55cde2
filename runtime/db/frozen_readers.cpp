/*
 * Starts several read-only snapshots that all see one state of the tables a statement reads.
 * start() finds those tables, picks idle readers, reserves the tables through a short transaction
 * on the main connection, starts the snapshots under it and then ends the reservation. Any
 * obstacle gives an empty result. Readers, catalog and table lists are kept for the life of the
 * object without a lock, so its methods must not run on two threads at once.
 */
#include "runtime/db/frozen_readers.h"

#include <thread>

#include <QRegularExpression>
#include <QSet>

#include <ibase.h>

#include "runtime/db/connection.h"
#include "runtime/db/fb_api.h"
#include "runtime/db/statement.h"
#include "runtime/db/transaction.h"

namespace rt {

namespace {
// A save of another station holds its tables for a few milliseconds: the reservation is tried
// this often, a little apart, before the statement is read in one part instead.
constexpr int kReserveTries = 8;
// Eight tries have seven pauses between them, so a busy table costs at least 21 ms before start()
// gives up.
constexpr auto kReservePause = std::chrono::milliseconds(3);

// Quoting keeps the catalog's exact spelling, which Firebird would otherwise fold to upper case.
// An inner quote is doubled: a"b becomes "a""b".
QString quoted(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
} // namespace

FrozenReaders::FrozenReaders(Connection& main) : main_(main) {}

FrozenReaders::~FrozenReaders() = default;

// Answers with indexes because push_back may move the Reader entries; the Transaction objects stay
// put behind their unique_ptr, so pointers already lent remain valid. Nothing is marked lent here.
// If an attachment fails, those made before it stay in readers_ for a later call.
std::vector<size_t> FrozenReaders::freeReaders(int n) {
    std::vector<size_t> out;
    for (size_t i = 0; i < readers_.size() && int(out.size()) < n; ++i)
        if (!readers_[i].lent)
            out.push_back(i);
    while (int(out.size()) < n) {
        auto t = std::make_unique<Transaction>();
        t->setReadOnlySnapshot(true);
        if (!t->connect(main_.params()))
            return {};
        readers_.push_back({std::move(t), false});
        out.push_back(readers_.size() - 1);
    }
    return out;
}

// Only clears the mark: a transaction left open is rolled back when start() next picks this
// reader. An unknown pointer is ignored.
void FrozenReaders::release(Transaction* reader) {
    for (Reader& r : readers_)
        if (r.t.get() == reader)
            r.lent = false;
}

bool FrozenReaders::loadCatalog() {
    if (catalogLoaded_)
        return true;
    const auto free = freeReaders(1);
    if (free.empty())
        return false;
    Transaction& t = *readers_[free.front()].t;
    {
        // Persistent tables only: views are followed to what they read, and temporary,
        // external and monitoring tables hold nothing another station commits.
        Statement st(
            t, QStringLiteral("select trim(rdb$relation_name), coalesce(rdb$relation_type, 0), "
                              "iif(rdb$view_blr is null, 0, 1) from rdb$relations "
                              "where coalesce(rdb$system_flag, 0) = 0"));
        std::vector<Value> row;
        if (st.open() != 0)
            return false;
        while (st.fetch(row) == 0)
            isTable_.insert(row[0].toString(),
                            row[1].toLongLong() == 0 && row[2].toLongLong() == 0);
        st.close();
    }
    {
        // Each row links an object to one it reads directly; tablesRead() follows the chain.
        // System table names are padded with blanks, so without trim the lookups by name would
        // miss.
        Statement st(t,
                     QStringLiteral("select trim(rdb$dependent_name), trim(rdb$depended_on_name) "
                                    "from rdb$dependencies where rdb$dependent_type in (1, 5, 15) "
                                    "and rdb$depended_on_type in (0, 1, 5, 15)"));
        std::vector<Value> row;
        if (st.open() != 0)
            return false;
        while (st.fetch(row) == 0)
            reads_[row[0].toString()].append(row[1].toString());
        st.close();
    }
    t.commit();
    catalogLoaded_ = true;
    return true;
}

QStringList FrozenReaders::tablesRead(const QString& sql) {
    if (const auto it = tables_.constFind(sql); it != tables_.constEnd())
        return *it;
    // This empty answer is not cached, so a later call tries the catalog again. start() tells it
    // from a statement without tables by looking at catalogLoaded_.
    if (!loadCatalog())
        return {};
    // Every word of the text that names a table, view or routine (a column named like one only
    // reserves one table more).
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_$]*"));
    QStringList pending;
    // Unquoted names are stored in upper case, so the words are raised to match the catalog keys.
    for (auto m = word.globalMatch(sql); m.hasNext();)
        pending << m.next().captured().toUpper();
    QSet<QString> seen;
    QStringList tables;
    while (!pending.isEmpty()) {
        const QString name = pending.takeLast();
        // Besides saving work, this ends the loop when routines call themselves or each other.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        // Words unknown to the catalog, such as SELECT, yield false here and an empty list below,
        // so they drop out. A view V over table T is no table itself but adds T to pending, and
        // the result is just T.
        if (isTable_.value(name))
            tables << name;
        pending << reads_.value(name);
    }
    tables.sort();
    tables_.insert(sql, tables);
    return tables;
}

std::vector<Transaction*> FrozenReaders::start(int n, const QString& sql) {
    if (n < 1 || !main_.isAttached())
        return {};
    const QStringList tables = tablesRead(sql);
    if (!catalogLoaded_)
        return {};
    const auto free = freeReaders(n);
    if (free.empty())
        return {};
    std::vector<Transaction*> out;
    for (size_t i : free)
        out.push_back(readers_[i].t.get());
    // A reader whose last user left its transaction open would go on reading that old
    // snapshot: each starts afresh.
    for (Transaction* t : out)
        if (t->inTransaction())
            t->rollback();
    Firebird::ITransaction* hold = nullptr;
    if (!tables.isEmpty()) {
        QStringList names;
        for (const QString& t : tables)
            names << quoted(t);
        // PROTECTED READ lets others read the tables but not write them. NO WAIT makes a conflict
        // fail at once, leaving the waiting to the loop below. Tables A and B give RESERVING "A",
        // "B".
        const QByteArray reserve =
            QStringLiteral("SET TRANSACTION READ ONLY NO WAIT RESERVING %1 FOR PROTECTED READ")
                .arg(names.join(QStringLiteral(", ")))
                .toUtf8();
        fb::Status st;
        for (int attempt = 0; attempt < kReserveTries && !hold; ++attempt) {
            if (attempt)
                std::this_thread::sleep_for(kReservePause);
            hold = main_.attachment()->execute(st.get(), nullptr, unsigned(reserve.size()),
                                               reserve.constData(), SQL_DIALECT_V6, nullptr,
                                               nullptr, nullptr, nullptr);
            if (st.failed())
                hold = nullptr;
        }
        if (!hold)
            return {};
    }
    bool ok = true;
    // Each snapshot must start before the reservation ends, or a writer could commit between two
    // of them and the parts would differ. After one failure the rest are not started.
    for (Transaction* t : out)
        ok = ok && t->start();
    if (hold) {
        fb::Status st;
        // The snapshots keep their view from here on, so writers may go ahead. A successful commit
        // frees the interface; a failed one leaves that to release().
        hold->commit(st.get());
        if (st.failed())
            hold->release();
    }
    if (!ok) {
        for (Transaction* t : out)
            if (t->inTransaction())
                t->rollback();
        return {};
    }
    // Marked only once nothing can fail any more, so the early returns above have no loan to undo.
    for (size_t i : free)
        readers_[i].lent = true;
    return out;
}

} // namespace rt
