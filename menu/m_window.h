#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Ventana: the arrangement of the sheets.
class m_window : public rt::MenuItem {
public:
    explicit m_window(rt::MenuItem* padre);

    rt::MenuItem* m_cascade;
    rt::MenuItem* m_tile;
};
