#pragma once

#include "runtime/ui/window.h"

class QComboBox;
class QLineEdit;

namespace rt {
class DataWindow;
}

// The board of one ledger account: an account (F2 lists the chart) and a fiscal year give each
// month's debe, haber and month-end balance, as a table and a graph; the lines of the month in
// focus show below, and a double click opens their document.
class w_tablero_cuenta_contable : public rt::Window {
public:
    w_tablero_cuenta_contable();

    // The months of the year for the account typed; -1 (told) for an account not in the chart.
    long wf_recuperar();
    long wf_mostrar_lineas(long fila);
    int wf_elegir_cuenta();

    QLineEdit* sle_cuenta = nullptr;
    QComboBox* ddlb_ano = nullptr;
    rt::DataWindow* dw_1 = nullptr; // the months
    rt::DataWindow* dw_2 = nullptr; // the graph
    rt::DataWindow* dw_3 = nullptr; // the month's lines

private:
    QString is_cuenta; // the stored code retrieved
};
