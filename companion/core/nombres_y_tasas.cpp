/*
 * Answers single values from the database. Each look-up passes its statement and parameters to
 * f_valor_de_consulta, and the name and number look-ups then replace a null with their own neutral
 * value.
 */
#include "companion/core/nombres_y_tasas.h"

#include "companion/core/globals.h"
#include "runtime/db/transaction.h"

rt::Value f_valor_de_consulta(const QString& sql, const QList<rt::Value>& params) {
    rt::Value v;
    rt::Transaction* t = f_transaccion_principal();
    // selectInto answers 0 only when a row was read; for anything else a fresh null is returned,
    // whatever v may hold.
    if (!t || t->selectInto(sql, params, {&v}) != 0)
        return rt::Value();
    return v;
}

QString f_nombre_de_cuenta(const QString& cuenta) {
    const rt::Value v = f_valor_de_consulta(
        QStringLiteral("select nombre_de_la_cuenta from cuentas_contables "
                       "where idf_empresa = ? and cuenta = ?"),
        {rt::Value(gs_id_empresa), rt::Value(cuenta)});
    return v.isNull() ? QString(QLatin1String("")) : v.toString().trimmed();
}

QString f_nombre_de_periodo(const QString& id_periodo) {
    const rt::Value v = f_valor_de_consulta(
        QStringLiteral("select nombre from periodos_mensuales where id_periodo_mensual = ?"),
        {rt::Value(id_periodo)});
    return v.isNull() ? QString(QLatin1String("")) : v.toString().trimmed();
}

long f_valor_de_periodo(const QString& id_periodo) {
    // Year 2024 with correlativo 3 gives 202403. A 13th period gives 202413, still below 202501,
    // so the numbers sort across years.
    const rt::Value v = f_valor_de_consulta(
        QStringLiteral("select cast(pa.ano as integer) * 100 + pm.correlativo "
                       "from periodos_mensuales pm "
                       "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                       "where pm.id_periodo_mensual = ?"),
        {rt::Value(id_periodo)});
    return v.isNull() ? 0 : long(v.toLongLong());
}

// The null is passed on rather than turned into 0, so a caller can tell a missing rate from a rate
// of zero.
rt::Value f_porcentaje_iva(const QString& id_periodo) {
    return f_valor_de_consulta(
        QStringLiteral("select pa.tasa_de_iva from periodos_mensuales pm "
                       "join periodos_anuales pa on pa.id_periodo_anual = pm.idf_periodo_anual "
                       "where pm.id_periodo_mensual = ?"),
        {rt::Value(id_periodo)});
}
