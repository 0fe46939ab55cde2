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
    // Created disabled: the first company pass enables it.
    m_tablerodelcontador =
        nuevo(this, "m_tablerodelcontador", "Tablero de análisis por cuenta contable\tAlt+2",
              "Empresa=S;SMPREFIJO=Tableros");
    m_tablerodelcontador->setEnabled(false);
    m_tablerodelcontador->setShortcut(512 + 50);
    m_tablerodelcontador->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_tablero_cuenta_contable")); });
    m_1512292211 = separador(this, "m_1512292211", false);
    m_1512292211->setEnabled(false);
    // The notes of every company: no company needed.
    m_matrizdeanalisisdedocumentos = nuevo(this, "m_matrizdeanálisisdedocumentos",
                                           "Tablero de notas de todas las empresas\tAlt+3",
                                           "SMPREFIJO=Tableros", 512 + 51, "Tablero de notas");
    m_matrizdeanalisisdedocumentos->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_tablero_notas")); });
}
