/*
 * Gives the base picker its title, list object and key column; the retrieval arguments stay the
 * base class's own.
 */
#include "dialogs/w_seleccion_periodo_de_trabajo.h"

w_seleccion_periodo_de_trabajo::w_seleccion_periodo_de_trabajo()
    : w_seleccion_base(QStringLiteral("w_seleccion_periodo_de_trabajo"),
                       QStringLiteral("Selección del periodo de trabajo"),
                       QStringLiteral("d_w_seleccion_periodo_de_trabajo"),
                       QStringLiteral("id_periodo_mensual")) {}
