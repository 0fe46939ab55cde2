/*
 * Feeds the shared chooser with the account list and turns its opening parameter into the single
 * retrieval argument.
 */
#include "periods/w_seleccion_cuenta_del_periodo.h"

w_seleccion_cuenta_del_periodo::w_seleccion_cuenta_del_periodo()
    : w_seleccion_base(QStringLiteral("w_seleccion_cuenta_del_periodo"),
                       QStringLiteral("Cuenta de origen"),
                       QStringLiteral("d_w_seleccion_cuenta_del_periodo"),
                       QStringLiteral("id_cuenta_contable")) {}

QList<rt::Value> w_seleccion_cuenta_del_periodo::argumentos(const QString& parametro) const {
    const QString p = parametro.trimmed();
    // One leading "A" is dropped in either case: " a15 " and "15" both give "15".
    return {rt::Value(p.startsWith(QLatin1Char('A'), Qt::CaseInsensitive) ? p.mid(1) : p)};
}
