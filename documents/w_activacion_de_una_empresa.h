#pragma once

#include <QString>

#include "runtime/ui/window.h"

class QLabel;

namespace rt {
class DataWindow;
}

// The quick reference of the function keys (Ayuda > "Consulta rápida de teclas"): seven fixed
// rows built each time the window is created, and a link to the maker's site.
class w_activacion_de_una_empresa : public rt::Window {
public:
    w_activacion_de_una_empresa();

    void wf_agregar_tecla(const QString& pantalla, const QString& tecla, const QString& funcion,
                          const QString& descripcion);

    QLabel* st_23 = nullptr;
    QLabel* st_1 = nullptr;
    rt::DataWindow* dw_1 = nullptr;
};
