#pragma once

#include "companion/ui/w_mantenimiento.h"

// The currencies: the selected company's own and the shared ones (no company), which every
// company sees but only changes while no company is selected. A currency's ISO code is its key
// for all companies, so a code already in the books is refused as it is typed and again before
// the save.
class w_monedas : public w_mantenimiento {
public:
    w_monedas();
    int wf_salvar() override;

    // The problem of the code typed for a row, "" when it is a new code of the books.
    QString wf_revisar_codigo(long fila, const QString& codigo);
};
