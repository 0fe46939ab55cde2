#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Gráficas: the charts of the selected company.
class m_graficas : public rt::MenuItem {
public:
    explicit m_graficas(rt::MenuItem* padre);

    rt::MenuItem* m_graficadegastos;
    rt::MenuItem* m_costosygastosdeunperiodocontable;
    rt::MenuItem* m_mov_cta_varios_perios;
};
