#pragma once

#include "companion/ui/w_mantenimiento.h"

// The ISR withholding tables of every regime: the ancestor's list with a layout of its own. The
// save refuses brackets that cannot be applied (a negative rate or amount, an upper limit not
// above the lower one, brackets of one table that overlap) before anything is written.
class w_tablas_retencion_isr : public w_mantenimiento {
public:
    w_tablas_retencion_isr();
    void wf_ajustar_ventana() override;
    int wf_salvar() override;

    // The first problem of the brackets in the list, with its row; "" when they can be saved.
    QString wf_revisar_tramos(long* fila_del_problema);
};
