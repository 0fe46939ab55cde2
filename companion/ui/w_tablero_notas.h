#pragma once

#include "runtime/ui/window.h"

class QLineEdit;

namespace rt {
class DataWindow;
}

// The notes board: the notes of every company the user may open and the system's notes, newest
// first, searched by a text; read only, and open without a selected company.
class w_tablero_notas : public rt::Window {
public:
    w_tablero_notas();

    long wf_buscar(const QString& texto);

    QLineEdit* sle_buscar = nullptr;
    rt::DataWindow* dw_1 = nullptr;
};
