/*
 * Packs a condition of the easy filter into one text and turns such a text into a data window
 * expression. Both functions depend on the same four tab-separated fields in the same order:
 * column, operator, N or S, value.
 */
#include "companion/core/f_expresion_de_filtro.h"

#include <QStringList>

#include "runtime/core/expression.h"

QString f_condicion_de_filtro(const QString& columna, const QString& operador,
                              const QString& valor, bool numerico) {
    return columna + QLatin1Char('\t') + operador + QLatin1Char('\t') +
           (numerico ? QStringLiteral("N") : QStringLiteral("S")) + QLatin1Char('\t') + valor;
}

QString f_expresion_de_filtro(const QString& condicion) {
    const QStringList p = condicion.split(QLatin1Char('\t'));
    // Any other number of fields means a finished expression, so a value must not hold a tab
    // itself.
    if (p.size() != 4)
        return condicion;
    const QString& columna = p[0];
    const QString& operador = p[1];
    const bool numerico = p[2] == QLatin1String("N");
    const QString& valor = p[3];
    // "Contains" looks for the text as typed: a "%" or "_" in it is a character, not a wildcard.
    if (operador == QLatin1String("contiene"))
        return valor.isEmpty() ? QStringLiteral("upper(string(%1)) like '%'").arg(columna)
                               : QStringLiteral("pos(upper(string(%1)), '%2') > 0")
                                     .arg(columna, rt::escapeForExpression(valor.toUpper()));
    // A value marked N goes unquoted only if it parses as a number: "12" gives total > 12, while
    // "abc" falls through to the quoted form below.
    if (numerico) {
        bool ok = false;
        valor.toDouble(&ok);
        if (ok)
            return columna + QLatin1Char(' ') + operador + QLatin1Char(' ') + valor;
    }
    return columna + QLatin1Char(' ') + operador + QStringLiteral(" '") +
           rt::escapeForExpression(valor) + QLatin1Char('\'');
}
