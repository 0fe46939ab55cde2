#pragma once

#include "companion/ui/w_mantenimiento.h"

// The cash-flow ("cuadrática") classification accounts, shared by every company. An empty list
// offers to load the generic accounts as new rows, which the save stores.
class w_cuentas_cuadraticas : public w_mantenimiento {
public:
    w_cuentas_cuadraticas();
    // Adds the generic accounts the list lacks when it is empty and the user agrees: 1, or -1
    // when the user declined (nothing added).
    int wf_cargar_cuentas_cuadraticas();
};
