/*
 * Sets up the base picker on a second NIT list that also answers "nit"; the parameter plays no
 * part.
 */
#include "dialogs/w_seleccion_nit_alterna.h"

w_seleccion_nit_alterna::w_seleccion_nit_alterna()
    : w_seleccion_base(QStringLiteral("w_seleccion_nit_alterna"), QStringLiteral("Selección de NIT por número"),
                       QStringLiteral("d_w_seleccion_nit_alterna"), QStringLiteral("nit")) {}

QList<rt::Value> w_seleccion_nit_alterna::argumentos(const QString&) const {
    return {};
}
