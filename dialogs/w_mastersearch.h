#pragma once

#include <QList>

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

class QLabel;

namespace rt {
class DataWindow;
}

// The search box beside the frame: Enter on a text that is not blank hands the text, as typed,
// to the frame through the message object's string parameter and posts "ue_hacer_busqueda" to
// it; the frame opens a smart-search sheet for it. The box searches nothing itself and never
// closes itself.
class w_mastersearch : public rt::Window {
public:
    w_mastersearch();

    QList<QLabel*> st; // st_1 .. st_9, without events
    rt::DataWindow* dw_1 = nullptr;

    // Where the open event puts the box for a screen and frame width.
    static void wf_posicion(int screenWidth, int frameWidth, int* x, int* width);
};
