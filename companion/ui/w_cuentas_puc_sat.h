#pragma once

#include "companion/ui/w_mantenimiento.h"

namespace rt {
class DataWindow;
}

// The tax authority's unified chart (shared by every company) above, and below the working
// company's accounts with the code of that chart each one maps to. Both lists are saved in one
// transaction; a code in use by an account cannot be deleted.
class w_cuentas_puc_sat : public w_mantenimiento {
public:
    w_cuentas_puc_sat();

    void wf_dimensionar() override;
    int wf_salvar() override;

    rt::DataWindow* dw_cuentas = nullptr;

private:
    long wf_fila_de_codigo(const QString& codigo, long excepto) const;
};
