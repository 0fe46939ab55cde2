#pragma once

#include "dialogs/w_seleccion_base.h"

// The document-type chooser of the document window: a document type of the company; opened
// with the working period, it answers the type's key ("" when nothing was chosen).
class w_seleccion_tipo_de_documento : public w_seleccion_base {
public:
    w_seleccion_tipo_de_documento();
};
