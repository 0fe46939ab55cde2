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
// and loads the demo books. An existing file is left alone (true). Anything that fails
// leaves no file behind, so the next start tries again; the message says what failed.
bool ensureDemoDatabase(const QString& path, QString* error);

// Loads the demo scripts of the folder, in name order, on the transaction's database, all in
// one transaction: either every book is loaded or nothing is. The schema must be applied.
bool loadDemoBooks(rt::Transaction& t, const QString& folder, QString* error);
