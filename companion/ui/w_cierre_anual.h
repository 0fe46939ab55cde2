#pragma once

#include <QString>

#include "runtime/ui/window.h"

class QComboBox;
class QPushButton;

// The closing entry of a fiscal year: one document in the year's period 13, of the company's
// closing-and-opening type, that takes every income, cost and expense posting account (classes
// 4 to 6) back to zero and carries the year's result to the company's profit account. The
// amounts come from the reader of the books, the closing already there left out; replacing it
// is asked first, and the whole entry is written in one commit or not at all.
class w_cierre_anual : public rt::Window {
public:
    w_cierre_anual();

    // Fills the list of the company's fiscal years, newest first.
    void wf_recuperar();
    // 1 generated and committed; 0 the user kept the closing there; -1 refused or failed
    // (message shown, nothing stored).
    int wf_generar(const QString& id_periodo_anual);

    QComboBox* ddlb_ano = nullptr;
    QPushButton* cb_generar = nullptr;
    QPushButton* cb_cerrar = nullptr;
    // The document written by the last generation.
    QString is_id_documento;
};
