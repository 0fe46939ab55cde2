#include "connection/f_sql_execute.h"

#include "connection/mensaje.h"
#include "companion/core/globals.h"
#include "connection/n_administrador_de_conexiones.h"

int f_sql_execute(const QString& as_sql) {
    rt::Transaction* t = gnv_conexion ? gnv_conexion->of_transaccion() : nullptr;
    if (!t) {
        mensaje(QStringLiteral("Error embedded SQL"),
                QStringLiteral("No hay conexión con la base de datos"));
        return -1;
    }
    t->executeImmediate(as_sql);
    if (t->sqlCode() != 0) {
        // The transaction stays as the statement left it: the caller decides.
        mensaje(QStringLiteral("Error embedded SQL"), t->sqlErrText());
        return -1;
    }
    if (!gnv_conexion->of_transaccion()->commit()) {
        // A commit that fails must not leave its work pending nor read as success.
        rt::Transaction* tc = gnv_conexion->of_transaccion();
        const QString texto = tc->sqlErrText();
        tc->rollback();
        mensaje(QStringLiteral("Error embedded SQL"), texto);
        return -1;
    }
    return 1;
}
