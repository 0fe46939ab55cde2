#pragma once

#include <memory>
#include <vector>

#include <QList>
#include <QString>

#include "runtime/core/value.h"
#include "runtime/db/connection.h"
#include "runtime/db/db_status.h"

namespace Firebird {
class ITransaction;
}

namespace rt {

class FrozenReaders;
class PendingFetch;
class Statement;

// The runtime's transaction object: connection properties (DBMS, DBParm, LogId, LogPass),
// CONNECT / DISCONNECT, and one database transaction shared by every data window and
// statement that uses it. A COMMIT commits everything pending on it; the next statement
// starts a new transaction (there is no autocommit).
//
// Every call answers through sqlCode() (0 success, 100 no row, -1 error), sqlNRows(),
// sqlErrText() (the database's own text) and sqlDbCode(); nothing throws.
class Transaction {
public:
    Transaction();
    ~Transaction(); // disconnects (rolling back pending work) when still connected
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    QString dbms() const { return dbms_; }
    void setDbms(const QString& v) { dbms_ = v; }
    QString dbParm() const { return dbParm_; }
    void setDbParm(const QString& v) { dbParm_ = v; }
    QString logId() const { return logId_; }
    void setLogId(const QString& v) { logId_ = v; }
    QString logPass() const { return logPass_; }
    void setLogPass(const QString& v) { logPass_ = v; }
    // A database named directly (path or host[/port]:path); used when DBParm names none.
    QString database() const { return database_; }
    void setDatabase(const QString& v) { database_ = v; }

    // CONNECT USING: resolves DBParm (a DSN through the odbc.ini files), LogId and LogPass
    // override the user and password of the entry when set.
    bool connect();
    // Attaches with parameters given directly (temporary databases, the app's own profile).
    bool connect(const ConnectParams& params);
    // DISCONNECT USING: commits pending work, as the platform does, then detaches.
    // Disconnecting a transaction that is not connected sets sqlCode -1.
    bool disconnect();
    bool isConnected() const { return conn_ && conn_->isAttached(); }

    bool start(); // starts the database transaction now (otherwise the first statement does)
    // Every transaction started from now on reads one snapshot and writes nothing (a reader of
    // the parts of a statement); the default reads committed rows and writes.
    void setReadOnlySnapshot(bool on) { readOnlySnapshot_ = on; }
    bool commit();
    bool rollback();
    bool commitRetaining();
    bool rollbackRetaining();
    bool inTransaction() const { return tra_ != nullptr; }

    int sqlCode() const { return status_.sqlCode; }
    long long sqlNRows() const { return nRows_; }
    QString sqlErrText() const { return status_.sqlErrText; }
    long long sqlDbCode() const { return status_.sqlDbCode; }
    const DbStatus& status() const { return status_; }

    // Embedded SQL with bound parameters ("?" markers, in order); text never spliced.
    int execute(const QString& sql, const QList<Value>& params = {});
    // Singleton select: on success every output receives its column (a NULL column makes it
    // null); on 100 or an error the outputs keep their previous values.
    int selectInto(const QString& sql, const QList<Value>& params, const QList<Value*>& into);
    // EXECUTE IMMEDIATE: the text is sent unchanged; "COMMIT" / "ROLLBACK" as text end the
    // shared transaction like commit() / rollback().
    int executeImmediate(const QString& sql);

    // A fetch still reading one of this transaction's cursors in steps: every commit, rollback
    // or write on the transaction first has it read its rest (see PendingFetch).
    void addPendingFetch(PendingFetch* f);
    void removePendingFetch(PendingFetch* f);
    // Reads the rest of every pending fetch now; a fetch already reading is left to finish.
    void completePendingFetches();
    bool hasPendingFetches() const { return !pending_.empty(); }

    // For the runtime's statements and data windows.
    Connection* connection() const { return conn_.get(); }
    // The readers of statements read in parts, on their own attachments to this database
    // (made on first use, gone with the connection); null when not connected.
    FrozenReaders* frozenReaders();
    Firebird::ITransaction* handle(); // starts the transaction when none is active
    void setStatus(const DbStatus& s, long long nRows = 0);
    void setOk(long long nRows = 0);

private:
    friend class Statement;
    bool attachAndStart(const ConnectParams& params);
    bool end(bool commit, bool retaining);
    void closeCursors();

    QString dbms_, dbParm_, logId_, logPass_, database_;
    std::unique_ptr<Connection> conn_;
    Firebird::ITransaction* tra_ = nullptr;
    std::vector<Statement*> statements_; // prepared on this connection, freed on disconnect
    std::vector<PendingFetch*> pending_;
    std::unique_ptr<FrozenReaders> readers_;
    bool readOnlySnapshot_ = false;
    DbStatus status_;
    long long nRows_ = 0;
};

} // namespace rt
