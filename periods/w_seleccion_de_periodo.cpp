/*
 * Supplies the shared chooser base with a name, title, list and key column, and defines its window
 * variable.
 */
#include "periods/w_seleccion_de_periodo.h"

rt::WindowPtr gw_seleccion_de_periodo;

w_seleccion_de_periodo::w_seleccion_de_periodo()
    : w_seleccion_base(
          QStringLiteral("w_seleccion_de_periodo"), QStringLiteral("Selección de período"),
          QStringLiteral("d_w_seleccion_de_periodo"), QStringLiteral("id_periodo_mensual")) {}
