#pragma once

#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

// Consultas: the look-ups over the selected company's books. Four items open a window held in
// a variable of its own (one window each, brought forward when chosen again); the smart search
// fires the frame's event.
class m_consultas : public rt::MenuItem {
public:
    explicit m_consultas(rt::MenuItem* padre);

    rt::MenuItem* m_tiposdedocumentosdelaempresa;
    rt::MenuItem* m_consultayreversiondedocumentos;
    rt::MenuItem* m_consultadedetallesdellibrodediario;
    rt::MenuItem* m_151111_1038;
    rt::MenuItem* m_consultarapidadedocumentos;
    rt::MenuItem* m_busquedamaestra;
};
