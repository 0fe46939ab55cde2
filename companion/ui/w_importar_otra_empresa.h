#pragma once

#include <QString>

#include "runtime/ui/window.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Copies the documents of a range of months from another company the user may open, one with
// the same chart, into the selected company; what the selected company lacks is listed and
// nothing is copied.
class w_importar_otra_empresa : public rt::Window {
public:
    w_importar_otra_empresa();

    void wf_recuperar();
    // 1 copied; 0 nothing copied (the user said no, or no documents); -1 refused or failed.
    int wf_importar();

    QComboBox* ddlb_empresa = nullptr;
    QDateEdit* em_desde = nullptr;
    QDateEdit* em_hasta = nullptr;
    QLineEdit* sle_tipos = nullptr;
    QPlainTextEdit* mle_resultado = nullptr;
    QPushButton* cb_importar = nullptr;
    QPushButton* cb_cerrar = nullptr;
};
