/*
 * Reads the figures and names of the income statements on the main transaction. Failures are not
 * reported: each function then gives an empty, null or zero value, the same as when there is no
 * data. The year's name is looked up in the company of gs_id_empresa, while the other two
 * functions take the company as an argument.
 */
#include "companion/core/estados_de_resultados.h"

#include "companion/core/globals.h"
#include "runtime/db/transaction.h"

QString f_nombre_periodo_anual(const QString& id_periodo_anual) {
    rt::Value nombre;
    rt::Transaction* t = f_transaccion_principal();
    if (!t ||
        t->selectInto(QStringLiteral("select coalesce(nombre, ano) from periodos_anuales "
                                     "where id_periodo_anual = ? and idf_empresa = ?"),
                      {rt::Value(id_periodo_anual), rt::Value(gs_id_empresa)}, {&nombre}) != 0 ||
        nombre.isNull())
        return QString();
    return nombre.toString().trimmed();
}

rt::Value f_cuenta_utilidad_del_periodo(const QString& id_empresa) {
    rt::Value cuenta = rt::Value::null(rt::Value::Type::String);
    rt::Transaction* t = f_transaccion_principal();
    if (!t)
        return cuenta;
    // The join also requires the account to belong to the company; an id that points at another
    // company's account finds no row.
    t->selectInto(QStringLiteral("select c.cuenta from empresas e join cuentas_contables c "
                                 "on c.id_cuenta_contable = e.idf_cuenta_utilidad "
                                 "and c.idf_empresa = e.id_empresa where e.id_empresa = ?"),
                  {rt::Value(id_empresa)}, {&cuenta});
    return cuenta;
}

rt::Decimal f_utilidad_del_periodo(const QString& id_empresa, const QString& id_periodo_mensual) {
    rt::Value monto;
    rt::Transaction* t = f_transaccion_principal();
    // The period is passed twice, as both period arguments. Credits count as positive: income of
    // 1000 and costs of 700 give 300, and a loss is negative. A sum over no rows is null, hence
    // the null test.
    if (!t ||
        t->selectInto(
            QStringLiteral(
                "select sum(s.haber - s.debe) "
                "from sp_saldos_de_cuentas(?, ?, ?, 'N') s "
                "join cuentas_contables c on c.id_cuenta_contable = s.idf_cuenta_contable "
                "where c.clasificacion between 4 and 6"),
            {rt::Value(id_empresa), rt::Value(id_periodo_mensual), rt::Value(id_periodo_mensual)},
            {&monto}) != 0 ||
        monto.isNull())
        return rt::Decimal();
    return monto.toDecimal();
}
