#include "companion/core/f_numero_de_periodo.h"

#include "companion/core/globals.h"
#include "runtime/db/transaction.h"

rt::Value f_numero_de_periodo(const QString& id_periodo_mensual) {
    rt::Value numero = rt::Value::null(rt::Value::Type::Int64);
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return numero;
    t->selectInto(QStringLiteral("select numero_de_periodo from v_periodos_mensuales "
                                 "where id_periodo_mensual = ? and idf_empresa = ?"),
                  {rt::Value(id_periodo_mensual), rt::Value(gs_id_empresa)}, {&numero});
    return numero;
}
