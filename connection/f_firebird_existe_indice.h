#pragma once

#include <QString>

// True when the database catalogue holds an index of that name (compared as stored, no change
// of case); false otherwise, also when the query fails.
bool f_firebird_existe_indice(const QString& as_indice);
