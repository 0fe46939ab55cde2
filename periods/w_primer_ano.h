#pragma once

#include "runtime/ui/window.h"

class QPushButton;

namespace rt {
class DataWindow;
}

// Asks for a company's first fiscal year, proposing last calendar year. Closes with the year's
// digits, or the empty text when the user cancels or closes it any other way.
class w_primer_ano : public rt::Window {
public:
    w_primer_ano();

    // OK: the year typed, confirmed when it lies more than gi_anos_atras years back.
    void wf_aceptar();

    QPushButton* pb_2 = nullptr;
    QPushButton* pb_1 = nullptr;
    rt::DataWindow* dw_1 = nullptr;

private:
    bool ib_aceptado = false;
};
