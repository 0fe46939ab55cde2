#include "menu/m_consultas.h"

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "runtime/ui/mdi_frame.h"

using namespace menu_tv;

m_consultas::m_consultas(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_consultas")) {
    setText(QStringLiteral("Consu&ltas"));
    m_busquedamaestra = nuevo(this, "m_búsquedamaestra", "Consulta inteligente\tCtrl+I",
                              "Empresa=S;SMPREFIJO=Consultas", 256 + 73);
    boton(m_busquedamaestra, "search!", "Consulta,Consulta inteligente", 500);
    m_busquedamaestra->onClicked(
        [] { rt::triggerEvent(gw_frame.data(), QStringLiteral("ue_mastersearch")); });
}
