#include "menu/m_tableros.h"

#include "menu/elemento_de_menu.h"
#include "menu/ventanas_del_menu.h"

using namespace menu_tv;

m_tableros::m_tableros(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_tableros")) {
    setText(QStringLiteral("Tableros"));
    // Alt+1: the board of the selected company, a window of its own brought forward when open.
    m_tableroprincipal =
        nuevo(this, "m_tableroprincipal", "Tablero de análisis de resultados\tAlt+1",
              "Empresa=S;SMPREFIJO=Tableros", 512 + 49, "Tablero de empresa");
    m_tableroprincipal->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_tablero_resultados")); });
}
