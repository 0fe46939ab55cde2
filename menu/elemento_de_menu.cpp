/*
 * Builds menu items and attaches shared behaviour to them. nuevo and separador create an item and
 * return it, so a caller can pass it straight on to boton, oculto or abreConTipo. Optional
 * properties are set only when an argument departs from its default, which leaves the runtime's
 * own defaults in force.
 */
#include "menu/elemento_de_menu.h"

#include "runtime/ui/message.h"
#include "shell/w_torvenalpc_frame.h"

namespace menu_tv {

rt::MenuItem* nuevo(rt::MenuItem* padre, const QString& nombre, const QString& texto,
                    const QString& tag, int shortcut, const QString& microHelp) {
    auto* item = new rt::MenuItem(padre, nombre);
    if (!tag.isEmpty())
        item->setTag(tag);
    item->setText(texto);
    if (shortcut)
        item->setShortcut(shortcut);
    if (!microHelp.isEmpty())
        item->setMicroHelp(microHelp);
    return item;
}

rt::MenuItem* separador(rt::MenuItem* padre, const QString& nombre, bool visible) {
    auto* item = new rt::MenuItem(padre, nombre);
    if (!visible)
        item->setVisible(false);
    item->setText(QStringLiteral("-"));
    return item;
}

void boton(rt::MenuItem* item, const QString& picture, const QString& texto, int orden,
           int espacio) {
    if (!picture.isEmpty())
        item->setToolbarItemName(picture);
    if (!texto.isEmpty())
        item->setToolbarItemText(texto);
    // Zero means "leave as it is", so an order or a gap of 0 cannot be set through this function.
    if (orden)
        item->setToolbarItemOrder(orden);
    if (espacio)
        item->setToolbarItemSpace(espacio);
}

void oculto(rt::MenuItem* item) {
    item->setVisible(false);
    item->setEnabled(false);
}

rt::MenuItem* abreConTipo(rt::MenuItem* item, const QString& clase, const QString& tipo) {
    // clase and tipo are captured by copy because the click comes long after the caller's strings
    // are gone. The kind is written before the window opens, so that the window can find it there.
    item->onClicked([clase, tipo] {
        rt::message().stringParm = tipo;
        if (w_torvenalpc_frame* f = f_frame())
            f->wf_abrir_ventana(clase);
    });
    return item;
}

} // namespace menu_tv
