#pragma once

#include <QString>

#include "runtime/ui/window.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Registers a NIT the document header did not find: opened with the NIT, asks its name, whether
// it is a small taxpayer and its withholding regime. The NIT is stored at once in a transaction
// of its own; closing without Aceptar registers nothing.
class w_agregar_nit : public rt::Window {
public:
    w_agregar_nit();

    QLabel* st_nit = nullptr;
    QLineEdit* sle_nombre = nullptr;
    QCheckBox* cbx_pequeno_contribuyente = nullptr;
    QLineEdit* sle_regimen_isr = nullptr;
    QPushButton* cb_aceptar = nullptr;
    QPushButton* cb_cancelar = nullptr;

    // 1 registered and closed; -1 when the name is missing or the database refused (told).
    int wf_registrar();
    QString nit() const { return is_nit; }

private:
    QString is_nit;
};
