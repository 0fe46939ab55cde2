#pragma once

#include "companion/ui/w_mantenimiento.h"

// The working company's fixed-asset register: group, code, description, purchase date, cost,
// residual value, useful life and opening depreciation, with the accumulated-depreciation and
// expense accounts typed by their code. A group chosen fills the life and the accounts left
// blank; amounts are exact and never negative.
class w_activos_fijos : public w_mantenimiento {
public:
    w_activos_fijos();

    // Validates every pending row and resolves the account codes first; nothing is written
    // when one is refused.
    int wf_salvar() override;

private:
    // Why row `fila` cannot be saved ("" when it can); collects the values to set in `cambios`.
    QString wf_revisar_fila(long fila, QList<QPair<QString, rt::Value>>& cambios);
    void wf_tomar_del_grupo(long fila, const QString& grupo);
};
