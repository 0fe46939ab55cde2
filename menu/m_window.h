#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Ventana: the arrangement of the sheets. The five arrangements are created disabled and
// are enabled, each time the menu opens, while the frame holds a sheet.
class m_window : public rt::MenuItem {
public:
    explicit m_window(rt::MenuItem* padre);

    rt::MenuItem* m_tilevertical;
    rt::MenuItem* m_tilehorizontal;
    rt::MenuItem* m_layer;
    rt::MenuItem* m_cascade;
    rt::MenuItem* m_dash6;
    rt::MenuItem* m_arrangeicons;

    // Enables the arrangements while the frame has sheets open, disables them otherwise.
    void wf_habilitar_arreglos();
};
