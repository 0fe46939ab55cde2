/*
 * Commits a transaction and, if that fails, rolls it back before telling the user.
 */
#include "companion/core/f_confirmar_transaccion.h"

#include <QString>

#include "companion/core/f_mensaje.h"
#include "runtime/db/transaction.h"

int f_confirmar_transaccion(rt::Transaction* t) {
    if (!t)
        return -1;
    if (t->commit())
        return 1;
    // Kept before the rollback, which could replace the error text.
    const QString texto = t->sqlErrText();
    t->rollback();
    f_mensaje(QStringLiteral("Error al guardar"),
              QStringLiteral("No se guardaron los cambios:\r\n") + texto, 1, 0, 1);
    return -1;
}
