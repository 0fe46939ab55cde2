#pragma once

#include <QString>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

namespace rt {
class DataWindow;
}

// The option list: a title, the options one a row with a preset one current, and four numbered
// choice objects. The number last chosen with them ("1" to "4") is what the list answers in the
// message object's string parameter when it closes; "" when none was chosen, never an answer
// left there by an earlier window.
class w_seleccion_de_listado : public rt::Window {
public:
    w_seleccion_de_listado();

    rt::DataWindow* dw_opciones = nullptr;
    rt::DataWindow* dw_titulo = nullptr;

    int wf_elegir_opcion(const QString& opcion);
    QString opcionElegida() const { return is_opcion; }

private:
    QString is_opcion;
};
