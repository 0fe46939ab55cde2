#pragma once

#include "dialogs/w_seleccion_de_documento.h"

// The journal templates of the company (one per NIT) whose document is of the type given as
// the parameter; the answer is the template document's key, "" for nothing.
class w_seleccion_de_plantilla : public w_seleccion_de_documento {
public:
    w_seleccion_de_plantilla();
};
