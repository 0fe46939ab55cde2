#include "runtime/db/transaction.h"

#include <algorithm>

#include <ibase.h>

#include "runtime/db/fb_api.h"
#include "runtime/db/frozen_readers.h"
#include "runtime/db/pending_fetch.h"
#include "runtime/db/statement.h"

namespace rt {

Transaction::Transaction() = default;

Transaction::~Transaction() {
    // Each pending fetch lets go of its cursor (and unregisters) before the statements go.
    while (!pending_.empty()) {
        PendingFetch* f = pending_.back();
        pending_.pop_back();
        f->transactionGone();
    }
    readers_.reset();
    if (isConnected()) {
        closeCursors();
        if (tra_) {
            fb::Status st;
            tra_->rollback(st.get());
            if (st.failed())
                tra_->release();
            tra_ = nullptr;
        }
    }
    for (Statement* s : statements_) {
        s->releaseStatement();
        s->tr_ = nullptr;
    }
    statements_.clear();
}

void Transaction::setStatus(const DbStatus& s, long long nRows) {
    status_ = s;
    nRows_ = nRows;
}

void Transaction::setOk(long long nRows) {
    status_.clear();
    nRows_ = nRows;
}

bool Transaction::connect() {
    ConnectParams p;
    QString error;
    if (!dbParm_.trimmed().isEmpty()) {
        if (!parseDbParm(dbParm_, &p, &error)) {
            setStatus(fb::runtimeError(error));
            return false;
        }
    } else if (!database_.isEmpty()) {
        p.database = database_;
    } else {
        setStatus(fb::runtimeError(QStringLiteral("No se indicó la base de datos (DBParm)")));
        return false;
    }
    if (!logId_.isEmpty())
        p.user = logId_;
    if (!logPass_.isEmpty())
        p.password = logPass_;
    return attachAndStart(p);
}

bool Transaction::connect(const ConnectParams& params) {
    return attachAndStart(params);
}

bool Transaction::attachAndStart(const ConnectParams& params) {
    if (isConnected()) {
        // CONNECT on a connected object: the platform answers with an error, nothing changes.
        setStatus(fb::runtimeError(QStringLiteral("La transacción ya está conectada")));
        return false;
    }
    auto conn = std::make_unique<Connection>();
    if (!conn->attach(params)) {
        setStatus(conn->status());
        return false;
    }
    conn_ = std::move(conn);
    setOk();
    return true;
}

bool Transaction::disconnect() {
    if (!isConnected()) {
        setStatus(fb::errorFor(isc_bad_db_handle));
        return false;
    }
    // DISCONNECT commits: the rows still to come are read first, as before any commit.
    completePendingFetches();
    readers_.reset();
    DbStatus failure;
    if (tra_ && !end(true, false))
        failure = status_;
    if (tra_) {
        // The commit failed: nothing of it may stay half done.
        fb::Status st;
        tra_->rollback(st.get());
        if (st.failed())
            tra_->release();
        tra_ = nullptr;
    }
    for (Statement* s : statements_)
        s->releaseStatement();
    if (!conn_->detach() && !failure.failed())
        failure = conn_->status();
    conn_.reset();
    if (failure.failed()) {
        setStatus(failure);
        return false;
    }
    setOk();
    return true;
}

FrozenReaders* Transaction::frozenReaders() {
    if (!isConnected())
        return nullptr;
    if (!readers_)
        readers_ = std::make_unique<FrozenReaders>(*conn_);
    return readers_.get();
}

Firebird::ITransaction* Transaction::handle() {
    if (!tra_ && !start())
        return nullptr;
    return tra_;
}

bool Transaction::start() {
    if (!isConnected()) {
        setStatus(fb::errorFor(isc_bad_db_handle));
        return false;
    }
    if (tra_) {
        setOk();
        return true;
    }
    fb::Status st;
    Firebird::IXpbBuilder* tpb =
        fb::util()->getXpbBuilder(st.get(), Firebird::IXpbBuilder::TPB, nullptr, 0);
    if (readOnlySnapshot_) {
        tpb->insertTag(st.get(), isc_tpb_concurrency);
        tpb->insertTag(st.get(), isc_tpb_read);
        tpb->insertTag(st.get(), isc_tpb_nowait);
    } else {
        // Read committed, record versions: readers never wait for writers. A writer waits for a
        // conflicting lock at most 10 s, then gets the database's lock error instead of a hang.
        tpb->insertTag(st.get(), isc_tpb_read_committed);
        tpb->insertTag(st.get(), isc_tpb_rec_version);
        tpb->insertTag(st.get(), isc_tpb_write);
        tpb->insertTag(st.get(), isc_tpb_wait);
        tpb->insertInt(st.get(), isc_tpb_lock_timeout, 10);
    }
    tra_ = conn_->attachment()->startTransaction(st.get(), tpb->getBufferLength(st.get()),
                                                 tpb->getBuffer(st.get()));
    tpb->dispose();
    if (st.failed()) {
        tra_ = nullptr;
        setStatus(st.toDbStatus());
        return false;
    }
    setOk();
    return true;
}

void Transaction::closeCursors() {
    for (Statement* s : statements_)
        s->forgetCursor();
}

void Transaction::addPendingFetch(PendingFetch* f) {
    if (f && std::find(pending_.begin(), pending_.end(), f) == pending_.end())
        pending_.push_back(f);
}

void Transaction::removePendingFetch(PendingFetch* f) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), f), pending_.end());
}

void Transaction::completePendingFetches() {
    // Reading a fetch's rest raises its events, whose scripts may end or start other fetches:
    // each round takes the list as it is then. A fetch that is reading already (the commit
    // comes from its own events) stays in the list and is not asked again.
    std::vector<PendingFetch*> asked;
    for (;;) {
        PendingFetch* next = nullptr;
        for (PendingFetch* f : pending_)
            if (std::find(asked.begin(), asked.end(), f) == asked.end()) {
                next = f;
                break;
            }
        if (!next)
            return;
        asked.push_back(next);
        next->readRest();
    }
}

bool Transaction::end(bool commit, bool retaining) {
    if (!isConnected()) {
        setStatus(fb::errorFor(isc_bad_db_handle));
        return false;
    }
    // A commit or rollback closes the cursors: whatever is still being read comes in first.
    completePendingFetches();
    if (!tra_) {
        // Nothing started since the last commit: nothing to do.
        setOk();
        return true;
    }
    if (!retaining)
        closeCursors();
    fb::Status st;
    if (commit && retaining)
        tra_->commitRetaining(st.get());
    else if (commit)
        tra_->commit(st.get());
    else if (retaining)
        tra_->rollbackRetaining(st.get());
    else
        tra_->rollback(st.get());
    if (st.failed()) {
        setStatus(st.toDbStatus());
        return false;
    }
    if (!retaining)
        tra_ = nullptr;
    setOk();
    return true;
}

bool Transaction::commit() {
    return end(true, false);
}

bool Transaction::rollback() {
    return end(false, false);
}

bool Transaction::commitRetaining() {
    return end(true, true);
}

bool Transaction::rollbackRetaining() {
    return end(false, true);
}

int Transaction::execute(const QString& sql, const QList<Value>& params) {
    Statement s(*this);
    if (!s.prepare(sql))
        return sqlCode();
    return s.execute(params);
}

int Transaction::selectInto(const QString& sql, const QList<Value>& params,
                            const QList<Value*>& into) {
    Statement s(*this);
    if (!s.prepare(sql))
        return sqlCode();
    return s.selectInto(params, into);
}

int Transaction::executeImmediate(const QString& sql) {
    Statement s(*this);
    if (!s.prepare(sql))
        return sqlCode();
    switch (s.type_) {
    case isc_info_sql_stmt_commit:
        s.releaseStatement();
        commit();
        return sqlCode();
    case isc_info_sql_stmt_rollback:
        s.releaseStatement();
        rollback();
        return sqlCode();
    case isc_info_sql_stmt_start_trans:
        // The shared transaction is already running (prepare started it).
        setOk();
        return 0;
    default:
        return s.execute({});
    }
}

} // namespace rt
