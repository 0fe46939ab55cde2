#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Cierres: the closings of periods and years.
class m_cierres : public rt::MenuItem {
public:
    explicit m_cierres(rt::MenuItem* padre);

    rt::MenuItem* m_cierremensualabrirocerrarunperiodomensual;
    rt::MenuItem* m_cierreanual;
};
