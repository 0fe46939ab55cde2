#pragma once

#include <QString>

#include "runtime/ui/window.h"

class QPushButton;

namespace rt {
class DataWindow;
}

// The documents related to a receivable or payable document, opened with its key: for a base
// document, the documents that apply to it. Cerrar (or Esc) closes it.
class w_relacionados_base : public rt::Window {
public:
    w_relacionados_base();

    rt::DataWindow* dw_1 = nullptr;
    QPushButton* cb_cerrar = nullptr;

protected:
    w_relacionados_base(const QString& clase, const QString& titulo, const QString& objeto);
};
