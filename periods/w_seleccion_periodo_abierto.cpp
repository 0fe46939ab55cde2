/*
 * Passes the shared chooser base the name, title, list and key column that make it list open
 * periods.
 */
#include "periods/w_seleccion_periodo_abierto.h"

w_seleccion_periodo_abierto::w_seleccion_periodo_abierto()
    : w_seleccion_base(QStringLiteral("w_seleccion_periodo_abierto"),
                       QStringLiteral("Selección de período abierto"),
                       QStringLiteral("d_w_seleccion_periodo_abierto"),
                       QStringLiteral("id_periodo_mensual")) {}
