#include "runtime/test/temp_database.h"

#include <QFile>

#include "runtime/db/connection.h"
#include "runtime/db/transaction.h"

namespace rt::test {

TempDatabase::TempDatabase(const QString& migrationsFolder)
    : dir_(QDir::tempPath() + "/tvdb-XXXXXX"), tr_(std::make_unique<Transaction>()) {
    if (!dir_.isValid()) {
        error_ = QStringLiteral("No se pudo crear la carpeta temporal");
        return;
    }
    path_ = dir_.filePath(QStringLiteral("test.fdb"));
    {
        Connection c;
        if (!c.create(params())) {
            error_ = c.status().sqlErrText;
            return;
        }
    }
    if (!tr_->connect(params())) {
        error_ = tr_->sqlErrText();
        return;
    }
    if (!migrationsFolder.isEmpty()) {
        migrations_ = applyMigrations(*tr_, migrationsFolder);
        if (!migrations_.ok) {
            error_ = migrations_.failedScript + ": " + migrations_.error;
            return;
        }
    }
    valid_ = true;
}

TempDatabase::~TempDatabase() {
    if (tr_->isConnected()) {
        tr_->rollback();
        tr_->disconnect();
    }
    tr_.reset();
    // Dropping needs the only attachment; when a test left another one open the folder's
    // removal below still takes the file away.
    Connection c;
    if (c.attach(params()))
        c.dropDatabase();
    QFile::remove(path_);
}

ConnectParams TempDatabase::params() const {
    ConnectParams p;
    p.database = path_;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

} // namespace rt::test
