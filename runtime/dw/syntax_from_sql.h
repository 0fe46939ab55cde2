#pragma once

#include <QString>

namespace rt {

class Transaction;

// SyntaxFromSQL: prepares `select` on the transaction without running it and answers the
// definition of a data object that shows its result (YAML, as DataStore::create takes it), in
// the presentation `style` names ("Style(Type=Grid)"; grid, tabular or freeform). One column
// per select item, named after its alias made a valid and unique name ("ID", "ID_1"), headed
// by the alias as written and typed as the database describes it. The SQL is kept as written:
// a ":" or "?" inside it is never taken as an argument. "" with the reason in `error`: the
// database's text when it does not prepare, ours when it is no SELECT.
QString syntaxFromSql(Transaction& transaction, const QString& select, const QString& style,
                      QString* error);

} // namespace rt
