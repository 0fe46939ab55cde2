/*
 * Serves two kinds of list with one picker, told apart by the form of the parameter. The base's
 * open event calls the three overrides in turn, and each asks delPeriodo: antesDeRecuperar swaps
 * the data object, argumentos sends the arguments that go with it, and filaInicial looks for the
 * starting row.
 */
#include "dialogs/w_seleccion_documento_contable.h"

#include "companion/core/globals.h"
#include "runtime/core/expression.h"
#include "runtime/dw/datawindow.h"

namespace {

// "period.type.key" splits in three; any other parameter names a company.
bool delPeriodo(const QString& parametro, QStringList* partes = nullptr) {
    // Empty parts are kept, so "5.2." still splits in three, with an empty key.
    const QStringList p = parametro.split(QLatin1Char('.'));
    if (p.size() != 3)
        return false;
    if (partes)
        *partes = p;
    return true;
}

} // namespace

w_seleccion_documento_contable::w_seleccion_documento_contable()
    : w_seleccion_base(QStringLiteral("w_seleccion_documento_contable"),
                       QStringLiteral("Selección de documento"),
                       QStringLiteral("d_w_seleccion_documento_contable"),
                       QStringLiteral("id_documento_contable")) {}

QList<rt::Value> w_seleccion_documento_contable::argumentos(const QString& parametro) const {
    QStringList p;
    // The third part is not sent; it only serves filaInicial to place the cursor.
    if (delPeriodo(parametro, &p))
        return {rt::Value(p[0]), rt::Value(p[1])};
    return {rt::Value(parametro.isEmpty() ? gs_id_empresa : parametro)};
}

void w_seleccion_documento_contable::antesDeRecuperar(const QString& parametro) {
    if (delPeriodo(parametro))
        dw_1->setDataObject(QStringLiteral("d_w_seleccion_documento_del_periodo"));
}

long w_seleccion_documento_contable::filaInicial(const QString& parametro) {
    QStringList p;
    if (!delPeriodo(parametro, &p) || p[2].isEmpty())
        return 1;
    // The key goes inside a quoted literal, so it is escaped first. A key that is not in the list
    // falls back to row 1.
    const long fila = dw_1->find(QStringLiteral("id_documento_contable = '") +
                                     rt::escapeForExpression(p[2]) + QLatin1Char('\''),
                                 1, dw_1->rowCount());
    return fila > 0 ? fila : 1;
}
