#pragma once

#include "companion/ui/w_mantenimiento.h"

// The chart of accounts of the working company. The code is typed through the company's mask
// and stored without separators; its level follows from the code and the format. A code
// already in the chart, a code that ends inside a level, an unknown account type or PUC code,
// and deleting an account with journal lines are refused with their message.
class w_cuentas_contables : public w_mantenimiento {
public:
    w_cuentas_contables();

    int wf_salvar() override;

    // The company's format the window works with (gs_mascara_cuenta, else gs_formato_cuenta).
    QString is_formato;

private:
    QString wf_revisar_filas();
};
