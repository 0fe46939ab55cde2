#pragma once

#include "dialogs/w_seleccion_base.h"

// The working-period chooser of the document window: an open monthly period of the company;
// opened with "", it answers the period's key ("" when nothing was chosen).
class w_seleccion_periodo_de_trabajo : public w_seleccion_base {
public:
    w_seleccion_periodo_de_trabajo();
};
