#include "menu/m_window.h"

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "runtime/ui/mdi_frame.h"

using namespace menu_tv;

m_window::m_window(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_window")) {
    setText(QStringLiteral("Ventana"));
    m_cascade = nuevo(this, "m_cascade", "&Cascada");
    m_cascade->onClicked([] {
        if (gw_frame)
            gw_frame->arrangeSheets(2);
    });
    m_tile = nuevo(this, "m_tile", "&Mosaico");
    m_tile->onClicked([] {
        if (gw_frame)
            gw_frame->arrangeSheets(0);
    });
}
