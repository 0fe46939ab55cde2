#pragma once

#include "dialogs/w_seleccion_base.h"

// The document-type picker: a document type of the company; the answer is a value of the
// `documento` list of the report-parameter form.
class w_seleccion_tipo_documento : public w_seleccion_base {
public:
    w_seleccion_tipo_documento();
};
