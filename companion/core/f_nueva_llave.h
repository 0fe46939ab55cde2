#pragma once

#include <QString>

namespace rt {
class Transaction;
}

// A new key of the books: the next value of gen_llaves as twelve digits, so that text order is
// creation order. "" when it fails; the database's text stays in t->sqlErrText().
QString f_nueva_llave(rt::Transaction* t);
