#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>

#include "runtime/db/dsn.h"
#include "runtime/db/migrations.h"

namespace rt {

class Transaction;

namespace test {

// A Firebird database file of its own for one test: created empty (or with a migrations
// folder applied), held open by transaction(), dropped with its folder afterwards.
class TempDatabase {
public:
    // migrationsFolder "" = an empty database.
    explicit TempDatabase(const QString& migrationsFolder = {});
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    bool isValid() const { return valid_; }
    QString error() const { return error_; } // why it could not be made
    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    ConnectParams params() const;               // what a second connection attaches with
    Transaction& transaction() { return *tr_; } // connected to the database
    const MigrationResult& migrations() const { return migrations_; }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<Transaction> tr_;
    MigrationResult migrations_;
    bool valid_ = false;
    QString error_;
};

} // namespace test
} // namespace rt
