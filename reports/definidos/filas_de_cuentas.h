#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "runtime/core/value.h"

namespace rt {
class DataStore;
class Transaction;
} // namespace rt

// What the account statements do to their rows after the retrieval, on any data store with
// the account columns `cuenta`, `nivel_de_la_cuenta` and `clasificacion`. Nothing here writes
// to the database.

// Appends a row for every account the cursor `sql` (bound `argumentos`) delivers whose code
// (its first column) the store lacks; the cursor's columns go, in order, into `columnas`
// (the first one the code's). Answers the rows appended, or -1 when a fetch failed, with the
// database's text in `error` (the rows appended until then stay).
long f_completar_con_cuentas(rt::DataStore& filas, rt::Transaction& t, const QString& sql,
                             const QList<rt::Value>& argumentos, const QStringList& columnas,
                             QString* error);

// Adds the amounts of `importes` of every account into the account one level above it, from
// the deepest level of the company's format (gi_niveles_cuenta) up to `nivel_destino`, so each
// account above holds the sum of those below it. A missing parent is appended with the code
// f_cuenta_superior gives, the level above, the child's classification and
// gs_nombre_cuenta_agregada in `columna_nombre`; null amounts count 0. A level such as 3.7
// counts as 3; a row whose level is null or deeper than the format is added nowhere.
int f_acumular_niveles(rt::DataStore& filas, const QStringList& importes, int nivel_destino,
                       const QString& columna_nombre);

// Deletes the rows whose level is above `nivel` (none when it is the format's deepest level
// or null); rows without a level stay.
int f_limitar_nivel(rt::DataStore& filas, const rt::Value& nivel);

// Deletes the rows where `expresion` holds; answers how many, or -1 on a bad expression.
long f_quitar_filas(rt::DataStore& filas, const QString& expresion);

// The code of the automatic profit row: a "9" for each "#" of the account mask.
QString f_codigo_de_utilidad_automatica(const QString& mascara);

// Writes `monto` into the row of the account `cuenta_utilidad` (only its `cantidad`), or, when
// that account is null or the statement lacks it, appends the automatic profit row ("Utilidad
// del período (cuenta automática)", the all-nines code, the format's deepest level,
// `nivel_solicitado`, class 3). Answers the row written.
long f_agregar_utilidad(rt::DataStore& filas, const rt::Value& cuenta_utilidad,
                        const rt::Decimal& monto, const rt::Value& nivel_solicitado);
