#pragma once

#include <QStringList>

namespace rt {
class Transaction;
}

// A new key of the books: the next value of gen_llaves as twelve digits, so that text order is
// creation order. "" when it fails; the database's text stays in t->sqlErrText().
QString f_nueva_llave(rt::Transaction* t);

// n new keys at once (one step of gen_llaves by n), in creation order, for a window that adds many
// lines in a run. Empty when n < 1 or it fails.
QStringList f_nuevas_llaves(rt::Transaction* t, int n);
