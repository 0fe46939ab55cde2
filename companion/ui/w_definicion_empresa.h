#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QPushButton;

namespace rt {
class DataWindow;
}

// The working company's definition (names, NIT, country, currency), opened by the company
// selection when the company has no currency. Saving commits and reloads the company globals
// on the frame; closing with changes asks whether to save them.
class w_definicion_empresa : public rt::Window {
public:
    w_definicion_empresa();

    // 1 saved (or nothing to save), -1 refused: the message was shown, the changes stay.
    int wf_guardar();

    rt::DataWindow* dw_1 = nullptr;
    QPushButton* cb_guardar = nullptr;
    QPushButton* cb_cerrar = nullptr;
};
