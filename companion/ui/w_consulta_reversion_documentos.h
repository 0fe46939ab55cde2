#pragma once

#include <QDate>
#include <QString>

#include "runtime/ui/window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace rt {
class DataWindow;
}

// Finds the company's documents by period, type, series, number, NIT and dates, shows the
// lines of the one in focus, and reverses it: its mirror goes into an open period the user
// picks, in one transaction. Voided, reversed and reversal documents are marked in the list.
class w_consulta_reversion_documentos : public rt::Window {
public:
    w_consulta_reversion_documentos();

    // The documents for the filters as they stand; -1 with a message for a bad date or range.
    long wf_buscar();
    void wf_mostrar_detalles(long fila);
    // 1 reversed; 0 nothing chosen or not confirmed; -1 refused (the user was told why).
    int wf_revertir(long fila);

    QComboBox* ddlb_periodo = nullptr;
    QComboBox* ddlb_tipo = nullptr;
    QLineEdit* sle_serie = nullptr;
    QLineEdit* sle_numero = nullptr;
    QLineEdit* sle_nit = nullptr;
    QLineEdit* sle_desde = nullptr;
    QLineEdit* sle_hasta = nullptr;
    QPushButton* cb_buscar = nullptr;
    QPushButton* cb_revertir = nullptr;
    rt::DataWindow* dw_1 = nullptr;
    rt::DataWindow* dw_2 = nullptr;

private:
    void llenarListas();
};
