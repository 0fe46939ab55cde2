#pragma once

#include <functional>

#include <QString>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Creation of the frame menu's items: every item starts from the item defaults and sets only
// what differs, in the order tag, visible, text, enabled, shortcut, micro-help, toolbar.
namespace menu_tv {

rt::MenuItem* nuevo(rt::MenuItem* padre, const QString& nombre, const QString& texto,
                    const QString& tag = {}, int shortcut = 0, const QString& microHelp = {});
// A separator line ("-").
rt::MenuItem* separador(rt::MenuItem* padre, const QString& nombre, bool visible = true);
// The item's toolbar button: picture, "text[,tip]", order and the gap before it.
void boton(rt::MenuItem* item, const QString& picture, const QString& texto, int orden = 0,
           int espacio = 0);
// The item opens the window class as a sheet of the frame, first writing the kind ("C"
// customers, "P" suppliers) into the message's string parameter.
rt::MenuItem* abreConTipo(rt::MenuItem* item, const QString& clase, const QString& tipo);
// Created hidden and disabled; a hidden item never shows a toolbar button either.
void oculto(rt::MenuItem* item);

} // namespace menu_tv
