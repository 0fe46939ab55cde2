#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace rt {

class Transaction;

// Schema migrations: numbered scripts NNNN_name.sql in one folder, applied in ascending order,
// each in one transaction together with its row in tv_schema_version, so an older database
// is upgraded on connect and a script never runs twice.
//
// How to write a script:
// - Statements end with ";". Comments "--" to the end of the line and "/* ... */".
// - PSQL bodies (procedures, triggers, EXECUTE BLOCK) are wrapped as in isql:
//       SET TERM ^ ;
//       CREATE PROCEDURE ... AS BEGIN ... END^
//       SET TERM ; ^
// - Firebird applies DDL when the transaction commits. Inside one script, DDL may refer to
//   objects created earlier in the same script (foreign keys, indexes, views, procedures,
//   triggers over a new table all work), but DML cannot use them yet: an INSERT into a table,
//   an UPDATE of a column, a SELECT from a view created or altered in the same script fails
//   ("Table unknown", "Column unknown"), and a new trigger does not fire yet. Put the rows for
//   new objects (seed data, filling a new column) in the next script.
// - No COMMIT, ROLLBACK, SET TRANSACTION, CONNECT or CREATE DATABASE: the runner owns the
//   transaction. SET AUTODDL, SET SQL DIALECT and SET NAMES lines are accepted and ignored.
// - A script that fails is rolled back whole (its DDL included); the runner reports the
//   script, the line of the failing statement and the database's message.
// - Never change a script once released; each change of the schema is a new script.

struct MigrationScript {
    int version = 0;
    QString name; // file name, e.g. "0002_cuentas.sql"
    QString path;
};

struct MigrationResult {
    bool ok = true;
    int applied = 0;      // scripts applied by this run
    int version = 0;      // highest version recorded afterwards
    QString failedScript; // file name of the script that failed
    QString error;        // what went wrong, with the database's own text
};

// One statement of a script with the line it starts on.
struct ScriptStatement {
    QString text;
    int line = 0;
};

// The scripts of a folder in version order; false (with the reason) for a malformed or
// duplicate number.
bool listMigrations(const QString& folder, QList<MigrationScript>* out, QString* error);

// Splits a script into statements as isql does (terminators, SET TERM, comments, quotes).
bool splitSqlScript(const QString& text, QList<ScriptStatement>* out, QString* error);

// Applies every script of the folder not yet recorded. Work pending on the transaction is
// committed first. Applying again does nothing. `track` keeps the numbering of another folder
// apart (e.g. "demo" for the demo books, numbered from 1 as well).
MigrationResult applyMigrations(Transaction& t, const QString& folder,
                                const QString& track = QStringLiteral("schema"));

// The versions recorded in the database for a track (empty when it has none yet).
QList<int> appliedMigrations(Transaction& t, const QString& track = QStringLiteral("schema"));

} // namespace rt
