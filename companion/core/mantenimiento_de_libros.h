#pragma once

#include <QString>
#include <QStringList>

namespace rt {
class Transaction;
}

// Upkeep of the books that the optimizer and the reader of the books rely on. Firebird keeps no
// index statistics by itself: an index created on an empty table says every key is the same
// until they are recomputed, and the big statements then walk the wrong index. Each function
// commits what it did (and nothing else is pending when it is called); false with the
// database's text in `error`.

// The tables the books' statements read, in the order they are looked at.
QStringList f_tablas_de_libros();

// Recomputes the statistics of every index of the tables (all tables of the books when empty).
bool f_recalcular_estadisticas(rt::Transaction& t, const QStringList& tablas = {},
                               QString* error = nullptr);

// Folds the movement totals of a month (of every month of the company when `periodo` is empty)
// into one row per account.
bool f_plegar_movimientos(rt::Transaction& t, const QString& empresa, const QString& periodo,
                          QString* error = nullptr);

// After a connect: the statistics of a book table that has rows and an index still at 0 are
// recomputed, and a month with more than `filasDeMas` movement rows beyond one per account is
// folded. Cheap when there is nothing to do. Answers the number of tables and months mended.
int f_mantener_libros_al_conectar(rt::Transaction& t, int filasDeMas = 1000,
                                  QString* error = nullptr);
