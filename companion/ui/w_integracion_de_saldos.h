#pragma once

#include <QString>

#include "runtime/core/decimal.h"
#include "runtime/ui/window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace rt {
class DataWindow;
}

// Read-only view of how one account of the working company reaches its balance in a month:
// the opening balance (the last stored month-end balance before the month plus the movements
// since), the month's debits and credits, the closing balance and the documents behind them.
// A totalling account integrates its detail accounts. Voided documents carry no amounts.
class w_integracion_de_saldos : public rt::Window {
public:
    w_integracion_de_saldos();

    // Integrates the account typed (with or without the mask's separators) in the period.
    // 1 shown; -1 refused or failed (message shown, figures cleared).
    int wf_integrar(const QString& cuenta_tecleada, const QString& id_periodo);
    // The code without the mask's separators; empty when it does not fit the mask.
    static QString wf_codigo_sin_mascara(const QString& tecleado, const QString& mascara);
    static QString wf_codigo_con_mascara(const QString& codigo, const QString& mascara);

    QLineEdit* em_cuenta = nullptr;
    QComboBox* ddlb_periodo = nullptr; // item data: id_periodo_mensual
    QPushButton* cb_consultar = nullptr;
    QPushButton* cb_cerrar = nullptr;
    QLabel* st_cuenta = nullptr;
    QLineEdit* em_saldo_inicial = nullptr;
    QLineEdit* em_debe = nullptr;
    QLineEdit* em_haber = nullptr;
    QLineEdit* em_saldo_final = nullptr;
    rt::DataWindow* dw_1 = nullptr;

    rt::Decimal idc_saldo_inicial;
    rt::Decimal idc_debe;
    rt::Decimal idc_haber;
    rt::Decimal idc_saldo_final;

private:
    void wf_limpiar();
    int wf_cargar_periodos();
};
