#pragma once

#include <QString>
#include <QStringList>

#include "runtime/ui/window.h"

class QPlainTextEdit;
class QPushButton;

// The accounts inherited from the earlier version: journal lines and document-type defaults
// that point at an account of another company. Each takes its own company's account of the
// same code, all in one transaction; a line of a closed month, or an account whose code the
// company lacks, is listed and left as it is.
class w_correccion_de_cuentas_ajenas : public rt::Window {
public:
    w_correccion_de_cuentas_ajenas();

    QPlainTextEdit* mle_lista = nullptr;
    QPushButton* cb_corregir = nullptr;
    QPushButton* cb_cerrar = nullptr;

    // What is wrong, one line each; the first word says whether the correction takes it.
    QStringList wf_problemas();
    void wf_cargar();
    // 1 corrected (or nothing to correct), -1 failure (shown, rolled back).
    int wf_corregir();
};
