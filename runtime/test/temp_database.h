#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "runtime/db/dsn.h"
#include "runtime/db/migrations.h"

namespace rt {

class Transaction;

namespace test {

// A database made once and copied for every test that asks for it: the migrations folder
// applied, then `fill` run (when given) and committed. The made file is kept with the build
// (preparedDatabaseFolder()) under a name keyed by the content of migrationsFolder and of
// `folders` and by the libraries that made it, so a changed script or loader is never served
// an old file; parallel test processes wait on a file lock while the first one makes it.
struct PreparedDatabase {
    QString name;             // names the kept file: letters, digits and '_'
    QString migrationsFolder; // "" = an empty database
    QStringList folders;      // what else `fill` reads
    std::function<bool(Transaction&, QString* error)> fill;
};

// Where prepared databases are kept: $TV_PREPARED_DATABASES when set, else a folder beside the
// test executable.
QString preparedDatabaseFolder();

// The name the prepared file of `recipe` has now (in preparedDatabaseFolder()).
QString preparedDatabaseFile(const PreparedDatabase& recipe);

// A Firebird database file of its own for one test: created empty (or with a migrations
// folder applied, or copied from a prepared database), held open by transaction(), dropped with
// its folder afterwards.
class TempDatabase {
public:
    // migrationsFolder "" = an empty database.
    explicit TempDatabase(const QString& migrationsFolder = {});
    // A copy of the prepared database (made first when there is none yet).
    explicit TempDatabase(const PreparedDatabase& recipe);
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    bool isValid() const { return valid_; }
    QString error() const { return error_; } // why it could not be made
    QString path() const { return path_; }
    QString folder() const { return dir_.path(); }
    ConnectParams params() const;               // what a second connection attaches with
    Transaction& transaction() { return *tr_; } // connected to the database
    // What the migrations folder applied here (nothing for a copy of a prepared database).
    const MigrationResult& migrations() const { return migrations_; }

private:
    bool makeFolder();
    bool connect();

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<Transaction> tr_;
    MigrationResult migrations_;
    bool valid_ = false;
    QString error_;
};

} // namespace test
} // namespace rt
