#pragma once

#include "dialogs/w_relacionados_base.h"

// The journal being entered, summed by account, with its totals: opened with the journal data
// window as its object parameter; read only, nothing comes back.
class w_consulta_detalle_contable : public w_relacionados_base {
public:
    w_consulta_detalle_contable();
};
