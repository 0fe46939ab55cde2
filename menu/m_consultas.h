#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Consultas: the look-ups of the books; for now the smart search.
class m_consultas : public rt::MenuItem {
public:
    explicit m_consultas(rt::MenuItem* padre);

    rt::MenuItem* m_busquedamaestra;
};
