#pragma once

#include <QPointer>

#include "runtime/dw/datawindow.h"
#include "runtime/ui/window.h"

class QPushButton;
class QSpinBox;

// The print options of a report: the number of copies. Imprimir answers 1 in the message
// object's number; Cancelar (or closing the box) answers 0.
class w_opciones_de_impresion : public rt::Window {
public:
    w_opciones_de_impresion();

    QSpinBox* em_copias = nullptr;
    QPushButton* cb_imprimir = nullptr;
    QPushButton* cb_cancelar = nullptr;

    void cb_imprimir_clicked();

private:
    QPointer<rt::DataWindow> idw_reporte;
};
