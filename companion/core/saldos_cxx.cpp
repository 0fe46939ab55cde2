/*
 * Each look-up here binds its arguments to the markers of a select and runs it through
 * f_valor_de_consulta. The balances come back as rt::Value, so a null result stays distinct from
 * zero, while the name look-ups pass through cadena and come back as plain trimmed text. On the
 * way in, texto and fecha turn missing arguments into typed nulls. The values are bound by
 * position, so each list must follow the order of the markers in its SQL.
 */
#include "companion/core/saldos_cxx.h"

#include "companion/core/nombres_y_tasas.h"

namespace {

// Null and empty differ here: QString() is bound as a null, but an empty non-null string goes
// through as text.
rt::Value texto(const QString& s) {
    return s.isNull() ? rt::Value::null(rt::Value::Type::String) : rt::Value(s);
}

rt::Value fecha(const QDate& d) {
    return d.isValid() ? rt::Value(d) : rt::Value::null(rt::Value::Type::Date);
}

// A null value becomes an empty string, so callers cannot tell it from blank text.
QString cadena(const rt::Value& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

rt::Value f_saldo_anterior_cxx(const QString& empresa, const QString& tipo, int cxx,
                               const QString& nit, const QDate& dia) {
    return f_valor_de_consulta(
        QStringLiteral("select f_saldo_anterior_cxx(?, ?, ?, ?, ?, null) from rdb$database"),
        {texto(empresa), texto(tipo), rt::Value(cxx), texto(nit), fecha(dia)});
}

// The ledger's place, third in the SQL, is a literal null. That leaves four markers, and the list
// has to skip the ledger as well.
rt::Value f_saldo_anterior_cxx(const QString& empresa, const QString& tipo, const QString& nit,
                               const QDate& dia) {
    return f_valor_de_consulta(
        QStringLiteral("select f_saldo_anterior_cxx(?, ?, null, ?, ?, null) from rdb$database"),
        {texto(empresa), texto(tipo), texto(nit), fecha(dia)});
}

// The currency fills the last argument, which the other overloads leave null. A null `moneda`
// therefore sends the same arguments as the overload over both ledgers.
rt::Value f_saldo_anterior_cxx_moneda(const QString& empresa, const QString& tipo,
                                      const QString& nit, const QDate& dia,
                                      const QString& moneda) {
    return f_valor_de_consulta(
        QStringLiteral("select f_saldo_anterior_cxx(?, ?, null, ?, ?, ?) from rdb$database"),
        {texto(empresa), texto(tipo), texto(nit), fecha(dia), texto(moneda)});
}

// The ledger goes last here, after the currency, not third as in f_saldo_anterior_cxx. March 2024
// is passed as 202403, which fits the int it is narrowed to.
rt::Value f_saldo_anterior_cxx_periodo(const QString& empresa, const QString& tipo,
                                       const QString& nit, long periodo, const QString& moneda,
                                       int cxx) {
    return f_valor_de_consulta(
        QStringLiteral("select f_saldo_anterior_cxx_periodo(?, ?, ?, ?, ?, ?) from rdb$database"),
        {texto(empresa), texto(tipo), texto(nit), rt::Value(int(periodo)), texto(moneda),
         rt::Value(cxx)});
}

rt::Value f_saldo_anterior_cliente(const QString& empresa, const QString& nit, const QDate& dia) {
    return f_saldo_anterior_cxx(empresa, QStringLiteral("C"), nit, dia);
}

rt::Value f_saldo_cuenta_bancaria(const QString& cuenta_bancaria, const QDate& dia) {
    return f_valor_de_consulta(
        QStringLiteral("select f_saldo_cuenta_bancaria(?, ?) from rdb$database"),
        {texto(cuenta_bancaria), fecha(dia)});
}

// The fallback to `nombre` works on null alone: an empty `razon_social` that is not null is
// returned as it is. The argument is normalized inside the query, while the `nit` column is
// compared as stored.
QString f_razon_social_de_nit(const QString& nit) {
    return cadena(f_valor_de_consulta(
        QStringLiteral("select coalesce(razon_social, nombre) from nits where nit = "
                       "f_nit_para_comparar(?)"),
        {texto(nit)}));
}

QString f_moneda_en_plural(const QString& moneda) {
    return cadena(f_valor_de_consulta(
        QStringLiteral("select plural from monedas where id_moneda = ?"), {texto(moneda)}));
}

QString f_texto_cuenta_bancaria(const QString& cuenta_bancaria) {
    return cadena(f_valor_de_consulta(
        QStringLiteral("select cuentabancaria from cuentas_bancarias where id_cuentabancaria = ?"),
        {texto(cuenta_bancaria)}));
}

QString f_nombre_cuenta_bancaria(const QString& cuenta_bancaria) {
    return cadena(f_valor_de_consulta(
        QStringLiteral("select nombre from cuentas_bancarias where id_cuentabancaria = ?"),
        {texto(cuenta_bancaria)}));
}
