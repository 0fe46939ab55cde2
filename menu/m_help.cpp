#include "menu/m_help.h"

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "runtime/ui/mdi_frame.h"

using namespace menu_tv;

m_help::m_help(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_help")) {
    setText(QStringLiteral("Ay&uda"));
    m_mensajes =
        nuevo(this, "m_mensajes", "Mostrar o quitar ventana de Mensajes\tCtrl+M", {}, 256 + 77);
    m_mensajes->onClicked(
        [] { rt::triggerEvent(gw_frame.data(), QStringLiteral("ue_ventana_mensajes_toggle")); });
    // Alt alone: binds no key.
    m_sql = nuevo(this, "m_sql", "Comandos SQL", "SMPREFIJO=Soporte;SMVISIBLE=N", 512);
    m_aboutquickapp = nuevo(this, "m_aboutquickapp", "&Acerca...", "SMPREFIJO=Ayuda;SMVISIBLE=N", 0,
                            "Mostrar la ventana Acerca");
    m_aboutquickapp->setMenuItemType(2);
}
