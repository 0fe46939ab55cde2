#pragma once

#include <QStringList>

#include "runtime/ui/window.h"

class QPushButton;

namespace rt {
class DataWindow;
}

// The tax-type chooser of the document header: a title and the DTE types one a row; Aceptar
// (Enter, a double click) answers the code of the current row ("DTE:FACT" ...), any other way
// of closing answers "(NULL)".
class w_seleccion_tipo_fiscal : public rt::Window {
public:
    w_seleccion_tipo_fiscal();

    rt::DataWindow* dw_1 = nullptr;
    QPushButton* cb_aceptar = nullptr;
    QPushButton* cb_cancelar = nullptr;

    void wf_aceptar();

private:
    QStringList is_codigos;
    QString is_respuesta;
};
