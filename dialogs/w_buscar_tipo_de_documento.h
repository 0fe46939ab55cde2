#pragma once

#include "dialogs/w_seleccion_base.h"

// The search of w_documentos: one of the company's document types, answered by its key.
class w_buscar_tipo_de_documento : public w_seleccion_base {
public:
    w_buscar_tipo_de_documento();
};
