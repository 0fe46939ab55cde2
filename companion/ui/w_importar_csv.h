#pragma once

#include <QString>

#include "runtime/ui/window.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Imports the documents of a CSV file of ours into the selected company: the whole file is
// checked first and every fault listed by row; only a file without faults is written, in one
// commit, with an origin row that its deletion later finds.
class w_importar_csv : public rt::Window {
public:
    w_importar_csv();

    // Asks for the file.
    void wf_buscar();
    // 1 imported; 0 nothing to do or the user said no; -1 faults listed or the write failed.
    int wf_importar(const QString& ruta);

    QLineEdit* sle_archivo = nullptr;
    QPushButton* cb_buscar = nullptr;
    QPushButton* cb_importar = nullptr;
    QPushButton* cb_cerrar = nullptr;
    QPlainTextEdit* mle_resultado = nullptr;
    QString is_id_origen;
};
