/*
 * Asks the Firebird catalogue, over the main connection, whether an index exists; without a
 * connection the answer is false.
 */
#include "connection/f_firebird_existe_indice.h"

#include "companion/core/globals.h"
#include "connection/n_administrador_de_conexiones.h"

bool f_firebird_existe_indice(const QString& as_indice) {
    rt::Transaction* t = gnv_conexion ? gnv_conexion->of_transaccion() : nullptr;
    if (!t)
        return false;
    // Starts at 0, so a query that leaves it unset counts as no index.
    rt::Value li_cuantos(0);
    t->selectInto(QStringLiteral("SELECT COUNT(*) FROM rdb$indices WHERE rdb$index_name = ?"),
                  {rt::Value(as_indice)}, {&li_cuantos});
    if (li_cuantos.isNull())
        return false;
    return li_cuantos.toInt() > 0;
}
