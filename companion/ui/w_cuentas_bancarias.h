#pragma once

#include "companion/ui/w_mantenimiento.h"

// The bank accounts of the working company: number, name, bank, currency, the ledger account
// (typed by its code, a detail account of the same company) and the opening balance.
class w_cuentas_bancarias : public w_mantenimiento {
public:
    w_cuentas_bancarias();

    int wf_salvar() override;

private:
    QString wf_revisar_filas();
};
