/*
 * Looks up the number of a monthly period within the company of gs_id_empresa, keeping a failed
 * query apart from a missing period.
 */
#include "companion/core/f_numero_de_periodo.h"

#include "companion/core/globals.h"
#include "runtime/core/script_error.h"
#include "runtime/db/transaction.h"

rt::Value f_numero_de_periodo(const QString& id_periodo_mensual) {
    const rt::Value nulo = rt::Value::null(rt::Value::Type::Int32);
    const QString id = id_periodo_mensual.trimmed();
    rt::Transaction* t = f_transaccion_principal();
    if (id.isEmpty() || !t)
        return nulo;
    rt::Value numero;
    const int codigo =
        t->selectInto(QStringLiteral("select numero_de_periodo from v_periodos_mensuales where "
                                     "id_periodo_mensual = ? and idf_empresa = ?"),
                      {rt::Value(id), rt::Value(gs_id_empresa)}, {&numero});
    // Only a negative code throws; a positive one, or a null number, means there is no such period
    // and gives null.
    if (codigo < 0)
        throw rt::ScriptError(t->sqlErrText());
    if (codigo != 0 || numero.isNull())
        return nulo;
    return rt::Value(int(numero.toLongLong()));
}
