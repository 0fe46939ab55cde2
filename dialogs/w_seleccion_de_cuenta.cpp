/*
 * Uses the same list and key column as w_seleccion_cuenta, but does not filter by the parameter.
 */
#include "dialogs/w_seleccion_de_cuenta.h"

w_seleccion_de_cuenta::w_seleccion_de_cuenta()
    : w_seleccion_base(QStringLiteral("w_seleccion_de_cuenta"),
                       QStringLiteral("Selección de cuenta"),
                       QStringLiteral("d_w_seleccion_cuenta"), QStringLiteral("cuenta")) {}
