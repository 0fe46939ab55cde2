/*
 * Builds the Gráficas menu in its constructor: three child items, each created by nuevo and then
 * passed to abreReporte with the name of the chart window it opens.
 */
#include "menu/m_graficas.h"

#include "menu/elemento_de_menu.h"
#include "menu/entrada_de_reporte.h"

using namespace menu_tv;

// The name strings of this menu and of its first entry carry an accent that the class and the
// member lack: m_graficadegastos is created as m_gráficadegastos. Code that looks an item up by
// name has to use the accented spelling.
m_graficas::m_graficas(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_gráficas")) {
    setTag(QStringLiteral("Empresa=S"));
    setText(QStringLiteral("Gráficas"));
    // The costs-and-expenses entry groups with Reportes in the selection menu, as it always has.
    m_graficadegastos = abreReporte(
        nuevo(this, QStringLiteral("m_gráficadegastos"),
              QStringLiteral("Costos o gastos de un periodo contable"),
              QStringLiteral("Empresa=S;SMPREFIJO=Gráficas")),
        QStringLiteral("wr_saldos_grafica_gastos"));
    m_costosygastosdeunperiodocontable = abreReporte(
        nuevo(this, QStringLiteral("m_costosygastosdeunperiodocontable"),
              QStringLiteral("Costos y gastos de un periodo contable"),
              QStringLiteral("Empresa=S;SMPREFIJO=Reportes")),
        QStringLiteral("wr_saldos_grafica_costosygastos"));
    m_mov_cta_varios_perios = abreReporte(
        nuevo(this, QStringLiteral("m_mov_cta_varios_perios"),
              QStringLiteral("Movimiento de una cuenta a lo largo de varios periodos"),
              QStringLiteral("Empresa=S;SMPREFIJO=Gráficas")),
        QStringLiteral("wr_grafica_una_cuenta_periodo"));
}
