#pragma once

#include <QString>

// Runs a statement text at once on the main connection and commits it: 1 done, -1 when the
// database refused the statement or its commit (shown under "Error embedded SQL").
int f_sql_execute(const QString& as_sql);
