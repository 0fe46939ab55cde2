/*
 * Translates between account keys and account codes, and tells whether a code is a totalizing
 * account. Each look-up is a single select on the main connection; a missing connection, empty
 * input, failed query and absent row all end in the same "" or false, so a caller cannot tell them
 * apart.
 */
#include "companion/core/cuentas_por_codigo.h"

#include "companion/core/globals.h"
#include "runtime/core/masks.h"
#include "runtime/db/transaction.h"

namespace {

// Codes are stored as digits; the edit mask may hand them over with its separators.
QString sin_separadores(const QString& codigo) {
    QString limpio;
    limpio.reserve(codigo.size());
    for (const QChar c : codigo) {
        // Just these two characters go, so "1.1.01.02.001" becomes "110102001" while letters and
        // blanks stay as typed.
        if (c == QLatin1Char('.') || c == QLatin1Char('-'))
            continue;
        limpio += c;
    }
    return limpio;
}

} // namespace

QString f_id_de_cuenta(const QString& as_empresa, const QString& as_codigo) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t || as_codigo.isEmpty())
        return QStringLiteral("");
    rt::Value id = rt::Value::null(rt::Value::Type::String);
    t->selectInto(QStringLiteral("select id_cuenta_contable from cuentas_contables "
                                 "where idf_empresa = ? and cuenta = ?"),
                  {rt::Value(as_empresa), rt::Value(sin_separadores(as_codigo))}, {&id});
    // A look-up without a row also leaves a code other than 0, so this one test covers both
    // failure and absence.
    if (t->sqlCode() != 0 || id.isNull())
        return QStringLiteral("");
    return id.toString().trimmed();
}

QString f_codigo_de_cuenta(const QString& as_id) {
    rt::Transaction* t = f_transaccion_principal();
    if (!t || as_id.isEmpty())
        return QStringLiteral("");
    rt::Value codigo = rt::Value::null(rt::Value::Type::String);
    t->selectInto(
        QStringLiteral("select cuenta from cuentas_contables where id_cuenta_contable = ?"),
        {rt::Value(as_id)}, {&codigo});
    if (t->sqlCode() != 0 || codigo.isNull())
        return QStringLiteral("");
    return codigo.toString().trimmed();
}

bool f_es_cuenta_totalizadora(const QString& as_empresa, const QString& as_codigo,
                              const QString& as_formato) {
    rt::Transaction* t = f_transaccion_principal();
    // Unlike f_id_de_cuenta, this trims the code and removes the format's mask first; dots and
    // dashes the format did not account for go later in sin_separadores.
    const QString codigo = rt::stripStringMask(as_codigo.trimmed(), as_formato);
    if (!t || codigo.isEmpty())
        return false;
    rt::Value uso = rt::Value::null(rt::Value::Type::String);
    t->selectInto(QStringLiteral("select uso_de_la_cuenta from cuentas_contables "
                                 "where idf_empresa = ? and cuenta = ?"),
                  {rt::Value(as_empresa), rt::Value(sin_separadores(codigo))}, {&uso});
    return t->sqlCode() == 0 && !uso.isNull() && uso.toString().trimmed() == QLatin1String("T");
}

QString f_formatear_cuenta(const QString& as_codigo, const QString& as_formato) {
    // Stripping first lets an already formatted code come in again: "1.1.01.02.001" is reduced to
    // its digits and then dealt out once. Without a format the bare digits are the answer.
    const QString codigo = rt::stripStringMask(as_codigo.trimmed(), as_formato);
    return as_formato.isEmpty() ? codigo : rt::applyStringMask(codigo, as_formato);
}
