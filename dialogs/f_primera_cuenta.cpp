/*
 * Finds a company's lowest account code with one aggregate query on the main transaction.
 */
#include "dialogs/f_primera_cuenta.h"

#include "companion/core/globals.h"
#include "runtime/db/transaction.h"

QString f_primera_cuenta(const QString& as_empresa) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return QStringLiteral("");
    rt::Value cuenta;
    const int rc = t->selectInto(
        QStringLiteral("select min(cuenta) from cuentas_contables where idf_empresa = ?"),
        {rt::Value(as_empresa)}, {&cuenta});
    // min() over no rows still yields one row holding null, so an empty chart arrives here.
    if (rc != 0 || cuenta.isNull())
        return QStringLiteral("");
    return cuenta.toString().trimmed();
}
