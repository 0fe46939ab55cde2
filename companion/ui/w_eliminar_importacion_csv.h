#pragma once

#include <QString>

#include "runtime/ui/window.h"

class QPushButton;
class QTableWidget;

// The company's CSV imports (date, file, documents); one chosen is deleted, its documents and
// its origin row together, after a question.
class w_eliminar_importacion_csv : public rt::Window {
public:
    w_eliminar_importacion_csv();

    void wf_recuperar();
    // 1 deleted; 0 the user said no or nothing chosen; -1 refused or failed (message shown).
    int wf_eliminar(int fila);

    QTableWidget* dw_1 = nullptr;
    QPushButton* cb_eliminar = nullptr;
    QPushButton* cb_cerrar = nullptr;
};
