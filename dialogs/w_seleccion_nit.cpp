/*
 * Sets up the base picker on the NIT list, which takes no retrieval arguments, so the parameter is
 * ignored.
 */
#include "dialogs/w_seleccion_nit.h"

#include "companion/core/globals.h"

w_seleccion_nit::w_seleccion_nit()
    : w_seleccion_base(QStringLiteral("w_seleccion_nit"), QStringLiteral("Selección de NIT"),
                       QStringLiteral("d_w_seleccion_nit"), QStringLiteral("nit")) {}

QList<rt::Value> w_seleccion_nit::argumentos(const QString&) const {
    return {};
}
