#pragma once

#include "runtime/ui/window.h"

namespace rt {
class DataWindow;
}

// The selected company's document types and their settings, to look at while entering
// documents; nothing can be changed here.
class w_tipos_de_documentos_empresa : public rt::Window {
public:
    w_tipos_de_documentos_empresa();

    long wf_recuperar();

    rt::DataWindow* dw_1 = nullptr;
};
