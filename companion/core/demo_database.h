#pragma once

#include <QString>

namespace rt {
class Transaction;
}

// The embedded default books: the schema's migration scripts (schema/) and the demo books
// (schema/demo) that a new embedded database starts with.

// schema/ and schema/demo as the program finds them: $TV_SCHEMA_DIR when set, else a schema
// folder next to the executable or one level above it, else the source tree's.
QString schemaFolder();
QString demoBooksFolder();

// Creates the database file when it does not exist yet (with its folder), applies the schema
// and loads the demo books. The file is built under a name of its own and takes `path` only
// once complete, so a start killed half-way leaves nothing at `path`. A complete database of
// the program at `path` is left alone (true). A file there that is not one (unreadable, no
// schema, creation never finished) is moved aside, never deleted, and the books are made
// again; `notice` then says where it went. Anything that fails leaves no file behind, so the
// next start tries again; `error` says what failed.
bool ensureDemoDatabase(const QString& path, QString* error, QString* notice = nullptr);

// Where a creation in progress is built.
QString demoDatabaseBuildPath(const QString& path);

// Loads the demo scripts of the folder, in name order, on the transaction's database, all in
// one transaction: either every book is loaded or nothing is. The schema must be applied.
bool loadDemoBooks(rt::Transaction& t, const QString& folder, QString* error);
