#pragma once

#include "dialogs/w_relacionados_base.h"

// The documents related to a journal line's document through the application lists, opened
// with the line's key; read only.
class w_documentos_relacionados_detalle : public w_relacionados_base {
public:
    w_documentos_relacionados_detalle();
};
