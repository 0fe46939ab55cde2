#pragma once

#include <QString>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QLabel;

namespace rt {
class DataWindow;
}

// The search results beside the frame: opened with the search text as parameter, it shows the
// smart search for it; while open, of_buscar (also an event by that name) takes a new text.
// A double click on a document opens it in the entry sheet.
class w_resultados_busqueda : public rt::Window {
public:
    w_resultados_busqueda();

    // The number of rows found (0 for a blank text, -1 when the database refused).
    long of_buscar(const QString& texto);
    QString is_busqueda;

    QLabel* st_busqueda = nullptr;
    rt::DataWindow* dw_1 = nullptr;
};
