/*
 * Configures the base picker to answer id_periodo_mensual, with the base class's retrieval
 * arguments unchanged.
 */
#include "dialogs/w_seleccion_periodo_mensual.h"

w_seleccion_periodo_mensual::w_seleccion_periodo_mensual()
    : w_seleccion_base(
          QStringLiteral("w_seleccion_periodo_mensual"), QStringLiteral("Selección de período"),
          QStringLiteral("d_w_seleccion_periodo_mensual"), QStringLiteral("id_periodo_mensual")) {}
