/*
 * Builds the Ventana menu and passes its choices to gw_frame. arreglo makes each arrangement entry
 * with its own arrangeSheets code, and opening the submenu runs wf_habilitar_arreglos, which looks
 * at the open sheets afresh.
 */
#include "menu/m_window.h"

#include <QMenu>

#include "companion/core/globals.h"
#include "menu/elemento_de_menu.h"
#include "runtime/ui/mdi_frame.h"

using namespace menu_tv;

namespace {

rt::MenuItem* arreglo(rt::MenuItem* padre, const char* nombre, const char* texto,
                      const char* microHelp, int tipo) {
    rt::MenuItem* item =
        nuevo(padre, nombre, QString::fromUtf8(texto), {}, 0, QString::fromUtf8(microHelp));
    item->setEnabled(false);
    // tipo is captured by value because the click comes long after this call has ended. gw_frame
    // is read at click time, and without a frame the click does nothing.
    item->onClicked([tipo] {
        if (gw_frame)
            gw_frame->arrangeSheets(tipo);
    });
    return item;
}

} // namespace

m_window::m_window(rt::MenuItem* padre) : rt::MenuItem(padre, QStringLiteral("m_window")) {
    setText(QStringLiteral("Ventana"));
    // The last argument is the arrangeSheets code, which does not follow the menu order: 0
    // vertical, 4 horizontal, 1 layers, 2 cascade, 3 icons.
    m_tilevertical = arreglo(this, "m_tilevertical", "Mosaico &Vertical",
                             "Arreglar los documentos como mosaico vertical", 0);
    m_tilehorizontal = arreglo(this, "m_tilehorizontal", "Mosaico &Horizontal",
                               "Arreglar los documentos como mosaico horizontal", 4);
    m_layer = arreglo(this, "m_layer", "&Capas", "Arreglar los documentos por capas", 1);
    m_cascade = arreglo(this, "m_cascade", "&Cascada", "Arreglar lo documentos en cascada", 2);
    m_dash6 = separador(this, "m_dash6");
    m_arrangeicons =
        arreglo(this, "m_arrangeicons", "Arreglar &Iconos", "Arreglar todos los íconos", 3);
    // With the submenu as context object, the connection ends when the submenu is destroyed.
    if (QMenu* menu = submenu())
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { wf_habilitar_arreglos(); });
}

void m_window::wf_habilitar_arreglos() {
    // A missing frame counts as having no sheets.
    const bool hojas = gw_frame && !gw_frame->sheets().isEmpty();
    for (rt::MenuItem* i : {m_tilevertical, m_tilehorizontal, m_layer, m_cascade, m_arrangeicons})
        i->setEnabled(hojas);
}
