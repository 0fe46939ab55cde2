#pragma once

#include "runtime/ui/window.h"

class QColorDialog;
class QPushButton;

// The colour chooser: opened with a colour number as text (red + 256 green + 65536 blue), it
// answers the chosen colour number as text, or "" when the user leaves without a choice.
class w_seleccion_de_color : public rt::Window {
public:
    w_seleccion_de_color();

    QColorDialog* cd_color = nullptr;
    QPushButton* cb_aceptar = nullptr;
    QPushButton* cb_cancelar = nullptr;

    void wf_aceptar();
    void wf_cancelar();
};
