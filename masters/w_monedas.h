#pragma once

#include "companion/ui/w_mantenimiento.h"

// The currencies of the books. A currency's ISO code is its key for all companies, so every
// company sees every currency; a company changes only its own, the shared ones (no company)
// are changed while no company is selected. A code already in the books is refused as it is
// typed and again before the save; a currency still in use is not deleted.
class w_monedas : public w_mantenimiento {
public:
    w_monedas();
    int wf_salvar() override;

    // The problem of the code typed for a row, "" when it is a new code of the books.
    QString wf_revisar_codigo(long fila, const QString& codigo);
};
