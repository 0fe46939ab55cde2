#pragma once

#include "companion/ui/n_calculo_factura_especial.h"
#include "runtime/ui/window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The special-invoice calculator: from the gross amount of a FESP or from the amount to pay,
// the base, the IVA and the ISR withheld and the amount paid, with the rates in force today.
class w_calculadora_facturas_especiales : public rt::Window {
public:
    w_calculadora_facturas_especiales();

    // Computes from em_monto as rb_bruto / rb_pagado say. 1 shown, -1 refused (message shown,
    // the figures cleared).
    int wf_calcular();

    QLineEdit* em_monto = nullptr;
    QRadioButton* rb_bruto = nullptr;
    QRadioButton* rb_pagado = nullptr;
    QPushButton* cb_calcular = nullptr;
    QPushButton* cb_cerrar = nullptr;
    QLineEdit* em_bruto = nullptr;
    QLineEdit* em_base = nullptr;
    QLineEdit* em_iva = nullptr;
    QLineEdit* em_isr = nullptr;
    QLineEdit* em_pagado = nullptr;
    QLabel* st_tasas = nullptr;

    n_calculo_factura_especial inv_calculo;
    bool ib_tasas_cargadas = false;

private:
    void wf_limpiar();
};
