#pragma once

#include <QString>

#include "companion/ui/w_mantenimiento.h"

class QGroupBox;
class QRadioButton;

// Bank reconciliation: asks the account and the reconciliation period, lists the account's
// documents and lets the user mark them as reconciled in that period (keypad "*" or a
// double-click on mes_nombre) or clear the mark (b_quitar, or a double-click). The save writes
// only the documents' reconciliation period. Insert and delete do nothing here.
class w_reconciliacion : public w_mantenimiento {
public:
    w_reconciliacion();

    int wf_ordenar() override;

    QString is_id_periodo_conciliacion;
    QString is_nombre_periodo_conciliacion;
    QRadioButton* rb_todos = nullptr;
    QRadioButton* rb_sinmarcar = nullptr;
    QRadioButton* rb_marcados = nullptr;
    QGroupBox* gb_1 = nullptr;

    // The reconciliation period into the row / the row back to not reconciled.
    void wf_marcar(long fila);
    void wf_desmarcar(long fila);

private:
    void wf_iniciar();
    void wf_filtrar(const QString& filtro);
};
