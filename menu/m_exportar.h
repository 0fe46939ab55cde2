#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Datos: the exchange of data with other programs.
class m_exportar : public rt::MenuItem {
public:
    explicit m_exportar(rt::MenuItem* padre);
    rt::MenuItem* m_exportaciondedatosaexcelsolodocumentos;
    rt::MenuItem* m_exportaciondedatosparahojaselectronicas;
};
