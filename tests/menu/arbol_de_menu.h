/*
 * Lets menu tests reach an item by its path of class names and list the class names directly below
 * an item.
 */
#pragma once

#include <QString>
#include <QStringList>

#include "runtime/ui/menu.h"

namespace menu_test {

// The item at a path of member names below the root ("m_definición/m_usuarios").
inline rt::MenuItem* en(rt::MenuItem* raiz, const QString& ruta) {
    rt::MenuItem* item = raiz;
    for (const QString& nombre : ruta.split(QLatin1Char('/'))) {
        rt::MenuItem* siguiente = nullptr;
        for (rt::MenuItem* hijo : item->items()) {
            // There is no break, so among children of equal name the last one wins; case is
            // ignored, accents are not.
            if (hijo->className().compare(nombre, Qt::CaseInsensitive) == 0)
                siguiente = hijo;
        }
        if (!siguiente)
            return nullptr;
        item = siguiente;
    }
    return item;
}

inline QStringList nombres(rt::MenuItem* item) {
    QStringList n;
    for (rt::MenuItem* hijo : item->items())
        n << hijo->className();
    return n;
}

} // namespace menu_test
