/*
 * Draws keys from the Firebird generator gen_llaves, singly or as a block, in one twelve-digit
 * form. Generators stand outside transactions, so a rollback leaves a gap in the keys and does not
 * hand the same ones out again.
 */
#include "companion/core/f_nueva_llave.h"

#include "runtime/db/transaction.h"

QString f_nueva_llave(rt::Transaction* t) {
    if (!t)
        return QString();
    rt::Value llave = rt::Value::null(rt::Value::Type::String);
    t->selectInto(QStringLiteral("select lpad(gen_id(gen_llaves, 1), 12, '0') from rdb$database"),
                  {}, {&llave});
    if (t->sqlCode() != 0 || llave.isNull())
        return QString();
    return llave.toString().trimmed();
}

QStringList f_nuevas_llaves(rt::Transaction* t, int n) {
    QStringList llaves;
    if (!t || n < 1)
        return llaves;
    rt::Value ultima;
    t->selectInto(QStringLiteral("select gen_id(gen_llaves, cast(? as bigint)) from rdb$database"),
                  {rt::Value(qlonglong(n))}, {&ultima});
    if (t->sqlCode() != 0 || ultima.isNull())
        return llaves;
    // The block ends at the value returned; each key as f_nueva_llave writes it (lpad to 12).
    const qlonglong primera = ultima.toLongLong() - n + 1;
    llaves.reserve(n);
    // For n = 3 and a returned value of 50, primera is 48 and the keys are 48, 49 and 50.
    for (qlonglong v = primera; v < primera + n; ++v)
        llaves.append(QString::number(v).rightJustified(12, QLatin1Char('0'), true));
    return llaves;
}
