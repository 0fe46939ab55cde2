#include "menu/m_procesos.h"

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "menu/ventanas_del_menu.h"

using namespace menu_tv;

m_procesos::m_procesos(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_procesos")) {
    setText(QStringLiteral("Proc&esos"));
    m_renumerarlosdocumentosdeunperiodomensua =
        nuevo(this, "m_renumerarlosdocumentosdeunperíodomensua",
              "Renumerar los documentos de un período mensual", "Empresa=S;SMPREFIJO=Procesos");
    m_renumerarlosdocumentosdeunperiodomensua->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_renumerar_periodo")); });
    m_cambiardetalles =
        nuevo(this, "m_cambiardetalles", "Cambiar una  cuenta contable a documentos de un periodo",
              "Empresa=S;SMPREFIJO=Procesos");
    m_cambiardetalles->onClicked(
        [] { f_abrir_variable(QStringLiteral("gw_cambiar_cuenta_detalles")); });
}
