/*
 * Builds the closings menu, whose two items open their windows through f_abrir_variable. Each
 * window is named by its variable's name as text, so the compiler does not notice when a variable
 * is renamed.
 */
#include "menu/m_cierres.h"

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "menu/ventanas_del_menu.h"

using namespace menu_tv;

m_cierres::m_cierres(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_cierres")) {
    setText(QStringLiteral("&Cierres"));
    m_cierremensualabrirocerrarunperiodomensual =
        nuevo(this, "m_cierremensualabrirocerrarunperíodomensual",
              "Cierre mensual. Abrir o cerrar un período mensual", "Empresa=S;SMPREFIJO=Procesos");
    m_cierremensualabrirocerrarunperiodomensual->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_cierre_mensual")); });
    m_cierreanual =
        nuevo(this, "m_cierreanual", "Cierre anual. Generación de asiento contable de cierre",
              "Empresa=S;SMPREFIJO=Procesos");
    // Starts disabled although its click is bound below; the handler needs no change once the item
    // is enabled.
    m_cierreanual->setEnabled(false);
    m_cierreanual->onClicked([] { f_abrir_variable(QStringLiteral("gw_cierre_anual")); });
}
