#pragma once

#include <QString>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

namespace rt {
class DataWindow;
}

// The keyboard option dialog: a title and up to four options picked with the grey keys of the
// keypad (- + * /), the digits 1 to 4, the space bar (next option) or a click, and closed with
// Enter. However it closes it answers the option current then ("1" to "4") in the message
// object's string parameter.
class w_mas_o_menos : public rt::Window {
public:
    w_mas_o_menos();

    rt::DataWindow* dw_1 = nullptr;

    int wf_elegir_opcion(const QString& opcion);
    int opciones() const { return ii_opciones; }

private:
    rt::Value dw_1_key(int tecla);
    // The question wraps and the dialog grows down with it, so no question is ever cut.
    void ajustarPregunta(const QString& pregunta);

    int ii_opciones = 0;
};
