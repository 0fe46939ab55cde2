#pragma once

#include "runtime/ui/window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace rt {
class DataWindow;
}

// The journal-line query: the company's lines by an account or a range of accounts, a period
// or dates, a text, an amount and a NIT, with their totals; a double click opens the line's
// document.
class w_consulta_detalles_diario : public rt::Window {
public:
    w_consulta_detalles_diario();

    // The lines for the filters; -1 with a message (rows kept) for an account not in the
    // chart, a range that ends before it starts, a bad date or amount.
    long wf_buscar();

    QLineEdit* sle_cuenta_inicial = nullptr;
    QLineEdit* sle_cuenta_final = nullptr;
    QComboBox* ddlb_periodo = nullptr;
    QLineEdit* sle_desde = nullptr;
    QLineEdit* sle_hasta = nullptr;
    QLineEdit* sle_texto = nullptr;
    QLineEdit* sle_monto = nullptr;
    QLineEdit* sle_nit = nullptr;
    QPushButton* cb_buscar = nullptr;
    rt::DataWindow* dw_1 = nullptr;
};
