#pragma once

#include "runtime/ui/window.h"

class QLabel;
class QLineEdit;

namespace rt {
class DataWindow;
}

// The quick document query: one box for a number, a series, a NIT or an amount; Enter lists
// the company's documents that carry it, newest first, and Enter (or a double click) on a row
// opens that document.
class w_consulta_rapida_documentos : public rt::Window {
public:
    w_consulta_rapida_documentos();

    long wf_buscar(const QString& texto);
    int wf_abrir(long fila);

    QLineEdit* sle_buscar = nullptr;
    QLabel* st_resultado = nullptr;
    rt::DataWindow* dw_1 = nullptr;
};
